// The sail's broadseaming flat plans: which group a read computes, when the caches are
// discarded, and the round descriptions measured on the hollows.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace plans_a_plat_test {

using namespace testsupport;

// Checks when a sail computes its flat plans, when it throws them away, and how the depth of an
// edge's round is measured. Reading a property computes the group it belongs to if that group's
// flag is down; there are three flags, one for the after and before plans together and one for
// each true-size group. Noter, installed as the static observer of t_VoileSk, logs the name of
// each computing step in g_calculs, so a read that adds nothing was served from the cache. The
// DescriptionRond tests need neither sail nor log: they call the static CalculerDescriptionRond on
// polygons made by Poly.
std::vector<std::string> g_calculs;

void Noter(t_VoileSk*, const char* p_etape) { g_calculs.push_back(p_etape); }

class CachesPlat : public ::testing::Test {
protected:
  void SetUp() override {
    g_calculs.clear();
    t_VoileSk::s_observateurPlansAPlat = &Noter;
  }
  // The observer is shared by all sails, so it must not stay installed after the test.
  void TearDown() override { t_VoileSk::s_observateurPlansAPlat = nullptr; }

  static std::unique_ptr<t_VoileSk> VoilePlate() {
    auto v = std::make_unique<t_VoileSk>();
    v->Setskeleton(LoadSkeleton(RawSkeletonStream(FlatSailDesign()), kFarFutureStamp, rtSingle, v.get()));
    // The surfaces are rebuilt from the skeleton, so it has to be attached first.
    v->ReconstruireSurfaces();
    return v;
  }
  // As a fixture member it exists before the test body builds a sail and is destroyed after the
  // body's local sails.
  ScriptedDialogs dialogs;
};

using Calculs = std::vector<std::string>;

TEST_F(CachesPlat, FirstReadComputesAfterThenBeforeAndASecondReadNothing) {
  auto v = VoilePlate();
  t_polygone_2d* chute = v->ChuteAfterBroadseaming();
  EXPECT_EQ(g_calculs, (Calculs{"ApresBroadseaming", "AvantBroadseaming"}));
  ASSERT_NE(chute, nullptr);
  EXPECT_NE(v->planDePinceAfterBroadseaming(), nullptr);
  // The description holds one entry per hollow polygon, so the two counts must agree.
  EXPECT_EQ(v->DescriptionRondChuteAfterBroadseaming()->Count(), v->listePolyCreuxChuteAfter()->Count());
  EXPECT_EQ(v->listePolyCreuxGuindantAfter()->Count(), 7);  // 8 divisions by default
  // Another property of either group computes nothing more.
  EXPECT_EQ(v->ChuteAfterBroadseaming(), chute);
  // The results are dropped; only the log matters, and it must stay at the two steps of the first
  // read.
  v->DescriptionMiterBeforeBroadseaming();
  v->listePolyCreuxBordureBefore();
  EXPECT_EQ(g_calculs.size(), 2u);
  EXPECT_FALSE(v->f_plans_a_plat_reel_ok);
  EXPECT_FALSE(v->f_plans_a_plat_reelAvecRecou_ok);
}

TEST_F(CachesPlat, WritingASettingWithItsOwnValueDiscardsEveryCache) {
  auto v = VoilePlate();
  v->ChuteAfterBroadseaming();
  v->guindantBeforeBroadSeamingReel();
  // With this third read each of the three groups has been computed, so the write below has
  // something to discard in all of them.
  v->planDePinceBeforeBroadseamingReelAvecRecou();
  // Without a filled list here, the zero count after the write would prove nothing.
  ASSERT_GT(v->f_listePolyCreuxGuindantAfter->Count(), 0);
  // The setter does not compare values: writing back the current one is enough to discard
  // everything.
  v->SetedgesDivisionCount(v->edgesDivisionCount());
  EXPECT_FALSE(v->f_plans_a_plat_ok);
  EXPECT_FALSE(v->f_plans_a_plat_reel_ok);
  EXPECT_FALSE(v->f_plans_a_plat_reelAvecRecou_ok);
  // The fields are read directly, because the getter would compute the group again.
  EXPECT_EQ(v->f_ChuteAfterBroadseaming, nullptr);
  EXPECT_EQ(v->f_planDePinceAfterBroadseaming, nullptr);
  EXPECT_EQ(v->f_DescriptionRondChuteAfterBroadseaming, nullptr);
  // The lists stay, emptied.
  ASSERT_NE(v->f_listePolyCreuxGuindantAfter, nullptr);
  EXPECT_EQ(v->f_listePolyCreuxGuindantAfter->Count(), 0);
  // Drops the steps of the earlier reads, so that the next comparison shows a full new
  // computation.
  g_calculs.clear();
  EXPECT_NE(v->ChuteAfterBroadseaming(), nullptr);
  EXPECT_EQ(g_calculs, (Calculs{"ApresBroadseaming", "AvantBroadseaming"}));
}

TEST_F(CachesPlat, EachSettingDiscardsTheCaches) {
  auto v = VoilePlate();
  const std::vector<std::function<void(t_VoileSk&)>> ecritures = {
      [](t_VoileSk& s) { s.SetBeforeBroadseamingPanelsNumber(8); },
      [](t_VoileSk& s) { s.SetedgesDivisionCountForBeforeBroadseamingReel(-1); },
      [](t_VoileSk& s) { s.SetscaleGu(0.1f); },
      [](t_VoileSk& s) { s.SetscaleTe(0.1f); },
      [](t_VoileSk& s) { s.SetmodePliBandeParallele(true); },
      [](t_VoileSk& s) { s.SetlimiteLargeurPanneauRatioCorde(-1); },
      [](t_VoileSk& s) { s.SetcalculeMiterAvecMoyenne(true); }};
  for (size_t i = 0; i < ecritures.size(); ++i) {
    // Raising the flags by hand avoids computing three groups for each setter. Nothing may read
    // the plans while they are raised, as no data stands behind them.
    v->f_plans_a_plat_ok = v->f_plans_a_plat_reel_ok = v->f_plans_a_plat_reelAvecRecou_ok = true;
    ecritures[i](*v);
    // A single flag left up fails the check, and i tells which setter of the table left it.
    EXPECT_FALSE(v->f_plans_a_plat_ok || v->f_plans_a_plat_reel_ok || v->f_plans_a_plat_reelAvecRecou_ok) << i;
  }
}

TEST_F(CachesPlat, TrueSizeReadsComputeOnlyTheirOwnGroup) {
  t_VoileSk v;
  v.DescriptionRondChuteBeforeBroadseamingReel();
  EXPECT_EQ(g_calculs, (Calculs{"Reels"}));
  // The flag goes up even though this sail has no skeleton, so an empty result is kept and not
  // computed again on the next read.
  EXPECT_TRUE(v.f_plans_a_plat_reel_ok);
  EXPECT_FALSE(v.f_plans_a_plat_ok);
  // Another property of the group already computed, so the log keeps its single step.
  v.liste_polyResultBeforeHorizReel();
  EXPECT_EQ(g_calculs.size(), 1u);
  v.planDePinceBeforeBroadseamingReelAvecRecou();
  v.planDePinceBeforeBroadseamingReelAvecRecou();
  EXPECT_EQ(g_calculs, (Calculs{"Reels", "ReelsAvecRecou"}));
  EXPECT_FALSE(v.f_plans_a_plat_ok);
}

TEST_F(CachesPlat, ASailWithoutShapeGivesNilEdgesAndEmptyLists) {
  t_VoileSk v;
  EXPECT_EQ(v.ChuteAfterBroadseaming(), nullptr);
  EXPECT_EQ(v.GuindantAfterBroadseaming(), nullptr);
  EXPECT_EQ(v.planDePinceAfterBroadseaming(), nullptr);
  EXPECT_EQ(v.chuteBeforeBroadseaming(), nullptr);
  // Edges without a shape are null, but lists are not: callers can ask for the count without a
  // null test.
  EXPECT_EQ(v.listePolyCreuxChuteAfter()->Count(), 0);
  // A description per edge, empty.
  ASSERT_NE(v.DescriptionRondTetiereAfterBroadseaming(), nullptr);
  EXPECT_EQ(v.DescriptionRondTetiereAfterBroadseaming()->Count(), 0);
  ASSERT_NE(v.DescriptionRondGuindantBeforeBroadseamingReel(), nullptr);
  EXPECT_EQ(v.DescriptionRondGuindantBeforeBroadseamingReel()->Count(), 0);
}

// ---- Round descriptions

std::unique_ptr<t_polygone_2d> Poly(std::initializer_list<t_vect2> p) {
  auto r = std::make_unique<t_polygone_2d>();
  for (const t_vect2& v : p) r->Ajouter(v);
  return r;
}

TEST(DescriptionRond, DepthSignedBySideAndAsAPercentageOfTheChord) {
  // A 10 m edge along y, and a foot-like edge along x.
  const auto bord = Poly({{0, 0}, {0, 5}, {0, 10}});
  struct Cas {
    t_vect2 a, b;
    int32_t signe;
    float x, y;
  };
  // The edge's chord is 10 long and the percentage is 100 * depth / chord: a hollow going from y =
  // 0 to y = 0.2 gives 2, and one going to -0.5 gives -5. The sign argument flips both numbers
  // together, except for hollows along x, whose depth is taken as a length.
  const Cas cas[] = {
      {{3, 0}, {3, 0.2f}, +1, 2, 0.2f},     // above the chord, sign +1: positive
      {{3, 0}, {3, 0.2f}, -1, -2, -0.2f},   // the same hollow counts negative with -1
      {{3, 0}, {3, -0.5f}, +1, -5, -0.5f},  //
      {{3, 0}, {3, -0.5f}, -1, 5, 0.5f},    //
      {{0, 2}, {0.3f, 2}, -1, 3, 0.3f},     // along the x axis: positive whatever the sign
      {{0, 2}, {-0.3f, 2}, +1, 3, 0.3f},    //
      {{1, 1}, {1, 1}, +1, 0, 0},           // no depth
  };
  for (const Cas& c : cas) {
    t_liste_polygone_2d creux;
    creux.Ajouter(Poly({c.a, c.b}));
    t_liste_vect2 d;
    t_VoileSk::CalculerDescriptionRond(&creux, bord.get(), c.signe, d);
    ASSERT_EQ(d.Count(), 1);
    // The percentage is ten times the depth on this edge, hence the wider tolerance than for the
    // depth itself.
    EXPECT_NEAR(d.get_element(0)[0], c.x, 1e-4) << c.b[0] << " " << c.b[1] << " " << c.signe;
    EXPECT_NEAR(d.get_element(0)[1], c.y, 1e-6) << c.b[0] << " " << c.b[1] << " " << c.signe;
  }
}

TEST(DescriptionRond, ClosedOrMissingEdgeGivesNoPercentage) {
  t_liste_polygone_2d creux;
  creux.Ajouter(Poly({{0, 0}, {0, 0.4f}}));
  creux.Ajouter(Poly({{1, 0}, {1, -0.1f}}));
  // First and last points coincide, so the chord has no length to divide by; the percentage is
  // then 0 while the signed depth is still given, just as with no edge at all.
  const auto ferme = Poly({{0, 0}, {1, 1}, {2, 0}, {0, 0}});
  // The element type is spelled out because it cannot be deduced from a pointer mixed with
  // nullptr.
  for (const t_polygone_2d* bord : std::vector<const t_polygone_2d*>{ferme.get(), nullptr}) {
    t_liste_vect2 d;
    t_VoileSk::CalculerDescriptionRond(&creux, bord, +1, d);
    ASSERT_EQ(d.Count(), 2);
    EXPECT_EQ(d.get_element(0)[0], 0);
    EXPECT_NEAR(d.get_element(0)[1], 0.4f, 1e-6);
    EXPECT_EQ(d.get_element(1)[0], 0);
    EXPECT_NEAR(d.get_element(1)[1], -0.1f, 1e-6);
  }
}

}  // namespace plans_a_plat_test
