// The true-size flat plan before broadseaming: the cutting plan's own panels chained from
// the foot up, the luff and leech they give and the hollows at the seam junctions.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/plans_a_plat.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace plans_avant_broadseaming_reel_test {

struct ResultatReel {
  std::unique_ptr<t_plan_de_coupe> plan;
  std::unique_ptr<t_polygone_2d> droit, gauche;
  t_liste_polygone_2d creuxDroit, creuxGauche, result, coutures;
};

void ConstruireReel(t_VoileSk* voile, ResultatReel& r, int32_t n, bool recou = false) {
  ConstruirePlanPinceAvantBroadseamingReel(voile, r.plan, r.droit, r.gauche, &r.creuxDroit, &r.creuxGauche, &r.result,
                                           &r.coutures, n, recou);
}

// Geodesic seams from luff to leech at the given relative heights, added in that order.
void AjouterCoutures(t_VoileSk& v, std::initializer_list<float> hauteurs) {
  t_arbre_zones* Z = v.PlanDeCoupe()->arbre_zones();
  t_Contour& bords = v.skeleton()->contour();
  t_contour_zone* c = Z->contour();
  for (float t : hauteurs) {
    const t_vect2 a = c->Projeter_Point3d_Sur_PlanRef(bords.Pt_Guindant_a(t));
    const t_vect2 b = c->Projeter_Point3d_Sur_PlanRef(bords.Pt_Chute_a(t));
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*c->polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    Z->ajouter_couture(std::make_unique<t_couture_Geo>(Z, res, 0.0f, DispoContraintesParDefaut(), false, false, false, 0));
  }
  zone_reconstruction::reconstruireZone(*Z, INVALIDE_ALL, true, MR_ALL, nullptr, true, false, nullptr);
}

// The cambered sail (its own Coons mould) with a cutting plan cut at the given heights.
std::unique_ptr<t_VoileSk> VoileCambree(std::initializer_list<float> hauteurs = {0.25f, 0.5f, 0.75f}) {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  v->ReconstruireSurfaces();
  v->InitPlans();
  AjouterCoutures(*v, hauteurs);
  return v;
}

testsupport::OptionsSurfaceTest GrilleReel() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// The flat sail on a plane mould, cut like the cambered one.
struct VoilePlateReel {
  testsupport::VoileMouleTest sail{testsupport::FlatSailDesign(), {}, GrilleReel()};
  VoilePlateReel() {
    sail.voile->InitPlans();
    AjouterCoutures(*sail.voile, {0.25f, 0.5f, 0.75f});
  }
};

float Longueur(const t_polygone_2d& p) { return std::hypot(p.get_element(1)[0] - p.get_element(0)[0], p.get_element(1)[1] - p.get_element(0)[1]); }

// ---- Edges

TEST(PlanReel, FlatSailGivesStraightLuffAndLeechOfTheirTrueLengths) {
  testsupport::ScriptedDialogs dialogues;
  VoilePlateReel v;
  ResultatReel r;
  ConstruireReel(v.sail.voile.get(), r, 4);
  ASSERT_NE(r.droit, nullptr);
  ASSERT_NE(r.gauche, nullptr);
  ASSERT_NE(r.plan, nullptr);
  EXPECT_EQ(zone_delimitation::NbPanneaux(*r.plan->arbre_zones()), 4);
  // Leech 12 m, luff from the tack (0, 0) to (-4.5, 12); tolerance 1 mm.
  EXPECT_NEAR(r.droit->dernier()[1], 12.0f, 1e-3);
  EXPECT_NEAR(r.gauche->dernier()[1], std::hypot(4.5f, 12.0f), 1e-3);
  for (const t_polygone_2d* bord : {r.droit.get(), r.gauche.get()})
    for (const t_vect2& p : bord->Items()) EXPECT_NEAR(p[0], 0.0f, 1e-4);
  for (const t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxGauche}) {
    ASSERT_EQ(l->Count(), 3);
    for (int32_t k = 0; k < 3; ++k) EXPECT_LT(Longueur(*l->get_element(k)), 1e-4f);
  }
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST(PlanReel, EveryEdgeStartsAtTheOriginAndEndsOnThePositiveYAxis) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  ResultatReel r;
  ConstruireReel(v.get(), r, -1);
  ASSERT_NE(r.droit, nullptr);
  ASSERT_NE(r.gauche, nullptr);
  for (const t_polygone_2d* bord : {r.droit.get(), r.gauche.get()}) {
    EXPECT_EQ(bord->premier(), (t_vect2{0, 0}));
    EXPECT_NEAR(bord->dernier()[0], 0.0f, 1e-5);
    EXPECT_GT(bord->dernier()[1], 11.0f);
  }
  // Never mirrored: the cambered leech bows away from the luff (-x), the luff away from the
  // leech (+x), by a few tens of centimetres at mid height.
  EXPECT_LT(r.droit->get_element(r.droit->Count() / 2)[0], -0.3f);
  EXPECT_GT(r.gauche->get_element(r.gauche->Count() / 2)[0], 0.3f);
}

TEST(PlanReel, PanelsLyingUpsideDownChainLikeTheUprightOnes) {
  testsupport::ScriptedDialogs dialogues;
  auto droite = VoileCambree({0.25f, 0.5f, 0.75f});
  auto renversee = VoileCambree({0.75f, 0.5f, 0.25f});
  ResultatReel a, b;
  ConstruireReel(droite.get(), a, -1);
  ConstruireReel(renversee.get(), b, -1);
  ASSERT_TRUE(a.droit && a.gauche && b.droit && b.gauche);
  for (auto [p, q] : {std::pair{a.droit.get(), b.droit.get()}, std::pair{a.gauche.get(), b.gauche.get()}}) {
    ASSERT_EQ(p->Count(), q->Count());
    for (int32_t i = 0; i < p->Count(); ++i) {
      EXPECT_NEAR(p->get_element(i)[0], q->get_element(i)[0], 1e-3) << i;
      EXPECT_NEAR(p->get_element(i)[1], q->get_element(i)[1], 1e-3) << i;
    }
  }
}

// ---- Hollows

TEST(PlanReel, DefaultCountMeasuresAtEverySeamJunction) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree({0.2f, 0.5f, 0.7f});
  ResultatReel r;
  ConstruireReel(v.get(), r, -1);
  ASSERT_NE(r.droit, nullptr);
  // Three seams: three junctions between consecutive panels on each side.
  ASSERT_EQ(r.creuxDroit.Count(), 3);
  ASSERT_EQ(r.creuxGauche.Count(), 3);
  for (auto [bord, liste] : {std::pair{r.droit.get(), &r.creuxDroit}, std::pair{r.gauche.get(), &r.creuxGauche}}) {
    const float L = bord->dernier()[1];
    const float attendus[] = {0.2f, 0.5f, 0.7f};
    for (int32_t k = 0; k < 3; ++k) {
      const t_polygone_2d& h = *liste->get_element(k);
      // The station lies on the chord, its crossing on the edge at the same height.
      EXPECT_NEAR(h.get_element(0)[0], 0.0f, 1e-5);
      EXPECT_EQ(h.get_element(0)[1], h.get_element(1)[1]);
      EXPECT_NEAR(h.get_element(0)[1] / L, attendus[k], 0.03f) << k;
      EXPECT_TRUE(bord->PointIsOnPolygone(h.get_element(1), 1e-3f)) << k;
    }
  }
}

TEST(PlanReel, RegularStationsForAPositiveCountAndNoneForOne) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  struct Cas {
    int32_t n;
    int32_t attendu;
  };
  for (const Cas& c : {Cas{1, 0}, Cas{5, 4}, Cas{10, 9}}) {
    ResultatReel r;
    ConstruireReel(v.get(), r, c.n);
    ASSERT_NE(r.droit, nullptr);
    EXPECT_EQ(r.creuxDroit.Count(), c.attendu) << c.n;
    EXPECT_EQ(r.creuxGauche.Count(), c.attendu) << c.n;
    for (int32_t k = 0; k < r.creuxDroit.Count(); ++k)
      EXPECT_NEAR(r.creuxDroit.get_element(k)->get_element(0)[1], r.droit->dernier()[1] * float(k + 1) / float(c.n),
                  1e-4);
  }
}

// ---- Lists and plan

TEST(PlanReel, ResultListHoldsEachPanelFromTheFootUpThenTheTwoSides) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  ResultatReel r;
  ConstruireReel(v.get(), r, -1);
  ASSERT_EQ(r.result.Count(), 4 + 2);
  ASSERT_EQ(r.coutures.Count(), 2 * 4);
  // Each panel's bottom seam lies on the previous panel's top seam, seam ends together.
  for (int32_t i = 1; i < 4; ++i) {
    const t_polygone_2d& hautPrecedent = *r.coutures.get_element(2 * (i - 1));
    const t_polygone_2d& bas = *r.coutures.get_element(2 * i + 1);
    EXPECT_NEAR(bas.premier()[0], hautPrecedent.premier()[0], 1e-3) << i;
    EXPECT_NEAR(bas.premier()[1], hautPrecedent.premier()[1], 1e-3) << i;
    EXPECT_GT(bas.BaryPoints()[1], r.coutures.get_element(2 * (i - 1) + 1)->BaryPoints()[1]) << i;
  }
  // The sides as chained: same shapes as the edges, before being laid on the axis.
  const t_polygone_2d& droite = *r.result.get_element(4);
  const t_polygone_2d& gauche = *r.result.get_element(5);
  EXPECT_EQ(droite.Count(), r.droit->Count());
  EXPECT_EQ(gauche.Count(), r.gauche->Count());
  EXPECT_NEAR(droite.longueur_dev(), r.droit->longueur_dev(), 1e-3);
  EXPECT_NEAR(gauche.longueur_dev(), r.gauche->longueur_dev(), 1e-3);
}

TEST(PlanReel, WithOverlapsTheCopyKeepsItsSeamWidthsAndOnlyThePlanIsReplaced) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  t_arbre_zones* Z = v->PlanDeCoupe()->arbre_zones();
  for (int32_t i = 0; i < Z->NbCoutures(); ++i) Z->get_couture(i)->f_recouvrement = 0.02f;

  // The old plan is marked to tell it from its replacement (an address may be reused).
  std::unique_ptr<t_plan_de_coupe> plan = std::make_unique<t_plan_de_coupe>(v.get(), 1);
  plan->f_distMouldPanelMax = 123;
  std::unique_ptr<t_polygone_2d> droit, gauche;
  ConstruirePlanPinceAvantBroadseamingReel(v.get(), plan, droit, gauche, nullptr, nullptr, nullptr, nullptr, -1, true);
  ASSERT_NE(plan, nullptr);
  EXPECT_NE(plan->f_distMouldPanelMax, 123);
  EXPECT_EQ(plan->Type_Plan(), 0);
  ASSERT_EQ(plan->arbre_zones()->NbCoutures(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(plan->arbre_zones()->get_couture(i)->f_recouvrement, 0.02f);

  // Without overlaps the copy's seams have no width; the sail's own plan is untouched.
  ResultatReel r;
  ConstruireReel(v.get(), r, -1, false);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.plan->arbre_zones()->get_couture(i)->f_recouvrement, 0);
    EXPECT_FLOAT_EQ(r.plan->arbre_zones()->get_couture(i)->f_recouvrementPourFSI, 0.02f);
    EXPECT_FLOAT_EQ(Z->get_couture(i)->f_recouvrement, 0.02f);
  }
  // The copy keeps its seams where the cutting plan has them.
  for (int32_t i = 0; i < 3; ++i) {
    const t_polygone_3d& a = Z->get_couture(i)->polygone3d();
    const t_polygone_3d& b = r.plan->arbre_zones()->get_couture(i)->polygone3d();
    EXPECT_NEAR(a.premier()[1], b.premier()[1], 1e-3) << i;
    EXPECT_NEAR(a.dernier()[1], b.dernier()[1], 1e-3) << i;
  }
}

TEST(PlanReel, SecondRunReplacesEveryOutputAndListsDoNotGrow) {
  testsupport::ScriptedDialogs dialogues;
  auto v = VoileCambree();
  ResultatReel r;
  ConstruireReel(v.get(), r, -1);
  r.plan->f_distMouldPanelMax = 123;
  const int32_t nResult = r.result.Count(), nCoutures = r.coutures.Count(), nCreux = r.creuxDroit.Count();
  ConstruireReel(v.get(), r, -1);
  EXPECT_NE(r.plan->f_distMouldPanelMax, 123);
  EXPECT_EQ(r.result.Count(), nResult);
  EXPECT_EQ(r.coutures.Count(), nCoutures);
  EXPECT_EQ(r.creuxDroit.Count(), nCreux);
}

// ---- Bad input

TEST(PlanReel, SailWithoutCuttingPlanGivesNilEdgesAndEmptyLists) {
  testsupport::ScriptedDialogs dialogues;
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::CamberedSailStream(), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  ResultatReel r;
  r.droit = std::make_unique<t_polygone_2d>();
  r.gauche = std::make_unique<t_polygone_2d>();
  for (t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxGauche, &r.result, &r.coutures})
    l->Ajouter(std::make_unique<t_polygone_2d>());
  ConstruireReel(v.get(), r, -1);
  EXPECT_EQ(r.plan, nullptr);
  EXPECT_EQ(r.droit, nullptr);
  EXPECT_EQ(r.gauche, nullptr);
  for (const t_liste_polygone_2d* l : {&r.creuxDroit, &r.creuxGauche, &r.result, &r.coutures}) EXPECT_EQ(l->Count(), 0);

  // A nil sail only frees the plan and empties the hollow lists.
  r.plan = std::make_unique<t_plan_de_coupe>(v.get(), 1);
  r.creuxDroit.Ajouter(std::make_unique<t_polygone_2d>());
  r.result.Ajouter(std::make_unique<t_polygone_2d>());
  ConstruireReel(nullptr, r, -1);
  EXPECT_EQ(r.plan, nullptr);
  EXPECT_EQ(r.creuxDroit.Count(), 0);
  EXPECT_EQ(r.result.Count(), 1);
}

}  // namespace plans_avant_broadseaming_reel_test
