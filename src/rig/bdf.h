#pragma once
// The spreader element: two symmetric arms standing out from an anchorage of its
// reference element (as a rule the mast). It places itself on that anchorage, meshes
// both arms as tapered elliptic tubes with an optional parabolic bend and connection
// axes, and offers "Anc_0" and "Anc_1" at the tips and "Anc_C" at its centre.
//
// Frames: an arm's own frame has its root at the origin, the arm along +z (side 0) or
// −z (side 1), x the chord and y the thickness; TransformerPointBdf carries it into the
// element frame, whose origin is the reference anchorage.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "rig/espar_sur_pied.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/structure_hooks.h"

class t_pBdf;
class t_liste_polygone_3d;
class t_liste_PointsAndQuats;
class t_elt3d_complexe;
class t_courbe_parabolik;

// "Spreader2" with "SB" gives "SpreaderSB2": the suffix goes before the last digit of a
// name of three or more characters starting with "spreader" (any case); else it is appended.
std::string InsererSuffixeNomSpreader(const std::string& p_nom, const std::string& p_suffixe);

// The end points of the two connection axes at one root.
struct t_AxesConnexionBdf {
  t_vect3 Fi{0, 0, 0};  // front axis, inner end
  t_vect3 Ai{0, 0, 0};  // aft axis, inner end
  t_vect3 Fe{0, 0, 0};  // front axis, outer end
  t_vect3 Ae{0, 0, 0};  // aft axis, outer end
};

class t_Bdf : public scene_detail::t_elementABloc<t_Bdf, t_EsparSurPied, t_pBdf> {
public:
  // Sections per arm of the display mesh.
  static constexpr int32_t kNbSectionsBdf = 21;

  // A default block (the stream reader's starting point).
  t_Bdf();
  // create: takes the block, then places the spreader.
  explicit t_Bdf(std::unique_ptr<t_pBdf> p_pBdf);
  ~t_Bdf() override;

  // ---- Fields, in declaration order
  std::unique_ptr<t_pBdf> f_pBdf;
  std::unique_ptr<t_liste_polygone_3d> f_listePolysGeneratrices3DPourQel_0;
  std::unique_ptr<t_liste_polygone_3d> f_listePolysGeneratrices3DPourQel_1;
  int32_t f_NbSecGlob = 0;
  int32_t f_NptsPerSec = 0;

  const t_pBdf& pBdf() const { return *f_pBdf; }
  t_pBdf& pBdf() { return *f_pBdf; }

  // ---- Geometry services
  // Places the spreader on its reference anchorage; whether it was placed. A missing
  // reference, or one without a frame in the scene, changes nothing.
  bool PositionnerSurReference();
  // A point of arm p_cote's own frame in the element frame: distortion, the angular
  // offsets by the block's method, then the half mast width along the span.
  t_vect3 TransformerPointBdf(const t_vect3& p_point, int32_t p_cote) const;
  // Point j of an n-point section outline of the given chord and thickness semi-axes,
  // from the unit outline cached in the block.
  t_vect3 PointSectionBdf(int32_t p_j, int32_t p_n, float p_corde, float p_epaisseur);
  // The connection axes at the root O of an arm of span direction Zs, chord Xa and
  // thickness Ya (unit vectors); with p_inverser, side 1 takes the angles negated.
  t_AxesConnexionBdf CalculerPointsAxesConnexion(const t_vect3& p_O, const t_vect3& p_Zs,
                                                 const t_vect3& p_Xa, const t_vect3& p_Ya,
                                                 int32_t p_cote, bool p_inverser,
                                                 int32_t p_mode) const;

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  void LignesDES(TStringList& p_liste) const;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void invalider3D() override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  t_infosZones GetInfosZones() override;
  // The 16 cells of the spreader's report row (and the header row when asked).
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;
  void ConstruireMaillage() override;
  t_vect3 AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                               const t_mat44& p_rotAncrage) override;
  // ---- Structural export, mass and solved rig (bdf_cst.cpp)
  // Adds both arms' point chains, root connections, sections, beams, windage and Qel
  // objects, and points for the induced anchorages; refills the two generatrix lists.
  bool ExporterCST(const t_ArgsExportCST& p_args);
  // Through a one-element EF model of the spreader's own export.
  void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                float& pv_MasseKG, t_vect3& pv_BaryCentre) override;
  // While the spreader is being built it offers no anchorage: an element hanging on it
  // inside that build (a cycle) finds none.
  bool AncragesInduitsMasques() const override { return f_enConstruction; }

protected:
  t_refsPied RefsPied() override;

private:
  void InitialiserBdf();
  void EchelleParametresBdf(float p_facteur, t_element3D* p_elemPosFixe);
  void ConstruireBrasBdf(int32_t p_cote, t_courbe_parabolik* p_cintre);

public:
  // The arms' bend along z up to the block's length; none when too slight or when its
  // deepest point lies at an end. The display mesh and the structural model take this one.
  std::unique_ptr<t_courbe_parabolik> CintreBdf() const;
  // Station p_k of p_n along the arm on side p_cote (z mirrored on side 1): its point on
  // the bend at u = p_k / (p_n − 1), and the angle about y that makes the station follow
  // the bend's tangent (taken ahead at the root, behind elsewhere).
  static void StationCintreBdf(t_courbe_parabolik& p_cintre, int32_t p_k, int32_t p_n,
                               int32_t p_cote, t_vect3& pv_point, float& pv_beta);

private:
  // An 8-sided tube of diameter p_diametre from A to B; p_ref fixes its first side.
  void AjouterTubeAxe(const t_vect3& p_A, const t_vect3& p_B, const t_vect3& p_ref,
                      float p_diametre);

  bool f_enConstruction = false;    // inside ConstruireMaillage
  bool f_placementEnCours = false;  // inside PositionnerSurReference
  // What a spreader being built offers.

public:
  static constexpr auto kBloc = &t_Bdf::f_pBdf;
  static constexpr auto kInitialiser = &t_Bdf::InitialiserBdf;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Bdf::ExporterCST;
  static constexpr auto kLignesDES = &t_Bdf::LignesDES;
};
