#pragma once
// What the zone tree and the folders built on it (seams, fibres, panels) ask of the sail
// that owns the plans (t_VoileSk implements it), so they never include the sail element's
// headers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "sail/shape/voile_forme.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/ke_zones_donnees.h"

class t_arbre_zones;
class t_couture;
class t_elt3d_complexe;
class t_liste_indice;
class t_liste_reels;
class t_liste_vect2;
class t_liste_vect3;
class t_listeGroupTissu;
class t_ScriptStringSail;
class t_polygone_2d;
class t_polygone_3d;

// The sail (t_VoileSk), as the zone trees of its plans see it. The fields are the sail's
// own, read and written by the seams, fibres and panels of its plans.
class t_voile_zones : public t_voile_forme {
public:
  t_voile_zones();
  ~t_voile_zones() override;
  t_voile_zones(const t_voile_zones&) = delete;
  t_voile_zones& operator=(const t_voile_zones&) = delete;

  // ---- Identity and files
  std::string f_filename;
  std::string f_TempFolder;

  // ---- Material groups (never nil)
  std::unique_ptr<t_listeGroupTissu> f_listeGroupeTissu;
  // The groups, completed first with every group a panel uses.
  virtual t_listeGroupTissu* ListeGroupeTissu() = 0;

  // ---- Mast and backstay
  std::unique_ptr<t_polygone_3d> f_polyCintreMat;
  t_vect3 f_BasePataras{0, 0, 0};
  t_mat44 f_repInfosMatPataras = mat44_identite;
  // The display composite's placement, or the identity without one.
  virtual t_mat44 GetPositionMaillage3dSansReCalcul() const = 0;

  // ---- The plans (cutting 0, battens 1, patches 2, fibres 3, finishing 7), each nil
  // when the sail has none. t_VoileSk's accessors of the same names give the full plans.
  t_plan_zones* PlanDeCoupe() const { return plan_zones(0); }
  t_plan_zones* PlanDeLattes() const { return plan_zones(1); }
  t_plan_zones* PlanDePatches() const { return plan_zones(2); }
  t_plan_zones* PlanFibres() const { return plan_zones(3); }
  t_plan_zones* PlanHabillage() const { return plan_zones(7); }
  virtual t_plan_zones* plan_zones(int32_t p_type) const = 0;
  // An empty plan of type p_type on this sail, owned by the caller.
  virtual std::unique_ptr<t_plan_zones> NouveauPlan(int32_t p_type) = 0;
  // The mesher a new zone takes: seam layouts, patch and fibre layouts.
  t_methode_maillage f_MethodeMailleurDefaultSeamLayout = t_methode_maillage(2);
  t_methode_maillage f_MethodeMailleurDefaultPatchLayout = t_methode_maillage(3);

  // ---- Calibrated battens
  std::unique_ptr<t_liste_reels> f_listeLongueurLatteCalibree;
  TStringList f_listeLongueurLatteCalibreeFournisseurs;

  // Reference points between 3D and flat panels: lists owned elsewhere, never freed here.
  t_liste_vect3* f_listePtsRefPanneau3d2d = nullptr;
  TStringList* f_listeNomPtsRefPanneau3d2d = nullptr;

  // ---- Display switches the parts' meshes read
  enum t_DisplayYarnMode : uint8_t { DisplayPasses, DisplayAllYarns };
  bool visu_maillage_panneaux_with_outline = false, visu_maillage_yarnsAllBlack = false,
       projeteMaillagePanneauxSurMoule = false;
  t_DisplayYarnMode visu_maillage_yarnsMode = DisplayPasses;
  std::unique_ptr<t_elt3d_complexe> f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau;
  float ratio_fibreRepresentation = 100.0f;
  int32_t maxNumberDisplayedPasses = -1;
  // The real luff before broadseaming (a flat-plan cache).
  std::unique_ptr<t_polygone_2d> f_guindantBeforeBroadSeamingReel;

  virtual void invaliderRepresentation3dVSk(bool p_voileModified) = 0;

  // ---- Edges, measurements and the sleeve
  // The corners (type 0), full battens and battens (1), reefs (2) and slides (3) met on an
  // edge of the battens root (0 head, 1 leech, 2 luff, 3 foot), in order along it.
  virtual void FillListeSlidesBattensReefsOnEdge(int32_t p_edge, t_polygone_3d& p_listePts,
                                                 t_liste_indice& p_listeTypePts,
                                                 std::vector<t_couture*>* p_listeElems) = 0;
  // The final edge (0 leech, 1 head, 2 luff, 3 foot) from a temporary plan of type
  // p_typePlanParDefaut when the sail has no cutting plan.
  virtual void FillPolyBordFinal(int32_t p_bord, int32_t p_typePlanParDefaut, t_polygone_3d& pv_poly) = 0;
  // Appends the spreader positions of the measurements whose circle meets the leech once.
  virtual void GetSpreaderPosFromSpreaderPatchesMeasurements(t_arbre_zones* p_arbre, t_liste_vect3& p_listeSpreaderPos,
                                                             t_liste_vect2& p_listeSpreaderPosProj,
                                                             TStringList& p_listeSpreaderInfo,
                                                             t_liste_indice& p_listeIdRis,
                                                             t_liste_reels& p_listeSpreaderPatchWidth) = 0;
  // The shortest geodesic from a point to a polyline (owned by the caller), nil when none.
  virtual std::unique_ptr<t_polygone_3d> calculShortestGeodesicDistance(t_arbre_zones* p_arbreRef,
                                                                        const t_vect3& p_pointDep,
                                                                        const t_polygone_3d* p_polygoneArr,
                                                                        bool p_HighAccuracy,
                                                                        int32_t& pv_indexOnPolyRef) = 0;
  // The sleeve's fairing margin on the mould, nil without a sleeve.
  virtual t_polygone_3d* Polygone3dMargeFourreauSurMoule() = 0;

  // ---- The fibre layout of its zones (sail/fibres/zone_fibres.h), for the zone rebuild and
  // the cutting scripts that follow fibre paths
  virtual void Reconstruire_StringSail(t_arbre_zones& p_zone, bool p_recurse) = 0;
  // The real paths of the tree below p_zone and their scripts, index-aligned; laid again
  // when stale.
  virtual const std::vector<t_polygone_3d*>& RecurseRealStringVizadPaths(t_arbre_zones& p_zone) = 0;
  virtual const std::vector<t_ScriptStringSail*>& RecurseRealStringVizadRefScript(t_arbre_zones& p_zone) = 0;
};

// The sail of a zone's plan, nil when the zone has no plan or the plan no sail.
t_voile_zones* VoileDeZone(const t_arbre_zones& p_zone);
