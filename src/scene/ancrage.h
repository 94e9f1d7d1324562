#pragma once
// The anchorage: a named attachment point of a rig that cables and other elements name
// as their reference, drawn as one small diamond or three crossed ones around its
// origin, and turned into a structural node by the structural model output.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/structure_hooks.h"
#include "scene/detail/element_a_bloc.h"

class t_pAncrage : public t_pElt {
public:
  float diago = 0;                    // half-diagonal of the diamonds, also the bounding radius
  int32_t f_representation = 1;       // 1: three crossed diamonds; else one
  bool f_ExcludedFromTrimmingPreProcess = false;
  int32_t f_StructureAttachmentMode = 0;  // 1: a free structural node
  std::string f_Qel_System;

  t_pAncrage() = default;
  // The exclusion flag is taken through the source's getter.
  t_pAncrage(const t_pAncrage& p_pElt);
  // The base block, then diago, representation, exclusion byte, attachment mode and the
  // Qel system; the stamp gates nothing.
  t_pAncrage(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  // ", excluded, attachment mode, representation, Qel system" after the first "(".
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base parameters, then "LONGUEUR" (diago).
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  void Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) override;
  bool Get_ExcludedFromTrimmingPreProcess() const override;
};

class t_Ancrage : public scene_detail::t_elementABloc<t_Ancrage, t_3dFilaire, t_pAncrage> {
public:
  // A default block.
  t_Ancrage();
  explicit t_Ancrage(std::unique_ptr<t_pAncrage> p_pAncrage);
  ~t_Ancrage() override;

  // ---- Fields
  std::unique_ptr<t_pAncrage> f_pAncrage;
  // The deformed-rig context last given by setListeObjRigDeforme; kept, never read here.
  t_elt3d_complexe* f_ListeObjRigDeforme;  // not owned
  t_mat44 f_MatMiseEnPlaceCSTRigDeforme;
  t_modelType f_modelTypeRigDeforme;

  const t_pAncrage& pAncrage() const { return *f_pAncrage; }
  t_pAncrage& pAncrage() { return *f_pAncrage; }

  // ---- Overrides, in slot order
  // The block is a copy of the source's; the deformed-rig list is not taken over.
  void copie(const t_element3D& p_elt) override;
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  void Ecrire_DansfichierDes(TTextFileWriter& p_fichier) override;
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;
  // diago, and the position about the origin unless this is p_elemPosFixe.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  bool GetExcludedFromTrimmingPreProcess() override;
  void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                             t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                             const t_mat44& p_MatMiseEnPlaceCST,
                             int32_t p_modelTypeRigDeforme) override;
  void ConstruireMaillage() override;
  // Structural model export through the exporter registered at start-up; false without it.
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
  void InitialiserAncrage();
  // The lines both DES forms share after the element-level lines; only the
  // "longueur=" number differs.
  template <class AddLine>
  void lignesDES(AddLine p_ajouter, bool p_formeFichier) const;

public:
  static constexpr auto kBloc = &t_Ancrage::f_pAncrage;
};
