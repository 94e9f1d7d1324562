#pragma once
// FSI batch results: the scene element through which a project refers to the file a batch
// of FSI computations left (its parameter object keeps the file name and the folder DES
// text gave), and the batch's variables with the log of its computations. Nothing here
// opens the batch file; no stream record or DES line carries a variable list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "structure/bloc_parcouru.h"

class ElementFactory;
class TStringList;
class t_liste_liste_reels;
class t_liste_reels;
class t_listeLogBatchElem;

// The log of one computation; the steps of a target search nest below it.
class t_logBatchElem {
public:
  int32_t f_idCalc = 0;
  std::unique_ptr<t_liste_reels> f_listeEvoValueVars;
  std::unique_ptr<t_liste_reels> f_listeValueVars;
  std::unique_ptr<t_listeLogBatchElem> f_listeStepsForShapeTargetReaching;

  t_logBatchElem();
  // copie: the identifier and deep copies of the three lists.
  t_logBatchElem(const t_logBatchElem& p_source);
  ~t_logBatchElem();
  t_logBatchElem& operator=(const t_logBatchElem&) = delete;
};

// An owning list of computation logs.
class t_listeLogBatchElem : public t_ownedList<t_logBatchElem> {
public:
  t_listeLogBatchElem() = default;
  // copie: a copy of each source entry at its index.
  t_listeLogBatchElem(const t_listeLogBatchElem& p_source);
  t_listeLogBatchElem& operator=(const t_listeLogBatchElem&) = delete;

  // An index outside the list raises the list-index error.
  t_logBatchElem* GET_valeur(int32_t p_indice) const { return get(p_indice); }
  // Past the last entry appends; otherwise frees the entry there and puts this one in
  // its place. A negative index raises the list-index error.
  void SET_valeur(int32_t p_indice, std::unique_ptr<t_logBatchElem> p_element);
  int32_t ajouter(std::unique_ptr<t_logBatchElem> p_element) { return add(std::move(p_element)); }
  // An index outside the list raises the list-index error.
  void supprime(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_listeLogBatchElem& p_source);
};

// One varied parameter of a batch, with the state of the root search on its target.
class t_FSIVariable {
public:
  std::string f_NomVariable;
  int32_t f_modeValeur = 0;
  bool f_UseFlyingShapeTarget = false;
  float f_FlyingShapeTarget_EvoValIni = 0;
  float f_FlyingShapeTarget_EvoStepIni = 0.05f;
  float f_FlyingShapeTarget_EvoSecuMin = 1e10f;
  float f_FlyingShapeTarget_EvoSecuMax = -1e10f;
  bool f_FlyingShapeTarget_IndependantEvolution = false;
  std::string f_FlyingShapeTarget_TargetSail;
  std::string f_FlyingShapeTarget_TargetParam;
  float f_FlyingShapeTarget_TargetValue = 0;
  float f_FlyingShapeTarget_TargetAccuracy = 0.1f;
  std::string f_uniteValeur;
  float f_EvoMin = 0;
  float f_EvoMax = 0;
  float f_EvoStep = 0;
  std::unique_ptr<t_liste_reels> f_PredifinedValues;
  bool f_UsePredifinedValuesForNewVariableIterationDimension = false;
  std::string f_formula;
  float f_EvoValue = 0;
  float f_value = -1e10f;
  float f_FlyingShapeValue = 0;
  float f_previousValue = 0;
  bool f_FlyingShapeValueOk = false;
  // The root search.
  float f_BrentEvoValueIni1 = 0;
  float f_BrentEvoValueIni2 = 0;
  float f_BrentEvoValueA = 0;
  float f_BrentEvoValueB = 0;
  float f_BrentEvoValueC = 0;
  float f_BrentEvoValueD = 0;
  float f_BrentFlyingShapeValIni1 = 0;
  float f_BrentFlyingShapeValIni2 = 0;
  float f_BrentFlyingShapeValA = 0;
  float f_BrentFlyingShapeValB = 0;
  float f_BrentFlyingShapeValC = 0;
  bool f_BrentBorneIni1Ok = false;
  bool f_BrentBorneIni2Ok = false;
  bool f_BrentBorneAOk = false;
  bool f_BrentBorneBOk = false;
  int32_t f_BrentFonctionCroissante = 0;
  int32_t f_BrentIndexIter = 0;
  bool f_BrentMFlag = false;
  bool f_BrentRootFindingError = false;
  float f_BrentStepFactor = 0;
  float f_BrentBestEvoValue = 0;
  float f_BrentBestFlyingShapeVal = 0;
  int32_t f_BrentConsecutiveImprovements = 0;
  std::string f_BrentMethodUsed;
  bool f_BrentTargetReachedAtLeastOneTime = false;

  t_FSIVariable();
  ~t_FSIVariable();
  t_FSIVariable(const t_FSIVariable&) = delete;
  t_FSIVariable& operator=(const t_FSIVariable&) = delete;

  const std::string& NomVariable() const { return f_NomVariable; }
  float Value() const { return f_value; }
  const t_liste_reels& PredifinedValues() const { return *f_PredifinedValues; }
  // The distances of the search's values from the target.
  float Brent_FA() const { return f_BrentFlyingShapeValA - f_FlyingShapeTarget_TargetValue; }
  float Brent_FB() const { return f_BrentFlyingShapeValB - f_FlyingShapeTarget_TargetValue; }
  float Brent_FC() const { return f_BrentFlyingShapeValC - f_FlyingShapeTarget_TargetValue; }
  float Brent_FS() const { return f_FlyingShapeValue - f_FlyingShapeTarget_TargetValue; }

  // Every field from f_NomVariable to f_value; the flying-shape results and the search
  // state stay.
  void TransfererFrom(const t_FSIVariable& p_source);
};

class t_FSIVariableList : public t_ownedList<t_FSIVariable> {
public:
  std::string f_identifiantResultatsBatch;
  std::unique_ptr<t_liste_liste_reels> f_logBatchValues;
  std::unique_ptr<t_listeLogBatchElem> f_listeLogBatchElem;

  t_FSIVariableList();
  ~t_FSIVariableList();
  t_FSIVariableList(const t_FSIVariableList&) = delete;
  t_FSIVariableList& operator=(const t_FSIVariableList&) = delete;

  const std::string& identifiantResultatsBatch() const { return f_identifiantResultatsBatch; }
  const t_liste_liste_reels& logBatchValues() const { return *f_logBatchValues; }
  const t_listeLogBatchElem& listeLogBatchElem() const { return *f_listeLogBatchElem; }

  int32_t ajouter(std::unique_ptr<t_FSIVariable> p_variable) { return add(std::move(p_variable)); }
  // None outside the list.
  t_FSIVariable* get_Variable(int32_t p_indice) const;
  // Nothing outside the list.
  void supprimer(int32_t p_indice);
  // Every variable (last first), then both logs.
  void vider();
  void TransfererFrom(const t_FSIVariableList& p_source);
};

class t_pFSIBatchResultsSet : public t_blocParcouru<t_pFSIBatchResultsSet> {
public:
  std::string BatchFilename;
  std::string chemin;
  // Not streamed; absent after create and after reading.
  std::unique_ptr<t_FSIVariableList> FSIVariableList;

  t_pFSIBatchResultsSet();
  // copie: the base, both texts and the variable list by its rule.
  t_pFSIBatchResultsSet(const t_pFSIBatchResultsSet& p_source);
  // LoadfromStream: the base block, BatchFilename, chemin.
  t_pFSIBatchResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pFSIBatchResultsSet() override;

  // The base copy, both texts; the source's variable list copied into this one's (made
  // when absent), or this one's freed when the source has none.
  void copie(const t_pFSIBatchResultsSet& p_source);
  // BatchFilename from the token after the first "(", joined to chemin.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;

private:
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

class t_FSIBatchResultsSet
    : public scene_detail::t_elementABloc<t_FSIBatchResultsSet, t_repere_cplx, t_pFSIBatchResultsSet> {
public:
  t_FSIBatchResultsSet();
  explicit t_FSIBatchResultsSet(std::unique_ptr<t_pFSIBatchResultsSet> p_bloc);
  ~t_FSIBatchResultsSet() override;

  int32_t f_indexVarSelected = -1;  // not streamed

  const t_pFSIBatchResultsSet* pFSIBatchResultsSet() const { return f_pFSIBatchResultsSet.get(); }
  t_pFSIBatchResultsSet* pFSIBatchResultsSet() { return f_pFSIBatchResultsSet.get(); }
  int32_t indexVarSelected() const { return f_indexVarSelected; }
  void SetindexVarSelected(int32_t p_value) { f_indexVarSelected = p_value; }

  // The block's copy, then the selected variable.
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  // "{FSIBATCH", whatever the flag.
  void Ecrire_DebutDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;
  // The frame group's lines, "chemin=" (empty when the batch file's folder is the
  // destination folder) and "description=(<file name>)".
  void Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                    const TStringList* p_ListeGenreNotSaved,
                                    bool p_SaveOnlyVisibleElements,
                                    bool p_includeHiddenMeshes) override;

private:
  // Kind 79, the block's parameters, no extent, no variable selected.
  void InitialiserElement();

  std::unique_ptr<t_pFSIBatchResultsSet> f_pFSIBatchResultsSet;

public:
  static constexpr auto kBloc = &t_FSIBatchResultsSet::f_pFSIBatchResultsSet;
  static constexpr auto kInitialiser = &t_FSIBatchResultsSet::InitialiserElement;
};

// Registers the batch kind (79) with the factory: stream creation, DES block, DES build
// and the block's "chemin" field.
void RegisterFSIBatchClass(ElementFactory& p_factory);
