#pragma once
// The result sets three outside FSI solvers (EF, Sinvel, Qel) hand to the viewer: a
// parameter object holding the display switches of the solver's result window, the files
// of the computation, the case inputs and the numerical results, and a scene element whose
// children are the meshes the solver tools built. The viewer reads, copies, writes and
// shows them; it computes nothing for them.
//
// Readers raise EReadError for a record cut short or a count the bytes left cannot hold,
// before anything is allocated.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"
#include "structure/bloc_parcouru.h"
#include "structure/repere_resultat.h"

class ElementFactory;
class TStringList;
class t_CST_listeObject;
class t_FSIInputs;
class t_FSINumericalResults;
class t_QelInputs;
class t_liste_Mat_entiers;
class t_liste_entiers;
class t_liste_quadruplet_entiers;
class t_liste_vect3;

// The date after which the EF record stores its vector scale.
inline constexpr const char* kVersionVectorScaleEF = "25092025";

// The display switches, files and lists the three solvers' sets have in common. Each
// set's record walks them in its own order among its own fields.
class t_pFSIResultsSet : public t_pElt {
public:
  bool f_AutoUpdate = false;
  int32_t f_CurrentConfig = 0;
  bool f_ShowRig = false;
  bool f_ShowShapeStripes = false;
  bool f_ShowCableLoadArrows = false;
  bool f_ShowCarLoadArrows = false;
  int32_t f_LoadArrowsScale = 0;
  float f_LoadArrowsFilterMax = 0;
  bool f_ShowAeroForceArrow = false;
  bool f_ShowWake = false;
  std::unique_ptr<t_liste_entiers> f_ListeFuseauYarnDisplayed;
  std::string f_RootFilenameConv;
  std::unique_ptr<TStringList> f_fsiResultsInfo;
  std::string f_FilenameFixedPoints;
  std::string f_FilenameFixedPointsInfo;
  std::string f_FilenameBeamsData;
  std::string f_FilenameBeamsInfo;

  ~t_pFSIResultsSet() override;

protected:
  // The base block's fields from p_base, the owned lists empty.
  explicit t_pFSIResultsSet(const t_pElt& p_base);
};

class t_pEFResultsSet : public t_blocParcouru<t_pEFResultsSet, t_pFSIResultsSet> {
public:
  bool f_ShowSpring3DLoadArrows = false;
  bool f_ShowWindSensors = false;
  int32_t f_WindSensorsArrowsScale = 0;
  std::unique_ptr<t_liste_entiers> f_ListeMembraneDisplayed;
  bool f_ShowPoints = false;
  float f_VectorScale = 1;  // 1 in records written before the field came
  std::string f_FilenameFSIResults;
  std::string f_FilenameNodesYML;
  std::string f_RootFilenameSolverYMLPhase1;
  std::string f_RootFilenameSolverYMLPhase2;
  std::string f_FilenameResultYML;
  std::string f_FilenameModelYML;
  bool f_IsDockTuneResult = false;
  std::unique_ptr<TStringList> f_EFListeStructureMembraneElems;
  std::unique_ptr<t_FSINumericalResults> f_EFNumericalResults;
  std::unique_ptr<t_FSIInputs> f_EFInputs;
  bool f_EFOptimizeMemory = false;
  float f_targetHM = 0;
  float f_targetFx = 0;
  // Not streamed: created empty by the reader, copied by copie.
  std::unique_ptr<t_CST_listeObject> f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM;

  t_pEFResultsSet();
  // copie: every field, the owned lists and records as deep copies.
  t_pEFResultsSet(const t_pEFResultsSet& p_source);
  // LoadfromStream: the base block, then the record.
  t_pEFResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pEFResultsSet() override;


private:
  explicit t_pEFResultsSet(const t_pElt& p_base);
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

class t_pSinvelResultsSet : public t_blocParcouru<t_pSinvelResultsSet, t_pFSIResultsSet> {
public:
  std::string f_FilenameFSIResultsOrDtInfo;
  std::string f_FilenamePointDat;
  std::string f_RootFilenameSIMPhase1;
  std::string f_RootFilenameSIMPhase2;
  std::string f_FilenameSondeGite;
  std::string f_FilenameResultXML;
  std::string f_FilenameCST;
  bool f_IsDockTuneResult = false;
  std::unique_ptr<t_FSINumericalResults> f_SinvelNumericalResults;
  std::unique_ptr<t_FSIInputs> f_SinvelInputs;
  float f_targetHM = 0;
  float f_targetFx = 0;
  // Not streamed: created empty by the reader, copied by copie.
  std::unique_ptr<t_CST_listeObject> f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB;

  t_pSinvelResultsSet();
  t_pSinvelResultsSet(const t_pSinvelResultsSet& p_source);
  t_pSinvelResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pSinvelResultsSet() override;


private:
  explicit t_pSinvelResultsSet(const t_pElt& p_base);
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

class t_pQelResultsSet : public t_blocParcouru<t_pQelResultsSet, t_pFSIResultsSet> {
public:
  bool f_ShowWindSensors = false;
  int32_t f_WindSensorsArrowsScale = 0;
  bool f_DisplayDeformedMesh = false;
  bool f_ShowBoat = false;
  t_coulRGB f_CouleurRig{0, 0, 0};
  bool f_ShowMain = false;
  bool f_ShowMainBis = false;
  bool f_ShowJib = false;
  bool f_ShowVizadAndCables = false;
  bool f_SmoothVizadMesh = false;
  bool f_ShowDebugInfo = false;
  std::string f_FilenameQelResults;
  std::string f_FilenameQelResultsFolder;
  std::string f_FilenamePointDat;
  std::string f_FilenameResultXML;
  std::string f_FilenameCST;
  std::string f_filenameCalculate;
  std::string f_filenameProperties;
  std::unique_ptr<t_FSINumericalResults> f_QelNumericalResults;
  std::unique_ptr<t_QelInputs> f_QelInputs;
  bool f_isResultQelV2 = false;
  // Not streamed: created empty by the reader, copied by copie.
  std::unique_ptr<t_CST_listeObject> f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM;
  std::unique_ptr<TStringList> f_listeIdentVoiles;
  // Four corner point ids per sail.
  std::unique_ptr<t_liste_quadruplet_entiers> f_listeTackHeadClewHeadAftCornerIds;
  // Facets per sail.
  std::unique_ptr<t_liste_Mat_entiers> f_liste_listeFacettesVoile;
  int32_t f_mastNbSectionsFromCalculateFile = 0;
  int32_t f_mastNbPtsPerSectionFromCalculateFile = 0;

  t_pQelResultsSet();
  t_pQelResultsSet(const t_pQelResultsSet& p_source);
  t_pQelResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pQelResultsSet() override;


private:
  explicit t_pQelResultsSet(const t_pElt& p_base);
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

// The element the three sets share: it owns its parameter object (class P) and the names
// and positions of its induced anchorages; its children are the solver's meshes. G is its
// kind.
template <class P, t_genreElt G>
class t_FSIResultsSetElement : public t_resultatABloc<t_FSIResultsSetElement<P, G>, P> {
public:
  t_FSIResultsSetElement();
  ~t_FSIResultsSetElement() override;

  std::unique_ptr<TStringList> f_NomAncragesInduits;
  std::unique_ptr<t_liste_vect3> f_ancragesInduits;

  const TStringList& NomAncragesInduits() const { return *f_NomAncragesInduits; }
  const t_liste_vect3& AncragesInduits() const { return *f_ancragesInduits; }
  bool AutoUpdate() const { return f_pBloc->f_AutoUpdate; }
  void SetAutoUpdate(bool p_value) { f_pBloc->f_AutoUpdate = p_value; }
  // Takes the block and initialises the element from it, as a read does.
  void SetBloc(std::unique_ptr<P> p_bloc);

  // The block's copy, then the induced anchorages.
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  // Hidden while its drawable flag is clear.
  bool IsHiddenMesh() override;
  // The children only when hidden elements are asked for or the set is drawable.
  void Ecrire_ElementsDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                     const TStringList* p_ListeGenreNotSaved,
                                     bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;

protected:
  // Locked, hidden children not saved, kind and kind text, the block's colours, empty
  // anchorage lists.
  void InitialiserElement();

  std::unique_ptr<P> f_pBloc;

public:
  static constexpr auto kBloc = &t_FSIResultsSetElement::f_pBloc;
  static constexpr auto kInitialiser = &t_FSIResultsSetElement::InitialiserElement;
};

class t_EFResultsSet : public t_FSIResultsSetElement<t_pEFResultsSet, EFRESULTSSET> {
public:
  t_EFResultsSet();
  const t_pEFResultsSet* pEFResultsSet() const { return f_pBloc.get(); }
  t_pEFResultsSet* pEFResultsSet() { return f_pBloc.get(); }
  std::unique_ptr<t_element3D> get_copy() const override;
};

class t_SinvelResultsSet : public t_FSIResultsSetElement<t_pSinvelResultsSet, SINVELRESULTSSET> {
public:
  t_SinvelResultsSet();
  const t_pSinvelResultsSet* pSinvelResultsSet() const { return f_pBloc.get(); }
  t_pSinvelResultsSet* pSinvelResultsSet() { return f_pBloc.get(); }
  std::unique_ptr<t_element3D> get_copy() const override;
};

class t_QelResultsSet : public t_FSIResultsSetElement<t_pQelResultsSet, QELRESULTSSET> {
public:
  t_QelResultsSet();
  const t_pQelResultsSet* pQelResultsSet() const { return f_pBloc.get(); }
  t_pQelResultsSet* pQelResultsSet() { return f_pBloc.get(); }
  std::unique_ptr<t_element3D> get_copy() const override;
};

extern template class t_FSIResultsSetElement<t_pEFResultsSet, EFRESULTSSET>;
extern template class t_FSIResultsSetElement<t_pSinvelResultsSet, SINVELRESULTSSET>;
extern template class t_FSIResultsSetElement<t_pQelResultsSet, QELRESULTSSET>;

// Registers the three set kinds (90 to 92) with the factory.
void RegisterFSIResultsSetClasses(ElementFactory& p_factory);
