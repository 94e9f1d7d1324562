// The zone seam's dart (exact from the flat edges on both sides, approximate from two
// strips when a seam ends on the zone seam) and the strip flattening behind it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/panels/panneaux_bande_developpee.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace panneaux_pinces_fille_test {

// The root zone of a cutting plan of the flat or cambered test sail.
struct ZonePF : testsupport::ZoneMouleTest {
  using ZoneMouleTest::ZoneMouleTest;
  void CouperZone(float recou = 0) {
    zone_reconstruction::Couper_Zone(*zone, CoutureAuMilieu(*zone, 0.5f, {1, 0.05f}, recou), recou, true);
  }
};

TEST(SplinePinceCoutureFille, NoZoneSeamGivesAnEmptySpline) {
  testsupport::ScriptedDialogs dialogs;
  ZonePF z;
  z.zone->ajouter_couture(ZonePF::CoutureAuMilieu(*z.zone, 0.5f, {1, 0}));
  t_Spline* pince = zone_panneaux::Get_SplinePinceCoutureFille(*z.zone);
  ASSERT_NE(pince, nullptr);
  EXPECT_LE(pince->nbPoles(), 0);
  EXPECT_TRUE(z.zone->Get_SplinePinceCoutureFilleIsApprox());
}

TEST(SplinePinceCoutureFille, ExactMethodFromThePanelsOnBothSides) {
  testsupport::ScriptedDialogs dialogs;
  for (bool cambre : {false, true}) {
    SCOPED_TRACE(cambre);
    ZonePF z(cambre);
    z.CouperZone();
    // A seam across branch A that keeps clear of the zone seam.
    t_arbre_zones& A = *z.zone->branche_a();
    A.ajouter_couture(ZonePF::CoutureAuMilieu(A, 0.5f, {1, 0}));
    EXPECT_FALSE(zone_panneaux::CoutureFilleAvecExtremitesInternes(*z.zone, A));
    t_Spline* pince = zone_panneaux::Get_SplinePinceCoutureFille(*z.zone);
    EXPECT_FALSE(z.zone->Get_SplinePinceCoutureFilleIsApprox());
    ASSERT_EQ(pince->nbPoles(), 20);
    EXPECT_EQ(pince->ListePoints(0)[1], 0);
    EXPECT_EQ(pince->ListePoints(19)[1], 0);
    const float L = pince->ListePoints(19)[0];
    EXPECT_NEAR(L, z.zone->couture_fille()->polygone3d().longueur_dev(), 0.02f * L);
    float maxi = 0;
    for (int32_t k = 0; k < 20; ++k) maxi = std::max(maxi, std::fabs(pince->ListePoints(k)[1]));
    // Both sides of a seam of the flat sail are the same curve: no dart (1 mm).
    if (!cambre) {
      EXPECT_LT(maxi, 1e-3f);
    }
  }
}

TEST(SplinePinceCoutureFille, ExactMethodOnSplitZonesDevelopsThemWhole) {
  testsupport::ScriptedDialogs dialogs;
  ZonePF z;
  z.CouperZone();
  z.zone->branche_a()->SetZoneRefendue(true);
  z.zone->branche_b()->SetZoneRefendue(true);
  t_polygone_2d bord, contour;
  t_vect2 G{};
  ASSERT_TRUE(zone_panneaux::BordZoneRefendueCoteCouture(*z.zone, *z.zone->branche_a(), bord, contour, G));
  // In the chord frame of the zone seam: from the origin to its length on +x.
  EXPECT_NEAR(bord.premier()[0], 0, 1e-4);
  EXPECT_NEAR(bord.dernier()[1], 0, 1e-4);
  const float L = z.zone->couture_fille()->polygone3d().longueur_dev();
  EXPECT_NEAR(bord.dernier()[0], L, 0.02f * L);
  t_Spline* pince = zone_panneaux::Get_SplinePinceCoutureFille(*z.zone);
  EXPECT_FALSE(z.zone->Get_SplinePinceCoutureFilleIsApprox());
  ASSERT_EQ(pince->nbPoles(), 20);
  for (int32_t k = 0; k < 20; ++k) EXPECT_NEAR(pince->ListePoints(k)[1], 0, 1e-3f) << k;
}

TEST(SplinePinceCoutureFille, TheSeamListWithDartsCarriesTheZoneSeamsComputedDart) {
  testsupport::ScriptedDialogs dialogs;
  ZonePF z;
  z.CouperZone();
  std::vector<t_couture*> coutures;
  std::vector<t_Spline*> pinces;
  zone_panneaux::RemplirListCouturesAvecPince(*z.zone, coutures, pinces, nullptr, nullptr);
  ASSERT_EQ(coutures.size(), 1u);
  EXPECT_EQ(coutures[0], z.zone->couture_fille());
  ASSERT_EQ(pinces.size(), 1u);
  EXPECT_EQ(pinces[0]->nbPoles(), 20);
}

struct CasApprox {
  bool cambre;
  float recouvrement;
};

TEST(SplinePinceCoutureFille, ASeamEndingOnTheZoneSeamSelectsTheApproximateMethod) {
  testsupport::ScriptedDialogs dialogs;
  for (const CasApprox& cas : {CasApprox{false, 0}, CasApprox{true, 0}, CasApprox{false, 0.02f}}) {
    SCOPED_TRACE(testing::Message() << cas.cambre << " " << cas.recouvrement);
    ZonePF z(cas.cambre);
    z.CouperZone(cas.recouvrement);
    // A steep seam of branch B from the zone seam's middle to the far edge.
    t_arbre_zones& B = *z.zone->branche_b();
    B.ajouter_couture(ZonePF::CoutureAuMilieu(B, 0.5f, {0.2f, 1}));
    ASSERT_TRUE(zone_panneaux::CoutureFilleAvecExtremitesInternes(*z.zone, B));
    EXPECT_FALSE(zone_panneaux::CoutureFilleAvecExtremitesInternes(*z.zone, *z.zone->branche_a()));
    t_Spline* pince = zone_panneaux::Get_SplinePinceCoutureFille(*z.zone);
    EXPECT_TRUE(z.zone->Get_SplinePinceCoutureFilleIsApprox());
    ASSERT_EQ(pince->nbPoles(), 11);
    const float Lc = z.zone->couture_fille()->polygone3d().longueur_dev();
    for (int32_t k = 0; k <= 10; ++k) {
      // Tenths of the flat chord seam; on the flat sail both strips keep its edge straight.
      EXPECT_NEAR(pince->ListePoints(k)[0], k * pince->ListePoints(10)[0] / 10, 1e-4f) << k;
      if (!cas.cambre) {
        EXPECT_NEAR(pince->ListePoints(k)[1], 0, 1e-3f) << k;
      }
    }
    EXPECT_NEAR(pince->ListePoints(10)[0], Lc, 0.05f * Lc);
    // Each request computes again.
    EXPECT_EQ(zone_panneaux::Get_SplinePinceCoutureFille(*z.zone)->nbPoles(), 11);
  }
}

// Two parallel 3D lines a strip of width w apart, n points each.
t_polygone_3d LignePF(float y, float z, int32_t n) {
  t_polygone_3d p;
  for (int32_t k = 0; k < n; ++k) p.ajouter({float(k) * 2.f / float(n - 1), y, z});
  return p;
}

TEST(BandeDeveloppee, AFlatStripKeepsItsShapeAndItsGrainAlongTheSecondLine) {
  testsupport::ScriptedDialogs dialogs;
  std::unique_ptr<t_ImageBase> bande = DevelopperBandePanneauEntrePolylignes(LignePF(0.3f, 0, 20), LignePF(0, 0, 20));
  ASSERT_NE(bande, nullptr);
  const int32_t i1 = bande->f_idDroitFil1, i2 = bande->f_idDroitFil2;
  ASSERT_GE(i1, 0);
  ASSERT_GE(i2, 0);
  const t_vect2 a = bande->get_pointXY(i1), b = bande->get_pointXY(i2);
  // The grain points are the second line's ends: 2 apart.
  EXPECT_NEAR(std::hypot(b[0] - a[0], b[1] - a[1]), 2, 1e-3);
  // The strip is 2 by 0.3.
  const t_cadre cadre = [&] {
    t_polygone_2d p;
    const int32_t n = bande->NpointsContour() > 0 ? bande->NpointsContour() : bande->Count();
    for (int32_t i = 0; i < n; ++i) p.Ajouter(bande->get_pointXY(i));
    return p.Cadre(true);
  }();
  EXPECT_NEAR(std::max(cadre.largeur, cadre.hauteur), 2, 1e-2);
  EXPECT_NEAR(std::min(cadre.largeur, cadre.hauteur), 0.3f, 1e-2);
}

TEST(BandeDeveloppee, ALineOfOnePointGivesNothing) {
  EXPECT_EQ(DevelopperBandePanneauEntrePolylignes(LignePF(0.3f, 0, 1), LignePF(0, 0, 20)), nullptr);
  EXPECT_EQ(DevelopperBandePanneauEntrePolylignes(LignePF(0.3f, 0, 20), t_polygone_3d()), nullptr);
}

}  // namespace panneaux_pinces_fille_test
