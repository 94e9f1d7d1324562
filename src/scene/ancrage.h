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

class t_pAncrage
    : public scene_detail::t_blocCopiable<t_pAncrage, scene_detail::t_pEltExclusible> {
public:
  float diago = 0;                    // half-diagonal of the diamonds, also the bounding radius
  int32_t f_representation = 1;       // 1: three crossed diamonds; else one
  int32_t f_StructureAttachmentMode = 0;  // 1: a free structural node
  std::string f_Qel_System;

  t_pAncrage() = default;
  // The base block, then diago, representation, exclusion byte, attachment mode and the
  // Qel system; the stamp gates nothing.
  t_pAncrage(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // ", excluded, attachment mode, representation, Qel system" after the first "(".
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base parameters, then "LONGUEUR" (diago).
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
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
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  // diago, and the position about the origin unless this is p_elemPosFixe.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                             t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                             const t_mat44& p_MatMiseEnPlaceCST,
                             int32_t p_modelTypeRigDeforme) override;
  void ConstruireMaillage() override;

private:
  void InitialiserAncrage();
  // The lines both DES forms write after the element-level lines; only the "longueur="
  // number differs.
  void lignesDES(TStringList& p_liste, bool p_formeFichier) const;
  void LignesDES(TStringList& p_liste) const { lignesDES(p_liste, false); }
  void LignesFichierDES(TStringList& p_liste) const { lignesDES(p_liste, true); }
  // Through the exporter registered at start-up; false without it.
  bool ExporterCST(const t_ArgsExportCST& p_args);

public:
  static constexpr auto kBloc = &t_Ancrage::f_pAncrage;
  static constexpr auto kInitialiser = &t_Ancrage::InitialiserAncrage;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Ancrage::ExporterCST;
  static constexpr auto kLignesDES = &t_Ancrage::LignesDES;
  static constexpr auto kLignesFichierDES = &t_Ancrage::LignesFichierDES;
};
