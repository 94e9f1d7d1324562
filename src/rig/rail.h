#pragma once
// The rail: a track drawn in its own frame by induced-anchorage definitions (a segment,
// an arc or a parabola each), with equally spaced anchorages and one anchorage per
// traveller along it, on which other rig elements hang by (rail identifier, name).

#include <cstdint>
#include <memory>
#include <string>

#include "scene/detail/element_a_bloc.h"
#include "scene/element_rig.h"
#include "scene/param_ancrage_induit.h"
#include "scene/param_block.h"

class t_polygone_3d;
class t_CST_PT;
class t_CST_PTS;

class t_pRail : public t_pElt {
public:
  bool f_ExcludedFromTrimmingPreProcess = false;
  float f_PositionLinkingCoeff = 1000000.0f;  // stiffness holding the travellers on the track
  // |c| ≤ 1e-6: none; above 0 the penalisation itself; below 0 automatic.
  float f_RotationLinkingCoeff = -1.0f;
  float diago = 0.01f;  // anchorage marker size, half-width of the beam section
  std::unique_ptr<t_liste_param_ancrage_induit> listeParamsAncragesInduits;
  std::string f_Qel_System;

  // create: the defaults above.
  t_pRail();
  // copie: every definition copied into a new one.
  t_pRail(const t_pRail& p_source);
  // LoadfromStream: the base block, then the rail's fields. A stream cut short, or a
  // count larger than the bytes left, raises EReadError.
  t_pRail(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pRail() override;

  std::unique_ptr<t_pElt> get_copy() const override;
  // "(excluded, position coefficient, Qel system, rotation coefficient)"; missing values
  // take their defaults.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // "longueur", "tailleancragesinduits" and "ancragesinduits" (groups appended).
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
  void Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) override;
  bool Get_ExcludedFromTrimmingPreProcess() const override;

  // "ancragesinduits=(...)(...)"; empty when there is no definition.
  std::string GetLigneAncragesInduits() const;
  std::string GetLigneDescription() const;
};

class t_Rail : public scene_detail::t_elementABloc<t_Rail, t_ElementRig, t_pRail> {
public:
  // A default block (the stream reader's starting point).
  t_Rail();
  // create: takes the block.
  explicit t_Rail(std::unique_ptr<t_pRail> p_pRail);
  ~t_Rail() override;

  std::unique_ptr<t_pRail> f_pRail;

  const t_pRail& pRail() const { return *f_pRail; }
  t_pRail& pRail() { return *f_pRail; }

  // ---- Overrides, in slot order
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  void LignesDES(TStringList& p_liste) const;
  // The parameters change: the mesh and anchorages are built again when next asked.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                               TStringList& p_listeNomsAncrages) override;
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;
  // Per definition: its markers and anchorages, and the rail line as nodes and lines.
  void ConstruireMaillage() override;
  // The line of the first definition as a chain of points and beams on its start points,
  // a track, and the used travellers held on it by a slide (rail_cst.cpp).
  bool ExporterCST(const t_ArgsExportCST& p_args);

private:
  void InitialiserRail();

public:
  static constexpr auto kBloc = &t_Rail::f_pRail;
  static constexpr auto kInitialiser = &t_Rail::InitialiserRail;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Rail::ExporterCST;
  static constexpr auto kLignesDES = &t_Rail::LignesDES;
  static constexpr const char* kMotCleDES = "RAIL";
};

// The line of a definition in the rail's frame: one point (mode 0), the segment (1), the
// arc through PtRailInter (3) or the parabola shaped by PtRailInter (any other mode).
t_polygone_3d CalculerPolyligneAncrageInduit(const t_param_ancrage_induit& p_param);
// p_nb points equally spaced along the developed length; below 2 points every point is
// the start; none for p_nb ≤ 0.
t_polygone_3d ReechantillonnerPolyligneRail(const t_polygone_3d& p_poly, int32_t p_nb);

// ---- Structural export helpers (rail_cst.cpp)
// The points of the mast frame holding the rail; without any, new fixed points made by
// CreerPointsCSTRail at p_position (then reference and found point are the new point).
void PointsCSTRail(t_Rail& p_rail, t_SuiviModelFile& p_SuiviModel, t_CST_listeObject& p_liste,
                   int32_t p_iSailSystem, const std::string& p_suffixe, const t_vect3& p_position,
                   t_CST_PTS*& pv_ptRotation, t_element3D*& pv_ptReference,
                   t_CST_PT*& pv_ptTrouve);
// A fixed position point named after p_suffixe and its fixed rotation point "quat",
// associated, added in this order.
void CreerPointsCSTRail(t_Rail& p_rail, t_SuiviModelFile& p_SuiviModel,
                        t_CST_listeObject& p_liste, int32_t p_iSailSystem,
                        const std::string& p_suffixe, const t_vect3& p_position,
                        t_CST_PTS*& pv_ptRotation, t_CST_PTS*& pv_ptPosition);
