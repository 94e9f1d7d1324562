#pragma once
// The rig update from points script: lines that say which rig element follows which
// named point and what of it the point drives. The viewer keeps, streams and renames
// the script; running it belongs to the program that does.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/list_base.h"
#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_references.h"
#include "scene/param_block.h"

class TStream;

// One line of the script.
class t_UpdateElemFromPtElem {
public:
  std::string f_nameSourceAttachmentPt;
  std::string f_nameElemToModify;
  std::string f_paramToModify;  // a reserved operation name, or an anchorage of the element
  int32_t f_scaleMode = -1;
  bool f_PtCoordSymZ = false;   // the point mirrored in z

  t_UpdateElemFromPtElem() = default;
  // CreatefromStream: the mirror flag only in streams stamped after 22102025.
  t_UpdateElemFromPtElem(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);

  void TransfererFrom(const t_UpdateElemFromPtElem& p_source) { *this = p_source; }
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_UpdateElemFromPtElemList : public t_ownedList<t_UpdateElemFromPtElem> {
public:
  int32_t AjouterElement(std::unique_ptr<t_UpdateElemFromPtElem> p_elem) { return add(std::move(p_elem)); }
  const t_UpdateElemFromPtElem* get_element(int32_t p_indice) const { return get(p_indice); }
  t_UpdateElemFromPtElem* get_element(int32_t p_indice) { return get(p_indice); }
  void SupprimerElement(int32_t p_indice) { remove(p_indice); }
  void Vider() { clear(); }
  void copie(const t_UpdateElemFromPtElemList& p_source) { assignFrom(p_source); }

  // An Int64 line count, then the lines. The reader replaces the lines and checks the
  // count against the bytes left before it reads any line.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
  // Appends the count, the four fields of each line, then each line's mirror flag, all
  // behind ",".
  void CompleteLigneDescription(std::string& pv_LigneDescription) const;
  // Reads what CompleteLigneDescription wrote and appends the lines read.
  void RemplirDepuisLigneDescription(std::string& pv_LigneDescription);
};

class t_pRigUpdateFromPointsScript
    : public scene_detail::t_blocCopiable<t_pRigUpdateFromPointsScript> {
public:
  t_UpdateElemFromPtElemList f_UpdateElemFromPtElemList;

  t_pRigUpdateFromPointsScript() = default;
  t_pRigUpdateFromPointsScript(const t_pRigUpdateFromPointsScript& p_source) = default;
  // LoadfromStream: the base block, then the lines.
  t_pRigUpdateFromPointsScript(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType);

  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  std::string GetLigneDescription() const;
};

// The part from the last "[" of a parameter that ends in "[Start]" or "[End]", or one
// of the reserved operation names, is no anchorage: the internal reference of a
// parameter text (trimmed), or "" for an operation.
std::string RefInterneParamScript(const std::string& p_paramToModify);

class t_RigUpdateFromPointsScript
    : public scene_detail::t_elementABloc<t_RigUpdateFromPointsScript, t_ElementRigReferences, t_pRigUpdateFromPointsScript> {
public:
  t_RigUpdateFromPointsScript();
  explicit t_RigUpdateFromPointsScript(std::unique_ptr<t_pRigUpdateFromPointsScript> p_bloc);
  ~t_RigUpdateFromPointsScript() override;

  std::unique_ptr<t_pRigUpdateFromPointsScript> f_pRigUpdateFromPointsScript;

  const t_pRigUpdateFromPointsScript& pScript() const { return *f_pRigUpdateFromPointsScript; }
  t_pRigUpdateFromPointsScript& pScript() { return *f_pRigUpdateFromPointsScript; }

  // ---- Overrides, in slot order
  void LignesDES(TStringList& p_liste) const;
  // The script has no structural object: nothing added, false.
  bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                    t_SuiviModelFile* p_SuiviModel,
                                    t_CST_listeObject* p_CurrentListeObj,
                                    bool p_forTrimmingPreProcess,
                                    const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                    bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                    t_element3D* p_root, t_element3D* p_singleElemToExport,
                                    t_CST_listeObject* p_ListeObjResultDockTune,
                                    bool p_ForQel) override;
  // Two per line: position 2k the source point, 2k + 1 the element to modify; parallel:
  // no anchorage on the source point, the parameter's anchorage on the element.
  t_referencesRig ReferencesRig() override;
  // Only odd positions name an anchorage.
  // No mesh: only marked valid.
  void ConstruireMaillage() override;

private:
  void InitialiserScript();

public:
  static constexpr auto kBloc = &t_RigUpdateFromPointsScript::f_pRigUpdateFromPointsScript;
  static constexpr auto kInitialiser = &t_RigUpdateFromPointsScript::InitialiserScript;
  static constexpr auto kLignesDES = &t_RigUpdateFromPointsScript::LignesDES;
  static constexpr const char* kMotCleDES = "RIGUPDATEFROMPOINTSSCRIPT";
};
