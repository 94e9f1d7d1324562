// Sail edges, bounding and zone seams, hem and overlap records of a panel and their
// pinning on its mesh to develop, on the flat test sail cut by horizontal seams and on
// square zones and hand-made meshes.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneaux_bords_test {

using arbre_zones_fixture::Poly;

// Tests how a panel is described from its surroundings: the four sail edges, the seams that bound
// it, the hem and overlap records laid on its outline, and the pinning of these records on the
// nodes of the mesh to develop. The fixtures build on each other: VoilePlate makes the sail and
// its plans, VoileTroisPanneaux adds two seams, the edges and hem widths, and two more mesh two or
// three panels into one mesh. Records first hold indices into a panel's outline; pinning turns
// these into a node index and a node kind, 0 for seam nodes and 1 for extremity nodes. Since
// panels share one mesh, node counts noted before each meshing tell which nodes belong to a panel.
// Square zones and hand-made meshes cover the cases where exact numbers are wanted.
constexpr float kTol = 1e-4f;

// The flat sail (tack (0, 0), head (-4.5, 12), clew (-5, 0), peak (-5, 12)) on its test
// mould, with a batten plan giving the sail outline and a cutting plan cut by
// horizontal seams.
struct VoilePlate {
  // Must stay the first member: the sail owns both plans, and plan and zone below are plain views
  // into it.
  testsupport::VoileMouleTest sail;
  t_plan_de_coupe* plan = nullptr;
  t_arbre_zones* zone = nullptr;
  VoilePlate()
      : sail(testsupport::FlatSailDesign(),
             testsupport::QuadrilatereCoins(testsupport::FlatSailDesign().triangle), Grille()) {
    sail.voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 1);
    sail.voile->f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    plan = sail.voile->f_PlanDeCoupe.get();
    zone = plan->arbre_zones();
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 2;
    o.nS = o.nT = 5;
    return o;
  }
  // Asks the contour anew on each call instead of keeping a pointer, so callers see the current
  // outline if it is rebuilt.
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // A seam across the zone at height h (0 foot, 1 head).
  t_couture* AjouterCouture(float h, float recou = 0) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    // The line passes at a share h of the outline's height: with y from 0 to 12, h = 0.3 cuts at
    // 3.6 and h = 0.6 at 7.2.
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(zone, res, recou, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    // The view is taken before the move, because the unique pointer is empty afterwards. The zone
    // owns the seam, so the returned pointer is good only while the zone keeps it.
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  // Meshes panel p; the first nodes of the panel are returned.
  bool Mailler(int32_t p, t_3dAdevelopper& m, int32_t& pv_premierC, int32_t& pv_premierE) {
    // The counts before meshing are the indices of the panel's first own nodes. The mesher works
    // on the copies below, so the two starts reach the caller unchanged. Panels put in the same
    // mesh must be meshed one after the other for these starts to mean anything.
    pv_premierC = m.f_Noeuds_coutures.Count(), pv_premierE = m.f_noeuds_extremites.Count();
    int32_t iExt = pv_premierE, iNoeud = pv_premierC;
    return zone_panneaux::MaillerPanneauADevelopper(
        *zone, m, iExt, iNoeud, zone_contours_panneaux::get_contour_interne(*zone, p),
        zone_contours_panneaux::get_coins_interne_avec_recou(*zone, p),
        zone_contours_panneaux::get_contour_interne3D(*zone, p),
        zone_contours_panneaux::get_coins_interne3D_avec_recou(*zone, p),
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(*zone, p),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(*zone, p), nullptr, p,
        false);
  }
};

float Dist(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }
// Returns the square, with no root taken, so limits compared with it are squares too: 1e-6 stands
// for a distance of 0.001, and 0.001 for about 0.032.
float DistCarree3(const t_vect3& a, const t_vect3& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

// ---- Sail edges

TEST(BordsVoile, TheFourEdgesComeLeechHeadLuffFootFromCornerToCorner) {
  VoilePlate v;
  t_liste_polygone_2d bords;
  zone_panneaux::ContourProjeteSurPlanRef(*v.zone, bords);
  ASSERT_EQ(bords.Count(), 4);
  t_contour_zone& C = *v.zone->contour();
  const t_triangle T = v.sail.skeleton->GetTriangle();
  // The first corner is repeated at the end so that edge e runs from coins[e] to coins[e + 1], the
  // last one closing the loop.
  const t_vect3 coins[5] = {T.ecoute, T.corne, T.drisse, T.amure, T.ecoute};
  for (int32_t e = 0; e < 4; ++e) {
    SCOPED_TRACE(e);
    const t_polygone_2d& b = *bords.get_element(e);
    ASSERT_GE(b.Count(), 2);
    EXPECT_LT(Dist(b.premier(), C.Projeter_Point3d_Sur_PlanRef(coins[e])), kTol);
    EXPECT_LT(Dist(b.dernier(), C.Projeter_Point3d_Sur_PlanRef(coins[e + 1])), kTol);
  }
  // Every outline point but the closing copy once, the four corners twice.
  int32_t total = 0;
  for (int32_t e = 0; e < 4; ++e) total += bords.get_element(e)->Count();
  // The outline repeats its first point at the end, hence the - 1. A corner ends one edge and
  // starts the next, hence the + 4: an outline stored as 9 points gives 8 + 4 = 12 edge points.
  EXPECT_EQ(total, v.R().Count() - 1 + 4);
  t_liste_polygone_3d bords3d;
  zone_panneaux::ContourZoneRefendue3d(*v.zone, bords3d);
  ASSERT_EQ(bords3d.Count(), 4);
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(bords3d.get_element(e)->Count(), bords.get_element(e)->Count());
}

TEST(BordsVoile, ASplitZoneTakesItsReferencesVirtualEdges) {
  VoilePlate v;
  v.zone->f_ZoneRefendue = true;
  // The flat outline is built first: building it lays the edges anew.
  v.zone->contour();
  v.zone->f_donneesContour.f_polyChuteVirtuelleZoneRefendue = Poly({{-5, 0, 0}, {-5, 12, 0}});
  v.zone->f_donneesContour.f_polyCorneVirtuelleZoneRefendue = Poly({{-5, 12, 0}, {-4.75f, 12, 0}, {-4.5f, 12, 0}});
  v.zone->f_donneesContour.f_polyGuindantVirtuelleZoneRefendue = Poly({{-4.5f, 12, 0}, {0, 0, 0}});
  v.zone->f_donneesContour.f_polyBordureVirtuelleZoneRefendue = Poly({{0, 0, 0}, {-5, 0, 0}});
  t_liste_polygone_2d bords;
  zone_panneaux::ContourProjeteSurPlanRef(*v.zone, bords);
  ASSERT_EQ(bords.Count(), 4);
  // Only the second edge was given three points, so the counts show both that the planted
  // polylines are used and that they come in the expected order.
  const int32_t attendus[4] = {2, 3, 2, 2};
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(bords.get_element(e)->Count(), attendus[e]);
  EXPECT_LT(Dist(bords.get_element(1)->get_element(1),
                 v.zone->contour()->Projeter_Point3d_Sur_PlanRef({-4.75f, 12, 0})), kTol);
}

TEST(BordsVoile, WithTheMastSleeveHeadAndTackAreTheSleeveMarginsEnds) {
  auto voile = std::make_unique<t_VoileSk>();
  // Builds its own sail instead of using VoilePlate, as the test needs the mast sleeve with its
  // plans. The skeleton is set before the surfaces, and the surfaces before the plans.
  voile->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(testsupport::FlatSailDesign()),
                                               testsupport::kFarFutureStamp, rtSingle, voile.get()));
  voile->ReconstruireSurfaces();
  voile->InitPlans();
  t_cams& c = voile->fourreau()->carenage();
  c.CamAuto().vider();
  c.contraintes().vider();
  const std::vector<t_CamContraintes> recs{{1, 1, 0.5f, 0.3f, 0.1f}, {1, 1, 12, 0.3f, 0.1f}};
  // Puts the same two stations, at heights 0.5 and 12, in both lists, which were emptied first.
  // The call to invalider after the loop makes the margin polyline be computed from them and not
  // from earlier values.
  for (size_t i = 0; i < recs.size(); ++i) {
    c.CamAuto().set_element(int32_t(i), recs[i]);
    c.contraintes().ajouter({recs[i].ratioHauteur, recs[i].ratioValeur, recs[i].MargeLargeur});
  }
  c.invalider();
  t_polygone_3d* marge = c.Polygone3dMargeFourreauSurMoule();
  ASSERT_GT(marge->Count(), 2);
  t_plan_de_coupe& plan = *voile->PlanDeCoupe();
  t_arbre_zones& zone = *plan.arbre_zones();
  t_liste_polygone_3d sans, avec;
  zone_panneaux::ContourZoneRefendue3d(zone, sans);
  // The edges are collected once before and once after this switch on the same zone, so the only
  // difference between the two lists is the use of the sleeve.
  plan.f_useOutlineWithMastSleeve = true;
  zone_panneaux::ContourZoneRefendue3d(zone, avec);
  ASSERT_EQ(avec.Count(), 4);
  ASSERT_EQ(sans.Count(), 4);
  const t_triangle T = voile->skeleton()->GetTriangle();
  EXPECT_EQ(sans.get_element(2)->premier(), sans.get_element(1)->dernier());
  EXPECT_LT(DistCarree3(sans.get_element(2)->dernier(), T.amure), 1e-6f);
  // The luff runs along the sleeve margin, from its last point down to its first.
  EXPECT_EQ(avec.get_element(1)->dernier(), marge->dernier());
  EXPECT_EQ(avec.get_element(2)->premier(), marge->dernier());
  EXPECT_EQ(avec.get_element(2)->dernier(), marge->premier());
  EXPECT_EQ(avec.get_element(2)->Count(), marge->Count());
  // The foot has to stop where the luff now ends, at the first point of the margin and not at the
  // tack, or the loop of edges would no longer be closed. The clew is not affected.
  EXPECT_EQ(avec.get_element(3)->premier(), marge->premier());
  EXPECT_LT(DistCarree3(avec.get_element(0)->premier(), T.ecoute), 1e-6f);
}

TEST(BordsVoile, NoSkeletonGivesNoEdges) {
  // The square plan carries no skeleton, hence no sail corners to start from; the list stays empty
  // and nothing is thrown.
  arbre_zones_fixture::PlanCarre p;
  t_liste_polygone_2d bords;
  zone_panneaux::ContourProjeteSurPlanRef(*p.racine, bords);
  EXPECT_EQ(bords.Count(), 0);
}

// ---- Seams bounding a panel and zone seams

TEST(CouturesBords, PanelITakesSeamsIMinusOneAndIExtendedByATenth) {
  VoilePlate v;
  t_couture* s0 = v.AjouterCouture(0.3f, 0.02f);
  t_couture* s1 = v.AjouterCouture(0.6f, 0.03f);
  // Both flags are turned off on the upper seam only. As the two widths also differ, the checks
  // below can tell from the width 0.02 or 0.03 which seam an entry comes from and which flags it
  // should carry.
  s1->f_recouADroite = false;
  s1->f_traceRecous = false;
  const struct {
    int32_t panneau;
    bool sansDessous;
    std::vector<float> recous;
  } cas[] = {{0, false, {0.02f}}, {1, false, {0.02f, 0.03f}}, {1, true, {0.03f}}, {2, false, {0.03f}}, {3, false, {}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.panneau);
    t_liste_polygone_2d polys;
    t_liste_reels recous;
    t_liste_Boolean droite, deux, trace;
    zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, c.panneau, polys, recous, &droite, &deux, &trace,
                                               c.sansDessous);
    ASSERT_EQ(recous.Count(), int32_t(c.recous.size()));
    for (int32_t k = 0; k < recous.Count(); ++k) {
      EXPECT_FLOAT_EQ(recous.GET_valeur(k), c.recous[size_t(k)]);
      EXPECT_EQ(droite.GET_valeur(k), c.recous[size_t(k)] == 0.02f);
      EXPECT_EQ(trace.GET_valeur(k), c.recous[size_t(k)] == 0.02f);
    }
  }
  // The first point moves out by a tenth of the first segment.
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 0, polys, recous, nullptr, nullptr, nullptr, false);
  // The seam as projected, before any lengthening, gives the reference for the check.
  std::unique_ptr<t_polygone_2d> brut = v.zone->contour()->Projeter_Poly3d_Sur_PlanRef(s0->polygone3d());
  const t_polygone_2d& p = *polys.get_element(0);
  ASSERT_EQ(p.Count(), brut->Count());
  const t_vect2 P0 = brut->get_element(0), P1 = brut->get_element(1);
  // Measured from the second point, the first is pushed to 1.1 times the segment's length: a
  // segment from 0 to 1 starts at -0.1 afterwards. The second point stays exactly where it was, so
  // the direction is kept.
  EXPECT_NEAR(p.get_element(0)[0], P1[0] + 1.1f * (P0[0] - P1[0]), kTol);
  EXPECT_NEAR(p.get_element(0)[1], P1[1] + 1.1f * (P0[1] - P1[1]), kTol);
  EXPECT_EQ(p.get_element(1), P1);
}

TEST(CouturesBords, APatchPlanZoneWithDelimitationOtherThanZeroGivesNone) {
  arbre_zones_fixture::PlanCarre p(2);
  arbre_zones_fixture::DonnerPanneaux(*p.racine, 3);
  for (int32_t k = 0; k < p.racine->f_donneesCoutures.f_coutures->Count(); ++k)
    p.racine->f_donneesCoutures.f_coutures->get_element(k)->f_polygone3d = Poly({{0, 1, 0}, {2, 1, 0}}),
    p.racine->f_donneesCoutures.f_coutures->get_element(k)->f_polygone3d_Ok = true;
  // With three panels, panel 1 has a seam on each side, so type 0 finds two. Types 1 and 2 give
  // none although the same seams are still there.
  for (int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    p.racine->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = type;
    t_liste_polygone_2d polys;
    t_liste_reels recous;
    zone_panneaux::RemplirCouturesBordsPanneau(*p.racine, 1, polys, recous, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(polys.Count(), type == 0 ? 2 : 0);
  }
}

// A zone seam with a fixed straight polyline.
class CoutureDroite : public t_couture {
public:
  // Fills the seam's line directly and marks it as ready, so that it is taken as given. The
  // constructor needs no zone and no intersection with an outline.
  CoutureDroite(t_vect3 a, t_vect3 b, float p_recou) {
    f_polygone3d = Poly({a, b});
    f_polygone3d_Ok = true;
    f_recouvrement = p_recou;
  }
};

TEST(CouturesZonesArbre, PreOrderWalkStoppedByTheExcludedZone) {
  arbre_zones_fixture::PlanCarre p;
  t_arbre_zones& r = *p.racine;
  arbre_zones_fixture::Couper(r);
  arbre_zones_fixture::Couper(*r.f_branche_a);
  arbre_zones_fixture::Couper(*r.f_branche_b);
  // The widths serve as labels: 0.1 for the root, 0.2 for branch a, 0.3 for branch b and 0.4 for
  // the seam below branch a. The order of the widths is then the order of the walk.
  r.f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, 0.1f);
  r.f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 1, 0}, t_vect3{1, 1, 0}, 0.2f);
  r.f_branche_b->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 1, 0}, t_vect3{2, 1, 0}, 0.3f);
  r.f_branche_a->f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 0.5f, 0}, t_vect3{1, 0.5f, 0}, 0.4f);
  zone_identification::MAJIdentificateurs(r);
  auto recous = [&](t_arbre_zones* depart, t_arbre_zones* exclue) {
    t_liste_polygone_2d polys;
    t_liste_reels l;
    zone_panneaux::CollecterCouturesZonesArbre(r, polys, l, nullptr, nullptr, nullptr, *r.contour(), depart, exclue);
    EXPECT_EQ(polys.Count(), l.Count());
    std::vector<float> v;
    for (int32_t k = 0; k < l.Count(); ++k) v.push_back(l.GET_valeur(k));
    return v;
  };
  // A zone comes before its branches, and all of branch a before branch b, which puts 0.4 ahead of
  // 0.3.
  EXPECT_EQ(recous(nullptr, nullptr), (std::vector<float>{0.1f, 0.2f, 0.4f, 0.3f}));
  // Excluding branch a removes its own seam and the one below it, 0.2 and 0.4, but the walk still
  // goes on to branch b.
  EXPECT_EQ(recous(nullptr, r.f_branche_a.get()), (std::vector<float>{0.1f, 0.3f}));
  // A starting zone limits the walk to its subtree: neither the root's seam nor that of branch b
  // appears.
  EXPECT_EQ(recous(r.f_branche_a.get(), nullptr), (std::vector<float>{0.2f, 0.4f}));
}

TEST(CouturesZonesArbre, NearestZoneSeamSearchesBranchesAndKeepsTheStrictlyNearer) {
  arbre_zones_fixture::PlanCarre p;
  t_arbre_zones& r = *p.racine;
  arbre_zones_fixture::Couper(r);
  r.f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, 0.1f);
  r.f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 1, 0}, t_vect3{1, 1, 0}, 0.1f);
  float d = 1e10f;
  // The point is 0.05 from the seam of branch a and 0.5 from that of the root, so the search has
  // to go down into the branch. The reach is 0.1 + 0.01 = 0.11.
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {0.5f, 1.05f, 0}, d), r.f_branche_a->f_couture_fille.get());
  EXPECT_NEAR(d, 0.05f, kTol);
  // The distance is both input and output: a seam is kept only when strictly nearer than the value
  // passed in. Without this reset the 0.05 left by the previous search would rule out a seam at
  // the same distance.
  d = 1e10f;
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {1.05f, 1.5f, 0}, d), r.f_couture_fille.get());
  // Beyond the overlap width plus 0.01 no seam qualifies.
  d = 1e10f;
  // Here the nearest seam is 0.2 away and the other 0.5, both beyond 0.11.
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {0.5f, 1.2f, 0}, d), nullptr);
  EXPECT_EQ(RechercherCoutureZonePlusProche(nullptr, {0, 0, 0}, d), nullptr);
}


// ---- Hem, outline-drawing and edge-extension records

// The flat sail cut into three panels at heights 0.3 and 0.6, with its edges.
struct VoileTroisPanneaux : VoilePlate {
  t_couture* s0;
  t_couture* s1;
  t_liste_polygone_2d bords;
  VoileTroisPanneaux() {
    // The seams must exist before the edges and the panels are asked for. The two overlap widths
    // differ so that a record can be traced back to its seam.
    s0 = AjouterCouture(0.3f, 0.02f);
    s1 = AjouterCouture(0.6f, 0.03f);
    zone_panneaux::ContourProjeteSurPlanRef(*zone, bords);
    // Four different hem widths, so that the width found in a record names the sail edge it was
    // made for.
    zone->f_reglages.f_LeechHemming = 0.04f, zone->f_reglages.f_HeadHemming = 0.02f,
    zone->f_reglages.f_LuffHemming = 0.03f;
    zone->f_reglages.f_FootHemming = 0.05f;
  }
  // Runs the calculation for one panel and copies the records out. The edges are those of the
  // fixture unless a test passes its own, which is how edges too far away, too short or bent are
  // tried.
  std::vector<t_postModifPanneau> Records(int32_t panneau, int32_t type, bool longs,
                                          const t_liste_polygone_2d* p_bords = nullptr) {
    t_liste_postModifPanneau l;
    zone_panneaux::CalculerPostModifsOurletsPanneau(*zone, panneau, p_bords ? *p_bords : bords, l, type, longs);
    std::vector<t_postModifPanneau> v;
    for (int32_t k = 0; k < l.Count(); ++k) v.push_back(l.get_element(k));
    return v;
  }
};

std::vector<std::pair<int32_t, float>> ActionsEtLargeurs(const std::vector<t_postModifPanneau>& r) {
  std::vector<std::pair<int32_t, float>> v;
  for (const t_postModifPanneau& p : r) v.push_back({p.action, p.param1});
  return v;
}

TEST(Ourlets, EachPanelIsHemmedAlongTheSailEdgesItTouches) {
  VoileTroisPanneaux v;
  using V = std::vector<std::pair<int32_t, float>>;
  // Records come in the order of the edges. The lowest panel touches leech, luff and foot, the
  // middle one leech and luff, and the top one leech, head and luff.
  const struct {
    int32_t panneau;
    V attendu;
  } cas[] = {{0, V{{0, 0.04f}, {0, 0.03f}, {0, 0.05f}}},
             {1, V{{0, 0.04f}, {0, 0.03f}}},
             {2, V{{0, 0.04f}, {0, 0.02f}, {0, 0.03f}}}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.panneau);
    const std::vector<t_postModifPanneau> r = v.Records(c.panneau, 0, true);
    EXPECT_EQ(ActionsEtLargeurs(r), c.attendu);
    const t_polygone_2d& Q = zone_contours_panneaux::get_contour_interne(*v.zone, c.panneau);
    for (const t_postModifPanneau& p : r) {
      // The indices point into the panel's inner outline and the points repeat the same places, so
      // the two must agree exactly; pinning later relies on the indices.
      EXPECT_EQ(p.vect2Debut, Q.get_element(p.indiceNoeudDebut));
      EXPECT_EQ(p.vect2Fin, Q.get_element(p.indiceNoeudFin));
      EXPECT_EQ(p.vect2Mid, Q.get_element(p.indiceNoeudMid));
      EXPECT_FLOAT_EQ(p.param2, kSeuilAngleOurlet);
      EXPECT_EQ(p.TypeNoeudDebut, 0);
    }
  }
}

TEST(Ourlets, WidthsMarksMinimumLengthsAndKinds) {
  using V = std::vector<std::pair<int32_t, float>>;
  const struct {
    const char* nom;
    void (*preparer)(VoileTroisPanneaux&);
    int32_t type;
    bool longs;
    V attendu;
  } cas[] = {
      {"mark off gives action 4", [](VoileTroisPanneaux& v) { v.zone->f_reglages.f_MarkFootHemming = false; }, 0, true,
       V{{0, 0.04f}, {0, 0.03f}, {4, 0.05f}}},
      {"width 1e-6 gives nothing", [](VoileTroisPanneaux& v) { v.zone->f_reglages.f_LeechHemming = 1e-6f; }, 0, true,
       V{{0, 0.03f}, {0, 0.05f}}},
      {"short edges are not hemmed",
       [](VoileTroisPanneaux& v) { v.zone->f_reglages.f_HemmingsMinimumPanelEdgeLength = 0.8f; }, 0, true,
       V{{0, 0.05f}}},
      {"absolute minimum length",
       [](VoileTroisPanneaux& v) {
         // With unit 0 the limit is a plain length. The foot is 5 long and passes 4.9, while the
         // leech of this panel is about 0.3 * 12 = 3.6 long and is left out.
         v.zone->f_reglages.f_HemmingsMinimumPanelEdgeLength = 4.9f;
         v.zone->f_reglages.f_HemmingsMinimumPanelEdgeLengthUnit = 0;
       },
       0, true, V{{0, 0.05f}}},
      {"yarn extensions ignore the length",
       [](VoileTroisPanneaux& v) {
         v.zone->f_reglages.f_HemmingsMinimumPanelEdgeLength = 0.8f;
         // Only leech and foot get a value on the plan, so luff and head give no record. The limit
         // of 0.8 set just before, which leaves only the foot among the hems, must have no effect
         // here.
         v.plan->f_YarnsExtLeech = 0.1f, v.plan->f_YarnsExtFoot = 0.2f;
       },
       2, false, V{{2, 0.1f}, {2, 0.2f}}},
      {"outline drawings from the finishing plan",
       [](VoileTroisPanneaux& v) {
         // The drawing sizes are read from the root zone of this other plan, not from the cutting
         // plan's zone. The last case leaves the plan out and must give an empty list.
         v.sail.voile->f_PlanHabillage = std::make_unique<t_plan_de_coupe>(v.sail.voile.get(), 7);
         v.sail.voile->f_PlanHabillage->arbre_zones()->f_reglages.f_LuffEdgeDrawingSize = 0.01f;
       },
       1, true, V{{1, 0.01f}}},
      {"no finishing plan, no drawing", [](VoileTroisPanneaux&) {}, 1, true, V{}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh sail for each case, since the preparation changes its settings and the outlines
    // already computed are cached.
    VoileTroisPanneaux v;
    c.preparer(v);
    EXPECT_EQ(ActionsEtLargeurs(v.Records(0, c.type, c.longs)), c.attendu);
  }
}

TEST(Ourlets, APanelTouchingNoSailEdgeGetsNone) {
  VoileTroisPanneaux v;
  t_liste_polygone_2d loin;
  for (int32_t e = 0; e < 4; ++e) {
    auto p = std::make_unique<t_polygone_2d>();
    // Four upright segments about 100 away from the sail: no panel corner lies near them, so no
    // side can be matched with an edge.
    p->Ajouter({100.0f + float(e), 100}), p->Ajouter({100.0f + float(e), 110});
    loin.Ajouter(std::move(p));
  }
  EXPECT_TRUE(v.Records(0, 0, false, &loin).empty());
  // Edges of one point or none give nothing either.
  t_liste_polygone_2d courts;
  for (int32_t e = 0; e < 4; ++e) {
    auto p = std::make_unique<t_polygone_2d>();
    // Odd edges get one point, placed exactly on a panel corner, and even edges stay empty. The
    // single point shows that being near a corner is not enough without a segment to follow.
    if (e % 2) p->Ajouter(zone_contours_panneaux::get_coins_interne_avec_recou(*v.zone, 0).get_element(0));
    courts.Ajouter(std::move(p));
  }
  EXPECT_TRUE(v.Records(0, 0, false, &courts).empty());
}

TEST(Ourlets, ASideBentFromTheEdgeIsNotHemmed) {
  VoileTroisPanneaux v;
  // The foot edge replaced by a polyline through the panel's two foot corners with a
  // kink that turns its first segment 45 degrees away from the side.
  const t_polygone_2d& C2 = zone_contours_panneaux::get_coins_interne_avec_recou(*v.zone, 0);
  const t_polygone_2d& pied = *v.bords.get_element(3);
  // The corners nearest the two ends of the real foot, so that the replacement edges start and end
  // exactly on the panel and only their direction can make the difference.
  const int32_t a = C2.Rechercher_indice_point_le_plus_proche(pied.premier(), false);
  const int32_t b = C2.Rechercher_indice_point_le_plus_proche(pied.dernier(), false);
  const t_vect2 A = C2.get_element(a), B = C2.get_element(b);
  const t_vect2 milieu{(A[0] + B[0]) / 2, (A[1] + B[1]) / 2};
  const float demi = Dist(A, B) / 2;
  t_liste_polygone_2d bords;
  for (int32_t e = 0; e < 4; ++e) {
    auto p = std::make_unique<t_polygone_2d>();
    // The middle point is lowered by half the foot's length: the first segment goes as far down as
    // across, a slope of 45 degrees. The other three edges stay empty.
    if (e == 3) p->Ajouter(A), p->Ajouter({milieu[0], milieu[1] - demi}), p->Ajouter(B);
    bords.Ajouter(std::move(p));
  }
  // With these widths at 0 only the foot can give a record, so the empty list and the single
  // record below speak of the foot alone.
  v.zone->f_reglages.f_LeechHemming = v.zone->f_reglages.f_LuffHemming = v.zone->f_reglages.f_HeadHemming = 0;
  EXPECT_TRUE(v.Records(0, 0, false, &bords).empty());
  // The straight foot through the same corners is hemmed.
  auto droit = std::make_unique<t_polygone_2d>();
  droit->Ajouter(A), droit->Ajouter(B);
  bords.set_element(3, std::move(droit));
  EXPECT_EQ(v.Records(0, 0, false, &bords).size(), 1u);
}

TEST(Ourlets, YarnExtensionsOverSeamOverlaps) {
  VoileTroisPanneaux v;
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 1, polys, recous, nullptr, nullptr, nullptr, false);
  t_liste_postModifPanneau l;
  // Type 3 takes its size from the plan's value for seams, which is still unset at this first
  // call. The same list is passed again once the value is given, so the count of 2 is made by the
  // second call alone.
  zone_panneaux::AppliquerPostModifPanneaux(*v.zone, 1, polys, recous, l, 3);
  EXPECT_EQ(l.Count(), 0) << "no extension without the plan's seam value";
  v.plan->f_YarnsExtSeams = 0.05f;
  zone_panneaux::AppliquerPostModifPanneaux(*v.zone, 1, polys, recous, l, 3);
  ASSERT_EQ(l.Count(), 2);
  const t_polygone_2d& Q = zone_contours_panneaux::get_contour_interne(*v.zone, 1);
  for (int32_t k = 0; k < 2; ++k) {
    const t_postModifPanneau r = l.get_element(k);
    EXPECT_EQ(r.action, 3);
    EXPECT_FLOAT_EQ(r.param1, 0.05f);
    // The ends must lie on the panel's outline itself, although the seam polylines were lengthened
    // past it when they were collected.
    EXPECT_LT(Q.distanceSegmentLePlusProche(r.vect2Debut), kTol);
    EXPECT_LT(Q.distanceSegmentLePlusProche(r.vect2Fin), kTol);
  }
  // A seam without overlap width gives none.
  recous.SET_valeur(0, 0), recous.SET_valeur(1, 0);
  t_liste_postModifPanneau vide;
  zone_panneaux::AppliquerPostModifPanneaux(*v.zone, 1, polys, recous, vide, 3);
  EXPECT_EQ(vide.Count(), 0);
}

// ---- Overlap records

std::vector<t_recouvrement> Recouvrements(VoileTroisPanneaux& v, int32_t panneau, const t_liste_polygone_2d& polys,
                                          const t_liste_reels& recous, const t_liste_Boolean* droite,
                                          const t_liste_Boolean* deux, const t_liste_Boolean* trace) {
  t_liste_recouvrement l;
  // Collects the records of one panel into a vector so that whole results can be compared. Any of
  // the three flag lists may be null, in which case the calculation uses its own defaults.
  zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, panneau, polys, recous, droite, deux, trace, l, -1, true);
  std::vector<t_recouvrement> r;
  for (int32_t k = 0; k < l.Count(); ++k) r.push_back(l.get_recouvrement(k));
  return r;
}

TEST(Recouvrements, OnlyTheSeamsWhoseOverlapFacesThePanel) {
  VoileTroisPanneaux v;
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  t_liste_Boolean droite, deux, trace;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 1, polys, recous, &droite, &deux, &trace, false);
  ASSERT_EQ(polys.Count(), 2);
  // Both seams run the same way: the panel lies right of one of them only.
  const std::vector<t_recouvrement> un = Recouvrements(v, 1, polys, recous, &droite, &deux, &trace);
  ASSERT_EQ(un.size(), 1u);
  const std::vector<t_recouvrement> defaut = Recouvrements(v, 1, polys, recous, nullptr, nullptr, nullptr);
  // Missing lists give the same record as the flags read from these seams.
  EXPECT_EQ(defaut, un);
  // With the both-sides flag on, the side on which the panel lies no longer matters and the two
  // seams give a record.
  deux.SET_valeur(0, true), deux.SET_valeur(1, true);
  const std::vector<t_recouvrement> lesDeux = Recouvrements(v, 1, polys, recous, &droite, &deux, &trace);
  ASSERT_EQ(lesDeux.size(), 2u);
  const t_polygone_2d& Q = zone_contours_panneaux::get_contour_interne(*v.zone, 1);
  for (const t_recouvrement& r : lesDeux) {
    EXPECT_TRUE(r.PourRecouCouturesZone);
    EXPECT_EQ(r.Vect2Milieu, Q.get_element(r.indiceMilieu));
    EXPECT_LT(Q.distanceSegmentLePlusProche(r.Vect2Debut), kTol);
    EXPECT_LT(Q.distanceSegmentLePlusProche(r.Vect2Fin), kTol);
    EXPECT_TRUE(r.Valeur == 0.02f || r.Valeur == 0.03f);
  }
  // Flipping the side flag of both gives the other seam.
  droite.SET_valeur(0, false), droite.SET_valeur(1, false);
  // The flag for both sides has to go off again, otherwise it would hide the effect of the flipped
  // side flag.
  deux.SET_valeur(0, false), deux.SET_valeur(1, false);
  const std::vector<t_recouvrement> autre = Recouvrements(v, 1, polys, recous, &droite, &deux, &trace);
  ASSERT_EQ(autre.size(), 1u);
  EXPECT_NE(autre[0].Valeur, un[0].Valeur);
  // Overlaps not drawn give nothing, even with both sides.
  deux.SET_valeur(0, true), deux.SET_valeur(1, true);
  // The drawing flag has the last word: it is tried with both sides on, the setting that gave two
  // records above.
  trace.SET_valeur(0, false), trace.SET_valeur(1, false);
  EXPECT_TRUE(Recouvrements(v, 1, polys, recous, &droite, &deux, &trace).empty());
  // Internal-patch outlines are not built: nothing.
  t_liste_recouvrement l;
  zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, 0, polys, recous, nullptr, nullptr, nullptr, l, 0, false);
  EXPECT_EQ(l.Count(), 0);
}

TEST(Recouvrements, AShortSeamStretchTakesItsStartAsMiddle) {
  VoileTroisPanneaux v;
  t_liste_polygone_2d brut;
  t_liste_reels recous;
  t_liste_Boolean deux;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 1, brut, recous, nullptr, &deux, nullptr, false);
  deux.SET_valeur(0, true), deux.SET_valeur(1, true);
  const struct {
    int32_t points;
    float recou;
    bool milieuAuDebut;
  } cas[] = {{2, 0.02f, true}, {4, 0.02f, false}, {4, 5.0f, true}, {11, 5.0f, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.points);
    SCOPED_TRACE(c.recou);
    t_liste_polygone_2d polys;
    t_liste_reels r;
    for (int32_t s = 0; s < 2; ++s) {
      const t_polygone_2d& b = *brut.get_element(s);
      auto p = std::make_unique<t_polygone_2d>();
      for (int32_t k = 0; k < c.points; ++k) {
        // Redraws the seam as a straight line of evenly spaced points with both ends included:
        // with 4 points t takes the values 0, 1/3, 2/3 and 1.
        const float t = float(k) / float(c.points - 1);
        p->Ajouter({b.premier()[0] + t * (b.dernier()[0] - b.premier()[0]),
                    b.premier()[1] + t * (b.dernier()[1] - b.premier()[1])});
      }
      polys.Ajouter(std::move(p));
      r.Ajouter(c.recou);
    }
    const std::vector<t_recouvrement> rec = Recouvrements(v, 1, polys, r, nullptr, &deux, nullptr);
    ASSERT_EQ(rec.size(), 2u);
    for (const t_recouvrement& x : rec) {
      EXPECT_EQ(x.indiceMilieu == x.indiceDebut && x.Vect2Milieu == x.Vect2Debut, c.milieuAuDebut);
    }
  }
}

// ---- Pinning on the mesh

TEST(NoeudCandidat, SeamNodesFirstAnExtremityWinsOnlyWhenStrictlyNearer) {
  t_3dAdevelopper m;
  m.Ajouter_Noeud_coutures({0, 0, 0});
  m.Ajouter_Noeud_coutures({1, 0, 0});
  m.Ajouter_Noeud_extremites({1, 0, 0});
  m.Ajouter_Noeud_extremites({2, 0, 0});
  t_liste_indice c, e, vide;
  c.ajouter(0), c.ajouter(1), e.ajouter(0), e.ajouter(1);
  const struct {
    // At x = 1 a seam node and an extremity lie at distance 0 and the seam node is kept. At 1.9
    // the extremity at 2 is 0.1 away against 0.9 for the seam node, so kind 1 wins.
    t_vect3 point;
    int32_t indice, type;
  } cas[] = {{{0.1f, 0, 0}, 0, 0}, {{1, 0, 0}, 1, 0}, {{1.9f, 0, 0}, 1, 1}};
  for (const auto& k : cas) {
    int32_t indice = -1, type = -1;
    t_vect3 X{};
    RechercherNoeudCandidatPlusProche(k.point, m, c, e, indice, type, X);
    EXPECT_EQ(indice, k.indice);
    EXPECT_EQ(type, k.type);
  }
  int32_t indice = -1, type = -1;
  // The values set beforehand must survive: without candidates neither the index, the kind nor the
  // position is written. Callers can therefore recognise a failed search by the -1 they put there.
  t_vect3 X{7, 7, 7};
  RechercherNoeudCandidatPlusProche({0, 0, 0}, m, vide, vide, indice, type, X);
  EXPECT_EQ(indice, -1);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(X, (t_vect3{7, 7, 7}));
}

// Panels 0 and 1 meshed in turn; panel 1's own nodes start at pC, pE.
struct DeuxPanneauxMailles : VoileTroisPanneaux {
  t_3dAdevelopper m;
  int32_t pC0 = 0, pE0 = 0, pC = 0, pE = 0;
  DeuxPanneauxMailles() {
    // The order matters: panel 1's nodes follow panel 0's in the same mesh, so pC and pE are where
    // panel 0's nodes end.
    EXPECT_TRUE(Mailler(0, m, pC0, pE0));
    EXPECT_TRUE(Mailler(1, m, pC, pE));
  }
  // Kind 0 indexes the seam nodes and any other value the extremities. The kind must be known to
  // be 0 or more first, since an unpinned record holds -1.
  t_vect3 Position(int32_t indice, int32_t type) const {
    return type == 0 ? m.f_Noeuds_coutures.get_element(indice) : m.f_noeuds_extremites.get_element(indice);
  }
};

float DistanceAuContour(const t_polygone_3d& O, const t_vect3& X) { return O.calculerDistanceMinPtPoly(X, false); }

TEST(Epinglage, PostModificationsTakeThePanelsNodesOnTheOutlineStretch) {
  DeuxPanneauxMailles d;
  // Makes sure that panel 0 has put nodes in the mesh. Otherwise the later checks that the chosen
  // nodes start at pC would hold for any node.
  ASSERT_GT(d.pC, 0);
  t_liste_postModifPanneau l;
  zone_panneaux::CalculerPostModifsOurletsPanneau(*d.zone, 1, d.bords, l, 0, false);
  ASSERT_EQ(l.Count(), 2);
  // The mesh has no list yet and the records are for panel 1, so lists 0 and 1 are created and
  // list 0 stays empty.
  zone_panneaux::AjouterPostModifsPanneauMaillage(*d.zone, d.m, 1, l, d.pC, d.pE, false, true);
  ASSERT_EQ(d.m.f_liste_liste_PostModifPanneau.Count(), 2) << "list 1 grows the lists as needed";
  EXPECT_EQ(d.m.f_liste_liste_PostModifPanneau.get_element(0)->Count(), 0);
  const t_liste_postModifPanneau& r = *d.m.f_liste_liste_PostModifPanneau.get_element(1);
  ASSERT_EQ(r.Count(), 2);
  const t_polygone_3d& O = zone_contours_panneaux::get_contour_interne3D(*d.zone, 1);
  for (int32_t k = 0; k < 2; ++k) {
    const t_postModifPanneau p = r.get_element(k);
    // Once pinned, a record is located by node index and kind; its plane points are overwritten
    // with -999 so that they cannot be taken for current positions.
    EXPECT_EQ(p.vect2Debut, (t_vect2{-999, -999}));
    EXPECT_EQ(p.vect2Mid, (t_vect2{-999, -999}));
    EXPECT_EQ(p.vect2Fin, (t_vect2{-999, -999}));
    EXPECT_EQ(p.action, 0);
    for (auto [indice, type] : {std::pair{p.indiceNoeudDebut, p.TypeNoeudDebut}, std::pair{p.indiceNoeudMid, p.TypeNoeudMid},
                                std::pair{p.indiceNoeudFin, p.TypeNoeudFin}}) {
      ASSERT_GE(type, 0);
      // Panels 0 and 1 meet along a seam where nodes of both lie close together. Only those from
      // the starts given may be chosen, or the record would hold on to the neighbour.
      EXPECT_GE(indice, type == 0 ? d.pC : d.pE);
      EXPECT_LT(DistanceAuContour(O, d.Position(indice, type)), 0.001f);
    }
    // The original record still holds the outline index, which gives the place wanted for the
    // start; the node chosen may lie up to 0.05 from it.
    const t_vect3 S = O.get_element(l.get_element(k).indiceNoeudDebut);
    EXPECT_LT(std::sqrt(DistCarree3(d.Position(p.indiceNoeudDebut, p.TypeNoeudDebut), S)), 0.05f);
  }
  // Appending to the same list, then a new list.
  zone_panneaux::AjouterPostModifsPanneauMaillage(*d.zone, d.m, 1, l, d.pC, d.pE, false, false);
  EXPECT_EQ(d.m.f_liste_liste_PostModifPanneau.get_element(1)->Count(), 4);
  // The first flag opens a list at the end whatever the panel number, here list 2. With it off,
  // the earlier call put two more records in list 1.
  zone_panneaux::AjouterPostModifsPanneauMaillage(*d.zone, d.m, 1, l, d.pC, d.pE, true, false);
  ASSERT_EQ(d.m.f_liste_liste_PostModifPanneau.Count(), 3);
  EXPECT_EQ(d.m.f_liste_liste_PostModifPanneau.get_element(2)->Count(), 2);
}

TEST(Epinglage, WithoutCandidatesTheIndicesStayMinusOne) {
  DeuxPanneauxMailles d;
  t_liste_postModifPanneau l;
  zone_panneaux::CalculerPostModifsOurletsPanneau(*d.zone, 1, d.bords, l, 0, false);
  // Starts just past the last nodes leave nothing to choose from, while the mesh itself is not
  // empty.
  const int32_t auDela = d.m.f_Noeuds_coutures.Count(), auDelaE = d.m.f_noeuds_extremites.Count();
  zone_panneaux::AjouterPostModifsPanneauMaillage(*d.zone, d.m, 1, l, auDela, auDelaE, true, false);
  const t_liste_postModifPanneau& r = *d.m.f_liste_liste_PostModifPanneau.get_element(0);
  ASSERT_EQ(r.Count(), l.Count());
  for (int32_t k = 0; k < r.Count(); ++k) {
    const t_postModifPanneau p = r.get_element(k);
    EXPECT_EQ(p.indiceNoeudDebut, -1); EXPECT_EQ(p.TypeNoeudDebut, -1);
    EXPECT_EQ(p.indiceNoeudMid, -1); EXPECT_EQ(p.TypeNoeudMid, -1);
    EXPECT_EQ(p.indiceNoeudFin, -1); EXPECT_EQ(p.TypeNoeudFin, -1);
  }
  t_liste_recouvrement rec;
  t_recouvrement x;
  x.indiceDebut = 0, x.indiceMilieu = 1, x.indiceFin = 2, x.Valeur = 0.02f;
  rec.ajouter(x);
  // The records are still written to the list, with -1 for index and kind and with the plane
  // points overwritten as for pinned ones, so the number of records does not depend on finding
  // nodes.
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(*d.zone, d.m, 1, rec, auDela, auDelaE, false, -1, -1);
  const t_recouvrement y = d.m.f_liste_liste_recouvrement.get_liste(1)->get_recouvrement(0);
  EXPECT_EQ(y.indiceDebut, -1); EXPECT_EQ(y.indiceMilieu, -1); EXPECT_EQ(y.indiceFin, -1);
  EXPECT_EQ(y.TypeNoeudDebut, -1); EXPECT_EQ(y.TypeNoeudMilieu, -1); EXPECT_EQ(y.TypeNoeudFin, -1);
  EXPECT_EQ(y.Vect2Milieu, (t_vect2{-999, -999}));
}

TEST(Epinglage, OverlapsTakeNodesWithinTwiceTheirWidth) {
  DeuxPanneauxMailles d;
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  t_liste_Boolean deux;
  zone_panneaux::RemplirCouturesBordsPanneau(*d.zone, 1, polys, recous, nullptr, &deux, nullptr, false);
  // Both sides are allowed so that the two seams of panel 1 give a record each, whichever side of
  // them the panel lies on.
  deux.SET_valeur(0, true), deux.SET_valeur(1, true);
  t_liste_recouvrement l;
  zone_panneaux::CalculerRecouvrementsPanneau(*d.zone, 1, polys, recous, nullptr, &deux, nullptr, l, -1, false);
  ASSERT_EQ(l.Count(), 2);
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(*d.zone, d.m, 1, l, d.pC, d.pE, false, -1, -1);
  const t_liste_recouvrement& r = *d.m.f_liste_liste_recouvrement.get_liste(1);
  ASSERT_EQ(r.Count(), 2);
  const t_polygone_3d& O = zone_contours_panneaux::get_contour_interne3D(*d.zone, 1);
  for (int32_t k = 0; k < 2; ++k) {
    const t_recouvrement x = r.get_recouvrement(k);
    EXPECT_EQ(x.Vect2Debut, (t_vect2{-999, -999}));
    EXPECT_FLOAT_EQ(x.Valeur, l.get_recouvrement(k).Valeur);
    for (auto [indice, type] : {std::pair{x.indiceDebut, x.TypeNoeudDebut}, std::pair{x.indiceMilieu, x.TypeNoeudMilieu},
                                std::pair{x.indiceFin, x.TypeNoeudFin}}) {
      ASSERT_GE(type, 0);
      EXPECT_GE(indice, type == 0 ? d.pC : d.pE);
      // The reach follows the record's own width: 0.04 for the seam of 0.02 and 0.06 for that of
      // 0.03.
      EXPECT_LT(DistanceAuContour(O, d.Position(indice, type)), 2 * x.Valeur + kTol);
    }
  }
  // The list is emptied before each pinning.
  zone_panneaux::AjouterRecouvrementsPanneauMaillage(*d.zone, d.m, 1, l, d.pC, d.pE, false, -1, -1);
  // Two and not four: the list is refilled, whereas post-modifications pinned with both flags off
  // are added to the ones already there.
  EXPECT_EQ(d.m.f_liste_liste_recouvrement.get_liste(1)->Count(), 2);
}

TEST(Epinglage, AMiddleFarFromTheWantedMiddleIsReplacedByTheStartNode) {
  VoileTroisPanneaux v;
  t_3dAdevelopper m;
  int32_t pC = 0, pE = 0;
  ASSERT_TRUE(v.Mailler(0, m, pC, pE));
  const int32_t n = zone_contours_panneaux::get_contour_interne3D(*v.zone, 0).Count();
  // With at least 6 points n / 2 is 3 or more, so that the wanted middle lies outside the stretch
  // 0 .. 2.
  ASSERT_GE(n, 6);
  // The wanted middle lies across the panel from the stretch 0 .. 2: any node on the
  // stretch is too far from it. With the middle on the stretch, a node of its own.
  for (int32_t milieu : {n / 2, 1}) {
    SCOPED_TRACE(milieu);
    t_liste_recouvrement l;
    t_recouvrement x;
    x.indiceDebut = 0, x.indiceMilieu = milieu, x.indiceFin = 2, x.Valeur = 0.02f;
    l.ajouter(x);
    // A new list is opened on every pass, so the result is read from the last list of the mesh.
    // The same three indices are then tried as a post-modification, which must behave alike.
    zone_panneaux::AjouterRecouvrementsPanneauMaillage(*v.zone, m, 0, l, pC, pE, true, -1, -1);
    const t_recouvrement y = m.f_liste_liste_recouvrement.get_liste(m.f_liste_liste_recouvrement.Count() - 1)
                                 ->get_recouvrement(0);
    t_liste_postModifPanneau lp;
    t_postModifPanneau z;
    z.indiceNoeudDebut = 0, z.indiceNoeudMid = milieu, z.indiceNoeudFin = 2;
    lp.ajouter(z);
    zone_panneaux::AjouterPostModifsPanneauMaillage(*v.zone, m, 0, lp, pC, pE, true, false);
    const t_postModifPanneau w = m.f_liste_liste_PostModifPanneau.get_element(
        m.f_liste_liste_PostModifPanneau.Count() - 1)->get_element(0);
    ASSERT_GE(y.TypeNoeudDebut, 0);
    ASSERT_GE(w.TypeNoeudDebut, 0);
    const bool auDebut = milieu != 1;
    // Index and kind must both match the start, because the same index in the other node list is a
    // different node. For the middle at 1 the two must differ.
    EXPECT_EQ(y.indiceMilieu == y.indiceDebut && y.TypeNoeudMilieu == y.TypeNoeudDebut, auDebut);
    EXPECT_EQ(w.indiceNoeudMid == w.indiceNoeudDebut && w.TypeNoeudMid == w.TypeNoeudDebut, auDebut);
  }
}

// ---- Seam end nodes of a panel

TEST(InfosCouturesSimples, InterleavedSeamLinesGiveFixedNodes) {
  t_3dAdevelopper m;
  RenseignerInfosCoutures(m, 7);
  ASSERT_EQ(m.f_info_coutures.Count(), 1);
  t_info_coutures attendu;
  // Nodes alternate between the two lines, so from 7 on the first line has 7, 9, 11 and the second
  // 8, 10, 12, in the order start, middle, end. Nothing is looked up in the mesh, which is empty
  // here.
  attendu.indiceNoeudDebutCouture1 = 7, attendu.indiceNoeudFinCouture1 = 11, attendu.indiceNoeudMidCouture1 = 9;
  attendu.indiceNoeudDebutCouture2 = 8, attendu.indiceNoeudFinCouture2 = 12, attendu.indiceNoeudMidCouture2 = 10;
  attendu.RecouADroiteCouture1 = attendu.RecouADroiteCouture2 = true;
  EXPECT_EQ(m.f_info_coutures.get_element(0), attendu);
}

TEST(InfosCouturesSimples, ASingleSeamCopiesItsNodesToSide2) {
  t_3dAdevelopper m;
  for (int32_t k = 0; k < 5; ++k) m.Ajouter_Noeud_coutures({float(k), 0, 0});
  m.Ajouter_Noeud_extremites({-1, 0, 0});
  // A sixth seam node, 5 away from the line, which must not be chosen although it shares its x
  // with the start.
  m.Ajouter_Noeud_coutures({0, 5, 0});
  t_PanelTakeUpParams t;
  t.f_takeUpValueStartPt = 1, t.f_takeUpDistanceStartPt = 2, t.f_takeUpValueEndPt = 3, t.f_takeUpDistanceEndPt = 4;
  // The middle point is at 2.1 and not on a node, so the nearest one has to be searched for; node
  // 2 is 0.1 away.
  auto poly = Poly({{0, 0, 0}, {1, 0, 0}, {2.1f, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  InfosCoutureSeule(m, 0, 0, 0.1f, *poly, &t);
  const t_info_coutures r = m.f_info_coutures.get_element(0);
  EXPECT_EQ(r.indiceNoeudDebutCouture1, 0); EXPECT_EQ(r.indiceNoeudFinCouture1, 4);
  EXPECT_EQ(r.indiceNoeudMidCouture1, 2) << "the point at round(5 / 2) = 2";
  EXPECT_EQ(r.indiceNoeudDebutCouture2, 0); EXPECT_EQ(r.indiceNoeudFinCouture2, 4);
  EXPECT_EQ(r.indiceNoeudMidCouture2, 2);
  EXPECT_TRUE(r.Couture1IsCouture);
  EXPECT_FALSE(r.Couture2IsCouture);
  EXPECT_FLOAT_EQ(r.RecouCouture1, 0.1f);
  EXPECT_EQ(r.TakeUpDistanceCouture1EndPt, 4);
  // Side 2 gets the nodes but not the take-up values, which stay with the seam on side 1.
  EXPECT_EQ(r.TakeUpValueCouture2StartPt, 0);
  // Without any node within reach the nodes keep index 0, kind 0.
  InfosCoutureSeule(m, 100, 100, 0.1f, *poly, nullptr);
  const t_info_coutures s = m.f_info_coutures.get_element(1);
  EXPECT_EQ(s.indiceNoeudFinCouture1, 0); EXPECT_EQ(s.TypeNoeudFinCouture1, 0);
  EXPECT_EQ(s.TakeUpValueCouture1StartPt, 0);
}

TEST(InfosCouturesSimples, CandidatesNearAPolyline) {
  t_3dAdevelopper m;
  for (float y : {0.0f, 0.15f, 0.25f}) m.Ajouter_Noeud_coutures({1, y, 0});
  m.Ajouter_Noeud_extremites({0, 0.05f, 0});
  m.Ajouter_Noeud_extremites({5, 0, 0});
  auto poly = Poly({{0, 0, 0}, {2, 0, 0}});
  t_liste_indice c, e;
  // The reach is twice the width, 0.2: the node at 0.15 is taken and the one at 0.25 is not. The
  // second extremity lies 3 past the line's end and is left out.
  RechercherNoeudsPresPolyligne(m, c, e, 0.1f, *poly, 0, 0);
  EXPECT_EQ(c.Items(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(e.Items(), (std::vector<int32_t>{0}));
  // Without a width: a fiftieth of the length (0.04).
  t_liste_indice c2, e2;
  // The line is 2 long, so the reach is 2 / 50 = 0.04. The seam nodes are searched from index 1,
  // which skips the node lying on the line, and the extremity at 0.05 is just too far.
  RechercherNoeudsPresPolyligne(m, c2, e2, 0, *poly, 1, 0);
  EXPECT_TRUE(c2.Items().empty());
  EXPECT_TRUE(e2.Items().empty());
}

TEST(PlusLongCote, TheLongestStraightSideOnTheLongWayRound) {
  // A 4 x 1 rectangle with extra points along its long sides.
  t_polygone_2d r;
  for (const t_vect2& p : std::vector<t_vect2>{{0, 0}, {2, 0}, {4, 0}, {4, 1}, {2, 1.01f}, {0, 1}, {0, 0}}) r.Ajouter(p);
  t_vect2 d, f;
  // From (0, 0) to (4, 0): the long way round is over the top, whose straight side wins.
  ASSERT_TRUE(RechercherPlusLongCoteEntrePoints(r, {0, 0}, {4, 0}, d, f));
  EXPECT_LT(Dist(d, {0, 1}), kTol);
  EXPECT_LT(Dist(f, {4, 1}), kTol);
  // Both points are nearest to the same corner (0, 0), so there is no stretch between them to
  // search.
  EXPECT_FALSE(RechercherPlusLongCoteEntrePoints(r, {0, 0}, {0.1f, 0}, d, f));
  t_polygone_2d vide;
  EXPECT_FALSE(RechercherPlusLongCoteEntrePoints(vide, {0, 0}, {1, 0}, d, f));
}

struct TroisPanneauxMailles : VoileTroisPanneaux {
  t_3dAdevelopper m;
  std::array<int32_t, 3> pC{}, pE{};
  TroisPanneauxMailles() {
    // Meshed from the bottom up into one mesh, noting where each panel's nodes start; Infos passes
    // these starts back so that a search begins at the right panel.
    for (int32_t p = 0; p < 3; ++p) EXPECT_TRUE(Mailler(p, m, pC[size_t(p)], pE[size_t(p)]));
  }
  t_info_coutures Infos(int32_t p, const t_polygone_3d* cote1 = nullptr, const t_polygone_3d* cote2 = nullptr) {
    // Each call adds one record at the end of the mesh's list, so the last one is the answer to
    // this call, however often a panel is asked for.
    zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*zone, m, p, pC[size_t(p)], pE[size_t(p)], cote1, cote2);
    return m.f_info_coutures.get_element(m.f_info_coutures.Count() - 1);
  }
  t_vect3 Position(int32_t indice, int32_t type) const {
    return type == 0 ? m.f_Noeuds_coutures.get_element(indice) : m.f_noeuds_extremites.get_element(indice);
  }
};

TEST(InfosCouturesPanneau, SidesFromSeamsTakeTheirEndsOverlapsAndTakeUp) {
  TroisPanneauxMailles t;
  t.s1->f_doubleRecou = true;
  // Unit 1 is relative and unit 0 a plain length. Length 1 becomes twice the seam's developed
  // length, width 0.5 becomes 0.5 * 0.03 = 0.015, and 0.3 in unit 0 stays 0.3. Unit 7 is unknown
  // and gives 0.
  t.s1->f_doubleRecouLongueur = 1, t.s1->f_doubleRecouLongueurUnit = 1;
  t.s1->f_doubleRecouLargeur = 0.5f, t.s1->f_doubleRecouLargeurUnit = 1;
  t.s1->f_doubleRecou2 = true;
  t.s1->f_doubleRecou2Longueur = 0.3f, t.s1->f_doubleRecou2LongueurUnit = 0;
  t.s1->f_doubleRecou2Largeur = 0.2f, t.s1->f_doubleRecou2LargeurUnit = 7;
  t.s1->f_recouADroite = false;
  t.s1->f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  t.s1->f_PanelTakeUpParams->f_takeUpValueStartPt = 1, t.s1->f_PanelTakeUpParams->f_takeUpDistanceEndPt = 4;
  // For panel 1, side 1 is the seam below, s0, and side 2 the seam above, s1. The settings made on
  // s1 must therefore show on side 2 only.
  const t_info_coutures r = t.Infos(1);
  EXPECT_TRUE(r.Couture1IsCouture);
  EXPECT_TRUE(r.Couture2IsCouture);
  EXPECT_FLOAT_EQ(r.RecouCouture1, 0.02f);
  EXPECT_FLOAT_EQ(r.RecouCouture2, 0.03f);
  EXPECT_TRUE(r.RecouADroiteCouture1);
  EXPECT_FALSE(r.RecouADroiteCouture2);
  // The double overlaps reach side 2 only, converted by unit.
  EXPECT_FALSE(r.DoubleRecouCouture1);
  EXPECT_EQ(r.DoubleRecouCouture1Longueur, 0);
  EXPECT_TRUE(r.DoubleRecouCouture2);
  EXPECT_NEAR(r.DoubleRecouCouture2Longueur, 2 * t.s1->polygone3d().longueur_dev(), kTol);
  EXPECT_FLOAT_EQ(r.DoubleRecouCouture2Largeur, 0.015f);
  EXPECT_TRUE(r.DoubleRecou2Couture2);
  EXPECT_FLOAT_EQ(r.DoubleRecou2Couture2Longueur, 0.3f);
  EXPECT_EQ(r.DoubleRecou2Couture2Largeur, 0) << "unknown unit";
  // Take-up from seam 1, four zeros from seam 0.
  EXPECT_EQ(r.TakeUpValueCouture2StartPt, 1);
  EXPECT_EQ(r.TakeUpDistanceCouture2EndPt, 4);
  EXPECT_EQ(r.TakeUpValueCouture1StartPt, 0);
  EXPECT_EQ(r.TakeUpDistanceCouture1EndPt, 0);
  // Nodes of the panel at the seams' ends and middle.
  const t_polygone_3d& s0 = t.s0->polygone3d();
  for (auto [indice, type, cible] :
       {std::tuple{r.indiceNoeudDebutCouture1, r.TypeNoeudDebutCouture1, s0.premier()},
        std::tuple{r.indiceNoeudFinCouture1, r.TypeNoeudFinCouture1, s0.dernier()},
        std::tuple{r.indiceNoeudMidCouture1, r.TypeNoeudMidCouture1,
                   s0.get_element(int32_t(std::nearbyint((s0.Count() - 1) / 2.0)))}}) {
    // The middle is looked for at the seam's point of index (Count - 1) / 2, rounded. The nodes
    // must be the panel's own, not those of the panels meshed before and after it.
    EXPECT_GE(indice, type == 0 ? t.pC[1] : t.pE[1]);
    EXPECT_LT(std::sqrt(DistCarree3(t.Position(indice, type), cible)), 0.2f);
  }
  // The panel above takes seam 1 as side 1, without its double overlaps.
  const t_info_coutures h = t.Infos(2);
  EXPECT_TRUE(h.Couture1IsCouture);
  EXPECT_FALSE(h.DoubleRecouCouture1);
  EXPECT_FALSE(h.DoubleRecou2Couture1);
  // The take-up follows the seam to whichever side it bounds, unlike the double overlaps, which
  // are given only where the seam is side 2.
  EXPECT_EQ(h.TakeUpValueCouture1StartPt, 1);
}

TEST(InfosCouturesPanneau, OpenSidesRunBetweenSailCornersOrAGivenPolyline) {
  TroisPanneauxMailles t;
  const t_triangle T = t.sail.skeleton->GetTriangle();
  const struct {
    int32_t panneau;
    bool cote2;
    t_vect3 debut, fin;
  } cas[] = {{2, true, T.corne, T.drisse}, {0, false, T.ecoute, T.amure}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.panneau);
    const t_info_coutures r = t.Infos(c.panneau);
    const int32_t iD = c.cote2 ? r.indiceNoeudDebutCouture2 : r.indiceNoeudDebutCouture1;
    const int32_t tD = c.cote2 ? r.TypeNoeudDebutCouture2 : r.TypeNoeudDebutCouture1;
    const int32_t iF = c.cote2 ? r.indiceNoeudFinCouture2 : r.indiceNoeudFinCouture1;
    const int32_t tF = c.cote2 ? r.TypeNoeudFinCouture2 : r.TypeNoeudFinCouture1;
    EXPECT_FALSE(c.cote2 ? r.Couture2IsCouture : r.Couture1IsCouture);
    // An open side is not a seam but still carries the overlap flag set to true, the value it has
    // before any seam is found.
    EXPECT_TRUE(c.cote2 ? r.RecouADroiteCouture2 : r.RecouADroiteCouture1);
    EXPECT_LT(DistCarree3(t.Position(iD, tD), c.debut), 0.001f);
    EXPECT_LT(DistCarree3(t.Position(iF, tF), c.fin), 0.001f);
  }
  // A polyline given for the open side gives the nodes at its ends.
  auto inverse = Poly({T.drisse, T.corne});
  const t_info_coutures r = t.Infos(2, nullptr, inverse.get());
  EXPECT_LT(DistCarree3(t.Position(r.indiceNoeudDebutCouture2, r.TypeNoeudDebutCouture2), T.drisse), 0.001f);
  EXPECT_LT(DistCarree3(t.Position(r.indiceNoeudFinCouture2, r.TypeNoeudFinCouture2), T.corne), 0.001f);
}

TEST(InfosCouturesPanneau, AZoneSeamWithTakeUpOnAnOpenSideLendsItsValuesTurnedRound) {
  TroisPanneauxMailles t;
  // A zone seam along the head of the sail, running head to peak, against the open side.
  const t_triangle T = t.sail.skeleton->GetTriangle();
  t_arbre_zones* racine = t.plan->arbre_zones();
  // Runs from drisse to corne, while the open side runs from corne to drisse. The seam is the root
  // zone's own and not one of those between panels.
  racine->f_couture_fille = std::make_unique<CoutureDroite>(T.drisse, T.corne, 0.05f);
  racine->f_couture_fille->f_recouADroite = true;
  // Has to be read before the take-up is added below: position alone does not lend the overlap
  // width, and the side flag keeps its initial value.
  const t_info_coutures sansTakeUp = t.Infos(2);
  EXPECT_EQ(sansTakeUp.RecouCouture2, 0) << "a zone seam without take-up lends nothing";
  EXPECT_TRUE(sansTakeUp.RecouADroiteCouture2);
  racine->f_couture_fille->f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  t_PanelTakeUpParams& tu = *racine->f_couture_fille->f_PanelTakeUpParams;
  tu.f_takeUpValueStartPt = 1, tu.f_takeUpDistanceStartPt = 2, tu.f_takeUpValueEndPt = 3, tu.f_takeUpDistanceEndPt = 4;
  const t_info_coutures r = t.Infos(2);
  EXPECT_FALSE(r.Couture2IsCouture);
  EXPECT_FLOAT_EQ(r.RecouCouture2, 0.05f);
  EXPECT_FALSE(r.RecouADroiteCouture2);
  // The seam runs against the side, so its end is the side's start: 3 and 4 come first, then 1 and
  // 2. For the same reason the side flag true on the seam has become false.
  EXPECT_EQ(r.TakeUpValueCouture2StartPt, 3);
  EXPECT_EQ(r.TakeUpDistanceCouture2StartPt, 4);
  EXPECT_EQ(r.TakeUpValueCouture2EndPt, 1);
  EXPECT_EQ(r.TakeUpDistanceCouture2EndPt, 2);
}

TEST(InfosCouturesPanneau, AZoneWithoutSeamsTakesItsFootAndHeadSides) {
  VoilePlate v;
  t_3dAdevelopper m;
  int32_t pC = 0, pE = 0;
  // Without seams the whole zone is panel 0, so both of its sides are open and the two corner
  // pairs are found in a single record.
  ASSERT_TRUE(v.Mailler(0, m, pC, pE));
  zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*v.zone, m, 0, pC, pE, nullptr, nullptr);
  const t_info_coutures r = m.f_info_coutures.get_element(0);
  const t_triangle T = v.sail.skeleton->GetTriangle();
  auto position = [&](int32_t i, int32_t k) {
    return k == 0 ? m.f_Noeuds_coutures.get_element(i) : m.f_noeuds_extremites.get_element(i);
  };
  EXPECT_FALSE(r.Couture1IsCouture);
  EXPECT_FALSE(r.Couture2IsCouture);
  EXPECT_LT(DistCarree3(position(r.indiceNoeudDebutCouture1, r.TypeNoeudDebutCouture1), T.ecoute), 0.001f);
  EXPECT_LT(DistCarree3(position(r.indiceNoeudFinCouture1, r.TypeNoeudFinCouture1), T.amure), 0.001f);
  EXPECT_LT(DistCarree3(position(r.indiceNoeudDebutCouture2, r.TypeNoeudDebutCouture2), T.corne), 0.001f);
  EXPECT_LT(DistCarree3(position(r.indiceNoeudFinCouture2, r.TypeNoeudFinCouture2), T.drisse), 0.001f);
}

TEST(InfosCouturesPanneau, ASideFindingNoNodeKeepsIndexZeroKindZero) {
  // The first panel of a mesh and a later one alike.
  TroisPanneauxMailles t;
  // Starting past the last nodes makes the searches on both sides fail, though the sides
  // themselves are known: the corners, seams and outlines are all there.
  const int32_t auDela = t.m.f_Noeuds_coutures.Count(), auDelaE = t.m.f_noeuds_extremites.Count();
  for (int32_t p : {0, 1}) {
    SCOPED_TRACE(p);
    zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*t.zone, t.m, p, auDela, auDelaE, nullptr, nullptr);
    const t_info_coutures r = t.m.f_info_coutures.get_element(t.m.f_info_coutures.Count() - 1);
    for (int32_t v : {r.indiceNoeudDebutCouture1, r.TypeNoeudDebutCouture1, r.indiceNoeudMidCouture1,
                      r.indiceNoeudFinCouture2, r.TypeNoeudFinCouture2, r.TypeNoeudMidCouture2})
      EXPECT_EQ(v, 0);
  }
  // Internal patches keep the initial record for now.
  zone_panneaux::InfosCouturesPatchInterne(*t.zone, t.m, 0, 0, 0, 0);
  t_info_coutures initial;
  // The two side flags are the only fields that differ from a freshly made record.
  initial.RecouADroiteCouture1 = initial.RecouADroiteCouture2 = true;
  EXPECT_EQ(t.m.f_info_coutures.get_element(t.m.f_info_coutures.Count() - 1), initial);
}

// ---- Panel infos

TEST(InfosPanneau, NameTypesIdentifierAliasAndFibrePatchZone) {
  const struct {
    int32_t typePlan;
    bool scriptSurPatchs;
    int32_t panneaux;
    bool attenduPatch;
  } cas[] = {{3, true, 1, true}, {3, false, 1, false}, {0, true, 1, true}, {0, true, 2, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.typePlan);
    arbre_zones_fixture::PlanCarre p(c.typePlan);
    t_arbre_zones& z = *p.racine;
    z.f_identificateurZone = "A";
    z.f_alias_utilisateur = "top";
    if (c.panneaux > 1) arbre_zones_fixture::DonnerPanneaux(z, c.panneaux);
    z.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
    z.ListeScriptStringSail()->get_ScriptStringSail(0)->f_PlotOnPatches = c.scriptSurPatchs;
    t_3dAdevelopper m;
    zone_panneaux::AjouterInfosPanneauMaillage(z, m, 0, -1, false);
    ASSERT_EQ(m.f_info_Panneaux.Count(), 1);
    // The name is compared with the one from the naming function, so that a change in the naming
    // pattern does not break this test.
    EXPECT_EQ(m.f_info_Panneaux[0], zone_identification::GetNomPanneau(z, 0, -1, false, false));
    EXPECT_EQ(m.f_info_Panneaux_Type_Plan.Items(), (std::vector<int32_t>{c.typePlan}));
    EXPECT_EQ(m.f_info_Panneaux_TypeDelimitationPanneau.Items(),
              (std::vector<int32_t>{zone_delimitation::Get_TypeDelimitationPanneau(z)}));
    EXPECT_EQ(m.f_info_Panneaux_IdentZone[0], "A");
    EXPECT_EQ(m.f_info_PanneauxComp[0], "top");
    EXPECT_EQ(m.f_info_yarnPatches[0], c.attenduPatch ? "A" : "");
  }
}

// ---- Bad input

TEST(EntreesInvalides, EmptyMeshesShortSeamsAndMissingCornersGiveInitialRecordsOrNone) {
  VoileTroisPanneaux v;
  // A seam reduced to one point.
  v.s0->f_polygone3d = Poly({{-2, 3.6f, 0}});
  v.s0->f_polygone3d_Ok = true;
  t_liste_polygone_2d polys;
  t_liste_reels recous;
  t_liste_Boolean deux;
  zone_panneaux::RemplirCouturesBordsPanneau(*v.zone, 1, polys, recous, nullptr, &deux, nullptr, false);
  ASSERT_EQ(polys.Count(), 2);
  // The lone point is kept rather than dropped, so the lists of lines and widths stay in step, one
  // entry per seam.
  EXPECT_EQ(polys.get_element(0)->Count(), 1);
  deux.SET_valeur(0, true);
  t_liste_recouvrement l;
  zone_panneaux::CalculerRecouvrementsPanneau(*v.zone, 1, polys, recous, nullptr, &deux, nullptr, l, -1, false);
  v.plan->f_YarnsExtSeams = 0.05f;
  t_liste_postModifPanneau pm;
  zone_panneaux::AppliquerPostModifPanneaux(*v.zone, 1, polys, recous, pm, 3);
  // A record may come only from the other seam, whose width is 0.03; the lone point must not
  // produce one of width 0.02, even with both sides allowed.
  for (int32_t k = 0; k < l.Count(); ++k) EXPECT_FLOAT_EQ(l.get_recouvrement(k).Valeur, 0.03f);
  // A mesh without nodes: the record keeps its initial nodes.
  t_3dAdevelopper vide;
  zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*v.zone, vide, 1, 0, 0, nullptr, nullptr);
  zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*v.zone, vide, 2, 0, 0, nullptr, nullptr);
  ASSERT_EQ(vide.f_info_coutures.Count(), 2);
  EXPECT_EQ(vide.f_info_coutures.get_element(1).indiceNoeudDebutCouture2, 0);
  // Records whose outline indices fall outside the outline stay unpinned.
  t_liste_postModifPanneau hors;
  t_postModifPanneau r;
  // One index below 0 and one far beyond the outline's last point. They must be refused before the
  // outline is read.
  r.indiceNoeudDebut = -3, r.indiceNoeudFin = 100000;
  hors.ajouter(r);
  zone_panneaux::AjouterPostModifsPanneauMaillage(*v.zone, vide, 7, hors, 0, 0, false, true);
  // List 7 was asked for in a mesh without lists, so lists 0 to 7 are made, which is 8. The record
  // is stored there with its start left at -1.
  ASSERT_EQ(vide.f_liste_liste_PostModifPanneau.Count(), 8);
  EXPECT_EQ(vide.f_liste_liste_PostModifPanneau.get_element(7)->get_element(0).indiceNoeudDebut, -1);
  // A zone without skeleton: no corner to fall back on.
  arbre_zones_fixture::PlanCarre p;
  arbre_zones_fixture::DonnerPanneaux(*p.racine, 2);
  p.racine->f_donneesCoutures.f_coutures->get_element(0)->f_polygone3d = Poly({{0, 1, 0}, {2, 1, 0}});
  p.racine->f_donneesCoutures.f_coutures->get_element(0)->f_polygone3d_Ok = true;
  t_3dAdevelopper m;
  // The nodes are placed exactly on the ends of the only seam, so side 1 is found in full: start
  // at node 0 and end at node 1.
  m.Ajouter_Noeud_coutures({0, 1, 0});
  m.Ajouter_Noeud_coutures({2, 1, 0});
  zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(*p.racine, m, 1, 0, 0, nullptr, nullptr);
  const t_info_coutures c = m.f_info_coutures.get_element(0);
  EXPECT_TRUE(c.Couture1IsCouture);
  EXPECT_EQ(c.indiceNoeudFinCouture1, 1);
  // Panel 1 is the last one, so its side 2 is open, and without a skeleton there is no corner to
  // search near. The side keeps index 0 and kind 0, and the side already found is not affected.
  EXPECT_EQ(c.indiceNoeudDebutCouture2, 0);
  EXPECT_EQ(c.TypeNoeudDebutCouture2, 0);
  EXPECT_FALSE(c.Couture2IsCouture);
}

}  // namespace panneaux_bords_test
