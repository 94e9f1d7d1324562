// Sail edges, bounding and zone seams, hem and overlap records of a panel and their
// pinning on its mesh to develop, on the flat test sail cut by horizontal seams and on
// square zones and hand-made meshes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace panneaux_bords_test {

using arbre_zones_fixture::Poly;

constexpr float kTol = 1e-4f;

// The flat sail (tack (0, 0), head (-4.5, 12), clew (-5, 0), peak (-5, 12)) on its test
// mould, with a batten plan giving the sail outline and a cutting plan cut by
// horizontal seams.
struct VoilePlate {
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
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  // A seam across the zone at height h (0 foot, 1 head).
  t_couture* AjouterCouture(float h, float recou = 0) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    auto c = std::make_unique<t_couture>(zone, res, recou, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  // Meshes panel p; the first nodes of the panel are returned.
  bool Mailler(int32_t p, t_3dAdevelopper& m, int32_t& pv_premierC, int32_t& pv_premierE) {
    pv_premierC = m.f_Noeuds_coutures.Count(), pv_premierE = m.f_noeuds_extremites.Count();
    int32_t iExt = pv_premierE, iNoeud = pv_premierC;
    return zone->MaillerPanneauADevelopper(
        m, iExt, iNoeud, zone->get_contour_interne(p), zone->get_coins_interne_avec_recou(p),
        zone->get_contour_interne3D(p), zone->get_coins_interne3D_avec_recou(p),
        zone->Get_indicesPositionsCoutureSurContourInterne(p),
        zone->Get_indicesPositionCoutureVirtuelleSurContourInterne(p), nullptr, p, false);
  }
};

float Dist(const t_vect2& a, const t_vect2& b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// ---- Sail edges

TEST(BordsVoile, TheFourEdgesComeLeechHeadLuffFootFromCornerToCorner) {
  VoilePlate v;
  t_liste_polygone_2d bords;
  v.zone->ContourProjeteSurPlanRef(bords);
  ASSERT_EQ(bords.Count(), 4);
  t_contour_zone& C = *v.zone->contour();
  const t_triangle T = v.sail.skeleton->GetTriangle();
  const t_vect3 coins[5] = {T.ecoute, T.corne, T.drisse, T.amure, T.ecoute};
  for (int32_t e = 0; e < 4; ++e) {
    SCOPED_TRACE(e);
    const t_polygone_2d& b = *bords.get_element(e);
    ASSERT_GE(b.Count(), 2);
    EXPECT_LT(Dist(b.premier(), C.Projeter_Point3d_Sur_PlanRef(coins[e])), kTol);
    EXPECT_LT(Dist(b.dernier(), C.Projeter_Point3d_Sur_PlanRef(coins[e + 1])), kTol);
  }
  t_liste_polygone_3d bords3d;
  v.zone->ContourZoneRefendue3d(bords3d);
  ASSERT_EQ(bords3d.Count(), 4);
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(bords3d.get_element(e)->Count(), bords.get_element(e)->Count());
}

TEST(BordsVoile, ASplitZoneTakesItsReferencesVirtualEdges) {
  VoilePlate v;
  v.zone->f_ZoneRefendue = true;
  v.zone->f_polyChuteVirtuelleZoneRefendue = Poly({{-5, 0, 0}, {-5, 12, 0}});
  v.zone->f_polyCorneVirtuelleZoneRefendue = Poly({{-5, 12, 0}, {-4.75f, 12, 0}, {-4.5f, 12, 0}});
  v.zone->f_polyGuindantVirtuelleZoneRefendue = Poly({{-4.5f, 12, 0}, {0, 0, 0}});
  v.zone->f_polyBordureVirtuelleZoneRefendue = Poly({{0, 0, 0}, {-5, 0, 0}});
  t_liste_polygone_2d bords;
  v.zone->ContourProjeteSurPlanRef(bords);
  ASSERT_EQ(bords.Count(), 4);
  const int32_t attendus[4] = {2, 3, 2, 2};
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(bords.get_element(e)->Count(), attendus[e]);
  EXPECT_LT(Dist(bords.get_element(1)->get_element(1),
                 v.zone->contour()->Projeter_Point3d_Sur_PlanRef({-4.75f, 12, 0})), kTol);
}

TEST(BordsVoile, NoSkeletonGivesNoEdges) {
  arbre_zones_fixture::PlanCarre p;
  t_liste_polygone_2d bords;
  p.racine->ContourProjeteSurPlanRef(bords);
  EXPECT_EQ(bords.Count(), 0);
}

// ---- Seams bounding a panel and zone seams

TEST(CouturesBords, PanelITakesSeamsIMinusOneAndIExtendedByATenth) {
  VoilePlate v;
  t_couture* s0 = v.AjouterCouture(0.3f, 0.02f);
  t_couture* s1 = v.AjouterCouture(0.6f, 0.03f);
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
    v.zone->RemplirCouturesBordsPanneau(c.panneau, polys, recous, &droite, &deux, &trace, c.sansDessous);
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
  v.zone->RemplirCouturesBordsPanneau(0, polys, recous, nullptr, nullptr, nullptr, false);
  std::unique_ptr<t_polygone_2d> brut = v.zone->contour()->Projeter_Poly3d_Sur_PlanRef(s0->polygone3d());
  const t_polygone_2d& p = *polys.get_element(0);
  ASSERT_EQ(p.Count(), brut->Count());
  const t_vect2 P0 = brut->get_element(0), P1 = brut->get_element(1);
  EXPECT_NEAR(p.get_element(0)[0], P1[0] + 1.1f * (P0[0] - P1[0]), kTol);
  EXPECT_NEAR(p.get_element(0)[1], P1[1] + 1.1f * (P0[1] - P1[1]), kTol);
  EXPECT_EQ(p.get_element(1), P1);
}

TEST(CouturesBords, APatchPlanZoneWithDelimitationOtherThanZeroGivesNone) {
  arbre_zones_fixture::PlanCarre p(2);
  arbre_zones_fixture::DonnerPanneaux(*p.racine, 3);
  for (int32_t k = 0; k < p.racine->f_coutures->Count(); ++k)
    p.racine->f_coutures->get_element(k)->f_polygone3d = Poly({{0, 1, 0}, {2, 1, 0}}),
    p.racine->f_coutures->get_element(k)->f_polygone3d_Ok = true;
  for (int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(type);
    p.racine->f_TypeDelimitationPanneauPourPose = type;
    t_liste_polygone_2d polys;
    t_liste_reels recous;
    p.racine->RemplirCouturesBordsPanneau(1, polys, recous, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(polys.Count(), type == 0 ? 2 : 0);
  }
}

// A zone seam with a fixed straight polyline.
class CoutureDroite : public t_couture {
public:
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
  r.f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, 0.1f);
  r.f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 1, 0}, t_vect3{1, 1, 0}, 0.2f);
  r.f_branche_b->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 1, 0}, t_vect3{2, 1, 0}, 0.3f);
  r.f_branche_a->f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 0.5f, 0}, t_vect3{1, 0.5f, 0}, 0.4f);
  r.MAJIdentificateurs();
  auto recous = [&](t_arbre_zones* depart, t_arbre_zones* exclue) {
    t_liste_polygone_2d polys;
    t_liste_reels l;
    r.CollecterCouturesZonesArbre(polys, l, nullptr, nullptr, nullptr, *r.contour(), depart, exclue);
    EXPECT_EQ(polys.Count(), l.Count());
    std::vector<float> v;
    for (int32_t k = 0; k < l.Count(); ++k) v.push_back(l.GET_valeur(k));
    return v;
  };
  EXPECT_EQ(recous(nullptr, nullptr), (std::vector<float>{0.1f, 0.2f, 0.4f, 0.3f}));
  EXPECT_EQ(recous(nullptr, r.f_branche_a.get()), (std::vector<float>{0.1f, 0.3f}));
  EXPECT_EQ(recous(r.f_branche_a.get(), nullptr), (std::vector<float>{0.2f, 0.4f}));
}

TEST(CouturesZonesArbre, NearestZoneSeamSearchesBranchesAndKeepsTheStrictlyNearer) {
  arbre_zones_fixture::PlanCarre p;
  t_arbre_zones& r = *p.racine;
  arbre_zones_fixture::Couper(r);
  r.f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{1, 0, 0}, t_vect3{1, 2, 0}, 0.1f);
  r.f_branche_a->f_couture_fille = std::make_unique<CoutureDroite>(t_vect3{0, 1, 0}, t_vect3{1, 1, 0}, 0.1f);
  float d = 1e10f;
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {0.5f, 1.05f, 0}, d), r.f_branche_a->f_couture_fille.get());
  EXPECT_NEAR(d, 0.05f, kTol);
  d = 1e10f;
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {1.05f, 1.5f, 0}, d), r.f_couture_fille.get());
  // Beyond the overlap width plus 0.01 no seam qualifies.
  d = 1e10f;
  EXPECT_EQ(RechercherCoutureZonePlusProche(&r, {0.5f, 1.2f, 0}, d), nullptr);
  EXPECT_EQ(RechercherCoutureZonePlusProche(nullptr, {0, 0, 0}, d), nullptr);
}

}  // namespace panneaux_bords_test
