// The darts of a seam and of a zone seam read the panels' edges where they are cut: on
// the panels' canvases with the seams' take-up applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_zones.h"
#include "support/scripted_dialogs.h"
#include "support/zone_moule_fixture.h"

namespace panneaux_pinces_takeup_test {

using testsupport::ZoneMouleTest;

std::vector<t_vect2> Poles(t_Spline* p_spline) {
  std::vector<t_vect2> r;
  for (int32_t k = 0; k < p_spline->nbPoles(); ++k) r.push_back(p_spline->ListePoints(k));
  return r;
}

// The largest change of the dart's width between two dart curves of 20 points.
double EcartLargeur(const std::vector<t_vect2>& a, const std::vector<t_vect2>& b) {
  double e = 0;
  for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) e = std::max(e, double(std::fabs(a[k][1] - b[k][1])));
  return e;
}

// The largest distance from an edge pole to the nearest pole of the other edge.
double EcartBords(const std::vector<t_vect2>& a, const std::vector<t_vect2>& b) {
  double e = 0;
  for (const t_vect2& p : a) {
    double d = 1e9;
    for (const t_vect2& q : b) d = std::min(d, double(std::hypot(p[0] - q[0], p[1] - q[1])));
    e = std::max(e, d);
  }
  return e;
}

void PoserTakeUp(t_couture& c, float p_valeur, float p_distance) {
  c.f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  c.f_PanelTakeUpParams->f_takeUpValueStartPt = c.f_PanelTakeUpParams->f_takeUpValueEndPt = p_valeur;
  c.f_PanelTakeUpParams->f_takeUpDistanceStartPt = c.f_PanelTakeUpParams->f_takeUpDistanceEndPt = p_distance;
}

// A take-up of 0.05 over 0.8 at both ends of the one seam of the cambered sail.
constexpr float kTakeUp = 0.05f, kDistanceTakeUp = 0.8f;

TEST(PincesTakeUp, SeamDartAndEdgesFollowTheTakeUp) {
  testsupport::ScriptedDialogs dialogs;
  ZoneMouleTest z(/*cambre=*/true);
  auto c = ZoneMouleTest::CoutureAuMilieu(*z.zone, 0.5f, {1, 0.05f});
  t_couture* couture = c.get();
  z.zone->ajouter_couture(std::move(c));
  const auto avant = Poles(zone_panneaux::get_SplinePinceAvant(*z.zone, 0));
  const auto pince = Poles(zone_panneaux::get_SplinePince(*z.zone, 0));
  ASSERT_EQ(pince.size(), 20u);

  PoserTakeUp(*couture, kTakeUp, kDistanceTakeUp);
  z.zone->invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  const auto avantT = Poles(zone_panneaux::get_SplinePinceAvant(*z.zone, 0));
  const auto pinceT = Poles(zone_panneaux::get_SplinePince(*z.zone, 0));
  ASSERT_EQ(pinceT.size(), 20u);
  // The edge under the seam is pulled in at its ends: its poles move by a good part of
  // the take-up, and no more than it.
  EXPECT_GT(EcartBords(avantT, avant), 0.4 * kTakeUp);
  EXPECT_LT(EcartBords(avantT, avant), 1.5 * kTakeUp);
  // The dart widens by about the take-up, still closed at both ends.
  EXPECT_GT(EcartLargeur(pinceT, pince), 0.5 * kTakeUp);
  EXPECT_LT(EcartLargeur(pinceT, pince), 2 * kTakeUp);
  EXPECT_EQ(pinceT.front()[1], 0);
  EXPECT_EQ(pinceT.back()[1], 0);
}

TEST(PincesTakeUp, ZoneSeamDartFollowsTheTakeUp) {
  testsupport::ScriptedDialogs dialogs;
  ZoneMouleTest z(/*cambre=*/true);
  zone_reconstruction::Couper_Zone(*z.zone, ZoneMouleTest::CoutureAuMilieu(*z.zone, 0.5f, {1, 0.05f}), 0, true);
  const auto pince = Poles(zone_panneaux::Get_SplinePinceCoutureFille(*z.zone));
  ASSERT_FALSE(z.zone->Get_SplinePinceCoutureFilleIsApprox());
  ASSERT_EQ(pince.size(), 20u);
  PoserTakeUp(*z.zone->couture_fille(), kTakeUp, kDistanceTakeUp);
  z.zone->invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  const auto pinceT = Poles(zone_panneaux::Get_SplinePinceCoutureFille(*z.zone));
  ASSERT_EQ(pinceT.size(), 20u);
  EXPECT_GT(EcartLargeur(pinceT, pince), 0.5 * kTakeUp);
  EXPECT_LT(EcartLargeur(pinceT, pince), 2 * kTakeUp);
}

// A seam of a fixed 3D polyline.
class CoutureFixeTU : public t_couture {
public:
  explicit CoutureFixeTU(std::initializer_list<t_vect3> pts) {
    f_polygone3d = std::make_unique<t_polygone_3d>();
    for (const t_vect3& v : pts) f_polygone3d->ajouter(v);
    f_polygone3d_Ok = true;
  }
  void CalculerPolygone3d() override {}
};

TEST(PincesTakeUp, AnEdgeOfOnePointGivesTheOnePointDart) {
  testsupport::ScriptedDialogs dialogs;
  t_VoileSk voile;
  voile.f_PlanDeCoupe = std::make_unique<t_plan_de_coupe>(&voile, 0);
  t_plan_de_coupe* plan = voile.f_PlanDeCoupe.get();
  auto coins = std::make_unique<t_polygone_3d>();
  auto contour = std::make_unique<t_polygone_3d>();
  auto indices = std::make_unique<t_liste_indice>();
  for (const t_vect3& v : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{2, 2, 0}, t_vect3{0, 2, 0}}) {
    coins->ajouter(v);
    contour->ajouter(v);
    indices->ajouter(indices->Count());
  }
  plan->f_arbre_zones = std::make_unique<t_arbre_zones>(std::move(coins), std::move(indices), std::move(contour),
                                                        plan, nullptr, nullptr);
  t_arbre_zones& z = *plan->f_arbre_zones;
  // A plain seam across the square, then one shrunk to a single point.
  z.ajouter_couture(std::make_unique<CoutureFixeTU>(std::initializer_list<t_vect3>{{0, 1, 0}, {2, 1, 0}}));
  z.ajouter_couture(std::make_unique<CoutureFixeTU>(std::initializer_list<t_vect3>{{0, 1.5f, 0}}));
  EXPECT_EQ(zone_panneaux::get_SplinePince(z, 0)->nbPoles(), 20);
  ASSERT_LT(zone_panneaux::get_SplinePinceAvant(z, 1)->nbPoles(), 2);
  const auto pince = Poles(zone_panneaux::get_SplinePince(z, 1));
  ASSERT_EQ(pince.size(), 1u);
  EXPECT_EQ(pince[0][0], 0);
  EXPECT_EQ(pince[0][1], 0);
}

}  // namespace panneaux_pinces_takeup_test
