#pragma once
// The wing element: a stack of 2D cross-sections along a bent axis. In the wing's own
// frame the axis starts at the origin, runs up +y and bends in the xy plane as a
// parabolic arc whose developed length is the highest level height, so a level height
// is a developed length along the axis. The wing follows an anchorage of its reference
// element.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "rig/espar_sur_pied.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/structure_hooks.h"

class t_pWing;
class t_courbe_parabolik;
class TMemoryStream;
class t_liste_polygone_2d;
class t_liste_PointsAndQuats;
class t_elt3d_complexe;
class t_sectionPointsArrays;
class t_liste_reels;

class t_Wing : public scene_detail::t_elementABloc<t_Wing, t_EsparSurPied, t_pWing> {
public:
  // A default block (the stream reader's starting point).
  t_Wing();
  // create: takes the block.
  explicit t_Wing(std::unique_ptr<t_pWing> p_pWing);
  ~t_Wing() override;

  // ---- Fields
  std::unique_ptr<t_pWing> f_pWing;
  std::unique_ptr<t_courbe_parabolik> f_cintre;  // none without levels
  t_vect3 f_PLowerCon{0, 0, 0};
  t_vect3 f_PUpperCon{0, 0, 0};
  float f_Orientation = 0;  // radians about z
  std::unique_ptr<TMemoryStream> f_TextureMemoryStream;
  std::unique_ptr<t_liste_polygone_2d> f_listePolySectionProjete;  // rings as (y, z)
  int32_t f_NbSecGlob = 0;

  const t_pWing& pWing() const { return *f_pWing; }
  t_pWing& pWing() { return *f_pWing; }
  void InitialiserWing();

  // ---- Axis and frames
  // The axis point at curve parameter t; below 0 the axis goes on along its start.
  // (0, 0, 0) without axis.
  t_vect3 PointCintreWing(float p_t);
  // Developed length along the axis to curve parameter, at most 1; negative below the
  // start, 0 without axis.
  float HauteurVersParametreCintreWing(float p_hauteur);
  t_vect3 VersRepereLocalWing(const t_vect3& p_point) const;
  t_mat44 TournerRotationWing(const t_mat44& p_rotation) const;
  // The axis point A at t and the frame there: e1 across the bend plane, e2 in it, e3
  // along the axis; a section point (x, y) lies at A + x·e2 + y·e1.
  void RepereLocalWing(float p_t, float p_delta, t_vect3& pv_A, t_vect3& pv_e1, t_vect3& pv_e2, t_vect3& pv_e3);

  // ---- Skin
  // The rings of every part up the axis; pv_nbAnneaux gets the last part's ring count,
  // pv_nbAnneauxParPartie (when given) every part's own. Heights of part 0's rings are
  // appended to p_hauteurs when given. The wing's sections are left as they are.
  void CalculerPointsSections(t_sectionPointsArrays& pv_anneaux, int32_t& pv_nbAnneaux, float p_delta,
                              t_liste_reels* p_hauteurs = nullptr,
                              std::vector<int32_t>* pv_nbAnneauxParPartie = nullptr);
  // A named point (x, y in the section plane, z a height along the axis) and its frame.
  void CalculerPointNommeWing(const t_vect3& p_point, bool p_prolonger, float p_delta, float p_longueurAxe,
                              t_vect3& pv_position, t_mat44& pv_rotation);
  void ConstruireMaillage() override;

  // Places the wing on its reference anchorage; whether it was placed.
  bool ResoudrePlacementWing();
  // Inside the wing's own placement: it then offers no anchorage.
  bool PlacementEnCours() const { return f_placementEnCours; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  // The block's DES lines.
  void LignesDES(TStringList& p_liste) const;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  bool HasTexture() override;
  TStream* GetStreamTexture() override;
  // ---- Structural model (aile_cst.cpp)
  // With a solved rig attached, an anchorage found there takes its solved position.
  t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                               const t_mat44& p_rotAncrage) override;
  // The reference pair, the tube link, the membrane grid of every part with its panel
  // and wing record, and the induced anchorages; false without a structural model.
  bool ExporterCST(const t_ArgsExportCST& p_args);
  // While the wing places itself it offers no anchorage (a reference cycle would recurse).
  bool AncragesInduitsMasques() const override { return f_placementEnCours; }

protected:
  t_refsPied RefsPied() override;

private:
  void ReconstruireCintreWing();

  bool f_placementEnCours = false;
  bool f_maillageEnCours = false;
  // What a wing offers while it places itself.

public:
  static constexpr auto kBloc = &t_Wing::f_pWing;
  static constexpr auto kInitialiser = &t_Wing::InitialiserWing;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Wing::ExporterCST;
  static constexpr auto kLignesDES = &t_Wing::LignesDES;
};
