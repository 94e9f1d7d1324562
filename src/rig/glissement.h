#pragma once
// The car: no geometry of its own; it names a track and the points (element, induced
// anchorage) that slide on it, which the structural model turns into a slide.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/element_rig.h"
#include "scene/param_block.h"

class t_pGlissement : public t_pElt {
public:
  bool f_ExcludedFromTrimmingPreProcess = false;
  float f_LinkingCoeff = 1000000.0f;  // stiffness of the slide
  std::string f_RefTrack;             // identifier of the element that made the track
  TStringList f_listeRefPt;           // per sliding point: the element carrying it
  TStringList f_listeRefInternePt;    // parallel: the anchorage on that element

  // create: the defaults above, one empty point.
  t_pGlissement();
  t_pGlissement(const t_pGlissement& p_source);
  // LoadfromStream: the base block, then the car's fields. A stream cut short, or a
  // count larger than the bytes left, raises EReadError.
  t_pGlissement(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  // "(track, n, element, anchorage, ..., excluded, coefficient)", names upper-cased;
  // missing values take their defaults.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  void Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) override;
  bool Get_ExcludedFromTrimmingPreProcess() const override;

  std::string GetLigneDescription() const;
};

class t_Glissement : public t_ElementRig {
public:
  // A default block (the stream reader's starting point).
  t_Glissement();
  // create: takes the block.
  explicit t_Glissement(std::unique_ptr<t_pGlissement> p_pGlissement);
  ~t_Glissement() override;

  std::unique_ptr<t_pGlissement> f_pGlissement;

  const t_pGlissement& pGlissement() const { return *f_pGlissement; }
  t_pGlissement& pGlissement() { return *f_pGlissement; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  const t_pElt* GetPElt() const override;
  using t_element3D::GetPElt;  // the non-const twin, to change the block
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;
  bool GetExcludedFromTrimmingPreProcess() override;
  // The track first, then every point's element.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  // Parallel to the references: "" for the track, then every point's anchorage.
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  // No mesh: only marked valid.
  void ConstruireMaillage() override;
  // A slide holding the named points on the track named f_RefTrack (rail_cst.cpp).
  bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                    t_SuiviModelFile* p_SuiviModel,
                                    t_CST_listeObject* p_CurrentListeObj,
                                    bool p_forTrimmingPreProcess,
                                    const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                    bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                    t_element3D* p_root, t_element3D* p_singleElemToExport,
                                    t_CST_listeObject* p_ListeObjResultDockTune,
                                    bool p_ForQel) override;

private:
  void InitialiserGlissement();
};
