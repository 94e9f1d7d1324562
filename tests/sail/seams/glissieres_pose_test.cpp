// Slides laid along the edges of a zone from its slide scripts, and reused across rebuilds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_slides.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"

namespace glissieres_pose_test {

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

const t_vect3 kDrisse{-4.5f, 12, 0};
const double kGuindant = std::hypot(4.5, 12.0);

// The luff point at developed distance d from the head.
t_vect3 GuindantDepuisDrisse(double d) {
  const double t = d / kGuindant;
  return {float(-4.5 + 4.5 * t), float(12 - 12 * t), 0};
}

// The flat fixture sail (tack (0, 0), clew (-5, 0), peak (-5, 12), head (-4.5, 12)) and the
// root zone of its cutting plan, cornered at tack, clew, peak and head.
struct SailZone {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  SailZone() : sail(testsupport::FlatSailDesign(), {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 0);
    zone = plan->f_arbre_zones.get();
    auto coins = std::make_unique<t_polygone_3d>();
    for (int32_t i : C().indices_coins()->Items()) coins->ajouter(C().polygone()->get_element(i));
    C().Set_coins(std::move(coins));
    C().invaliderContourZone();
  }
  t_contour_zone& C() { return *zone->contour(); }
  t_vect2 Plan(const t_vect3& p) { return C().Projeter_Point3d_Sur_PlanRef(p); }
  // A seam of the given kind from the luff at distance d from the head across to the leech.
  t_couture* Latte(double d, t_TypeCouture type = H_FullBatten) {
    const t_vect3 A = GuindantDepuisDrisse(d);
    const t_vect2 a = Plan(A), b = Plan({-5, A[1], 0});
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(*C().Get_polygone_projete(), a, {b[0] - a[0], b[1] - a[1]}, res);
    auto c = std::make_unique<t_couture>(zone, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
    c->SetTypeCouture(type);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
  T_ScriptSlides& Luff() { return *zone->f_donneesCoutures.f_scriptSlidesLuff; }
  std::vector<t_couture*> Slides() {
    std::vector<t_couture*> v;
    for (int32_t i = 0; i < zone->NbCoutures(); ++i)
      if (zone->get_couture(i)->f_TypeCouture == H_Slide) v.push_back(zone->get_couture(i));
    return v;
  }
  // Developed distances from the head of the slides' luff ends, sorted.
  std::vector<double> DistancesLuff() {
    std::vector<double> d;
    const t_vect2 h = Plan(kDrisse);
    for (t_couture* s : Slides()) {
      const t_vect2 p = s->f_courbe->get_point_controle(kIdPointDebut);
      d.push_back(std::hypot(p[0] - h[0], p[1] - h[1]));
    }
    std::sort(d.begin(), d.end());
    return d;
  }
};

void ExpectDistances(const std::vector<double>& obtenues, const std::vector<double>& attendues) {
  ASSERT_EQ(obtenues.size(), attendues.size());
  // Tolerance 1e-3 m.
  for (size_t i = 0; i < attendues.size(); ++i) EXPECT_NEAR(obtenues[i], attendues[i], 1e-3) << i;
}

TEST(SlidesPlacement, EvenModeFirstThenLast) {
  struct Cas {
    int32_t total;
    std::vector<double> attendues;
  };
  for (const Cas& cas : {Cas{1, {0.1}}, Cas{2, {0.1, kGuindant - 0.1}},
                         Cas{3, {0.1, kGuindant / 2, kGuindant - 0.1}}}) {
    SailZone z;
    z.Luff().f_mode_Repartition = 1;
    z.Luff().f_TotalNbSlides = cas.total;
    zone_coutures::Script_reconstruire_Slides(*z.zone);
    ExpectDistances(z.DistancesLuff(), cas.attendues);
  }
}

TEST(SlidesPlacement, SpacingModeOverTheTopBattenAndBetweenBattens) {
  SailZone z;
  z.Latte(1.1);
  z.Latte(2.1);
  z.Luff().f_NbSlidesOverTopFullBatten = 250;
  z.Luff().f_NbSlidesOverTopFullBattenMode = 1;
  z.Luff().f_NbSlidesBetweenFullBattens = 250;
  z.Luff().f_NbSlidesBetweenFullBattensMode = 1;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  // 1.00 m over the top batten: four intervals from 0.1; 1.00 m between battens: 3 slides.
  ExpectDistances(z.DistancesLuff(), {0.1, 0.35, 0.6, 0.85, 1.35, 1.6, 1.85});
}

// Counts no reader checked (set by a formula, or made from a spacing of a micrometre) lay
// at most the bound per section.
TEST(SlidesPlacement, CountsBeyondTheBoundLayTheBound) {
  {
    SailZone z;
    z.Luff().f_mode_Repartition = 1;
    z.Luff().f_TotalNbSlides = 1000000;
    zone_coutures::Script_reconstruire_Slides(*z.zone);
    EXPECT_EQ(z.Slides().size(), size_t(kNbSlidesMax));
  }
  {
    SailZone z;
    z.Latte(1.1);
    z.Luff().f_NbSlidesOverTopFullBatten = 1;  // one micrometre: a million over 1.00 m
    z.Luff().f_NbSlidesOverTopFullBattenMode = 1;
    zone_coutures::Script_reconstruire_Slides(*z.zone);
    // The start slide and kNbSlidesMax - 1 between it and the batten.
    EXPECT_EQ(z.Slides().size(), size_t(kNbSlidesMax));
  }
}

TEST(SlidesPlacement, StartParameterTwoLaysNoStartSlideButCountsAnInterval) {
  SailZone z;
  z.Latte(1.0);
  z.Luff().f_paramDistance_Start_TopSlide = 2;
  z.Luff().f_NbSlidesOverTopFullBatten = 3;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  // n = 3 + 1 intervals over 1.0 m from the head, no slide at the head.
  ExpectDistances(z.DistancesLuff(), {0.25, 0.5, 0.75});
}

TEST(SlidesPlacement, NewSlidesAreScriptLaidWithTheScriptSettings) {
  SailZone z;
  z.Luff().f_mode_Repartition = 1;
  z.Luff().f_TotalNbSlides = 3;
  z.Luff().f_OffSet = 0.02f;
  z.Luff().f_OffSetMode = 1;
  z.Luff().f_SansModifContour = true;
  z.Luff().f_CarHeight = 0.04f;
  z.Luff().f_CarHeightVariable = "car";
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  ASSERT_EQ(z.Slides().size(), 3u);
  int32_t fixes = 0;
  for (t_couture* s : z.Slides()) {
    EXPECT_TRUE(s->f_CreeFromScript);
    EXPECT_FLOAT_EQ(s->f_ParamLongueurElem, 0.02f);
    EXPECT_EQ(s->f_TypeParamLongueurElem, 1);
    EXPECT_TRUE(s->f_LatteSansModifContour);
    EXPECT_FLOAT_EQ(s->f_BattenOrSlideCarHeight, 0.04f);
    EXPECT_EQ(s->f_VariableBattenOrSlideCarHeight, "car");
    EXPECT_TRUE(s->f_dispoContraintes.AngleCstP1);
    // Across the edge, whichever side the rebuild measures the angle from.
    EXPECT_NEAR(std::fabs(s->f_dispoContraintes.AngleP1), std::numbers::pi / 2, 1e-6);
    EXPECT_FALSE(s->f_dispoContraintes.AngleCstP2);
    fixes += s->f_SlidePosFixed ? 1 : 0;
  }
  EXPECT_EQ(fixes, 2);
}

TEST(SlidesPlacement, OldSlidesAreReusedAndTheSurplusRemoved) {
  SailZone z;
  z.Luff().f_mode_Repartition = 1;
  z.Luff().f_TotalNbSlides = 3;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  const std::vector<t_couture*> avant = z.Slides();
  ASSERT_EQ(avant.size(), 3u);
  z.Luff().f_TotalNbSlides = 2;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  const std::vector<t_couture*> apres = z.Slides();
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[0], avant[0]);
  EXPECT_EQ(apres[1], avant[1]);
  // Every script empty: every slide goes.
  z.Luff().f_TotalNbSlides = 0;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  EXPECT_TRUE(z.Slides().empty());
}

TEST(SlidesPlacement, SeamsOtherThanBattensFollowTheBattens) {
  SailZone z;
  t_couture* ris = z.Latte(3, H_Ris);
  t_couture* latte = z.Latte(1.5, H_Batten);
  z.Luff().f_mode_Repartition = 1;
  z.Luff().f_TotalNbSlides = 1;
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  ASSERT_EQ(z.zone->NbCoutures(), 3);
  EXPECT_EQ(z.zone->get_couture(0), latte);
  EXPECT_EQ(z.zone->get_couture(1), ris);
  EXPECT_EQ(z.zone->get_couture(2)->f_TypeCouture, H_Slide);
}

TEST(SlidesPlacement, NothingPlacedAndNoSlidesBeforeLeavesTheOrder) {
  SailZone z;
  t_couture* ris = z.Latte(3, H_Ris);
  t_couture* latte = z.Latte(1.5, H_Batten);
  zone_coutures::Script_reconstruire_Slides(*z.zone);
  EXPECT_EQ(z.zone->get_couture(0), ris);
  EXPECT_EQ(z.zone->get_couture(1), latte);
}

TEST(NouvelleCoutureSlide, AnAcrossLineMissingTheZoneLaysNothing) {
  SailZone z;
  int32_t iSlide = 0;
  t_liste_indice vide;
  EXPECT_EQ(zone_coutures::NouvelleCoutureSlide(*z.zone, z.Plan({10, 20, 0}), z.Plan({11, 20, 0}), iSlide, 0, vide, 0,
                                                0, false, false, 0, ""),
            nullptr);
  EXPECT_EQ(iSlide, 0);
  EXPECT_EQ(z.zone->NbCoutures(), 0);
}

}  // namespace glissieres_pose_test
