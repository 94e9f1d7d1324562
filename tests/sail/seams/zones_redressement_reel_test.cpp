// The straightening of a zone seam between split zones on real test sails: the panel on
// the chosen side gets a straight edge, the other side keeps its seams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/unit_spline.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace zones_redressement_reel_test {

// The root zone of a cutting plan of the flat or cambered test sail, cut by a zone seam
// into two split zones.
struct ZoneRR : testsupport::ZoneMouleTest {
  using ZoneMouleTest::ZoneMouleTest;
  static t_res_idpoly Coupe(t_arbre_zones& z, float h, float pente) { return CoupeAuMilieu(z, h, {1, pente}); }
  // A zone seam across the middle, bowed by p_creux of its chord, both branches split.
  void Refendre(float p_creux) {
    auto c = CoutureAuMilieu(*zone, 0.5f, {1, 0.1f});
    if (p_creux != 0) {
      const t_vect2 A = testsupport::PointControle(*c, 0), B = testsupport::PointControle(*c, 2);
      c->f_courbe->set_point_controle(1, {(A[0] + B[0]) / 2 - p_creux * (B[1] - A[1]),
                                          (A[1] + B[1]) / 2 + p_creux * (B[0] - A[0])});
      c->invaliderCouture();
    }
    CouperEnZonesRefendues(std::move(c));
  }
  // The flat edge of the zone seam on the split zone of a side (right: p_droite).
  float FlecheCote(bool p_droite) {
    T_Spolaire spline;
    t_polygone_2d bord;
    if (!zone_panneaux::CalcSplinePincePourRedressementCouture(*zone, -1, spline, bord, p_droite, false)) return -1;
    float f = 0;
    for (const t_vect2& p : bord.Items()) f = std::max(f, std::fabs(p[1]));
    return f;
  }
};

using testsupport::PointControle;

struct CasRedressement {
  bool cambre;
  float creux;  // bow of the zone seam, share of its chord
  int32_t cote;  // 0 left panel, 1 right panel
};

TEST(RebuildZoneRefendueReel, TheChosenSidesPanelGetsAStraightEdge) {
  testsupport::ScriptedDialogs dialogs;
  const CasRedressement table[] = {{false, 0.05f, 1}, {false, -0.05f, 0}, {true, 0, 1}, {true, 0, 0}};
  for (const CasRedressement& cas : table) {
    SCOPED_TRACE(testing::Message() << cas.cambre << " " << cas.creux << " " << cas.cote);
    ZoneRR z(cas.cambre);
    z.plan->f_seuilStraightEdge = 0.002f;
    const float t = z.zone->GetSeuilStraightEdge();
    z.Refendre(cas.creux);
    ASSERT_TRUE(zone_coutures::IsCoutureFilleFlatZoneSeparation(*z.zone, true, true));
    const bool droite = cas.cote == 1;
    const float avant = z.FlecheCote(droite), autreAvant = z.FlecheCote(!droite);
    ASSERT_GT(avant, t);
    bool modifiee = false, ok = false;
    zone_coutures::RebuildZoneRefendue(*z.zone, /*p_forced=*/true, cas.cote, modifiee, ok);
    EXPECT_TRUE(modifiee);
    EXPECT_TRUE(ok);
    auto* courbe = dynamic_cast<t_courbe_spolaire*>(z.zone->couture_fille()->f_courbe.get());
    ASSERT_NE(courbe, nullptr);
    EXPECT_EQ(courbe->ListePoles().Count(), 40);
    EXPECT_LT(z.FlecheCote(droite), t);
    // On the cambered sail the other side does not come straight with it.
    if (cas.cambre) {
      EXPECT_GT(z.FlecheCote(!droite), std::min(autreAvant, avant) / 2);
    }

    // Straightened: a second pass leaves the seam.
    modifiee = false;
    zone_coutures::RebuildZoneRefendue(*z.zone, true, cas.cote, modifiee, ok);
    EXPECT_FALSE(modifiee);
    EXPECT_TRUE(ok);
  }
}

TEST(RebuildZoneRefendueReel, WithoutFlagsOrForcingNothingIsStraightened) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRR z(true);
  z.Refendre(0);
  t_couture* fille = z.zone->couture_fille();
  const t_vect2 milieu = PointControle(*fille, 1);
  bool modifiee = false, ok = false;
  zone_coutures::RebuildZoneRefendue(*z.zone, false, 1, modifiee, ok);
  EXPECT_FALSE(modifiee);
  EXPECT_TRUE(ok);
  EXPECT_EQ(z.zone->couture_fille(), fille);
  EXPECT_EQ(PointControle(*fille, 1), milieu);
  EXPECT_EQ(dynamic_cast<t_courbe_spolaire*>(fille->f_courbe.get()), nullptr);
}

TEST(RebuildZoneRefendueReel, AGeodesicZoneSeamIsReplacedThenStraightened) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRR z(true);
  z.plan->f_seuilStraightEdge = 0.002f;
  zone_reconstruction::Couper_Zone(*z.zone,
                                   std::make_unique<t_couture_Geo>(z.zone, z.Coupe(*z.zone, 0.5f, 0.1f), 0,
                                                                   DispoContraintesParDefaut(), false, false, false, 0),
                                   0, true);
  z.zone->branche_a()->SetZoneRefendue(true);
  z.zone->branche_b()->SetZoneRefendue(true);
  ASSERT_NE(dynamic_cast<t_couture_Geo*>(z.zone->couture_fille()), nullptr);
  bool modifiee = false, ok = false;
  zone_coutures::RebuildZoneRefendue(*z.zone, true, 1, modifiee, ok);
  // The zone was cut again with a plain copy: the straightening works on that one.
  t_couture* fille = z.zone->couture_fille();
  ASSERT_NE(fille, nullptr);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(fille), nullptr);
  auto* courbe = dynamic_cast<t_courbe_spolaire*>(fille->f_courbe.get());
  ASSERT_NE(courbe, nullptr);
  EXPECT_EQ(courbe->ListePoles().Count(), 40);
  EXPECT_TRUE(modifiee);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(z.zone->branche_a()->ZoneRefendue());
  EXPECT_LT(z.FlecheCote(true), z.zone->GetSeuilStraightEdge());
}

std::vector<t_arbre_zones*> g_visitesReel;
void NoterReel(t_arbre_zones* p_zone, int32_t, int32_t) { g_visitesReel.push_back(p_zone); }

TEST(RebuildZoneRefendueReel, TheWalkStraightensTheSeparatingSeamOnlyAndKeepsItsOrder) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRR z(true);
  z.plan->f_seuilStraightEdge = 0.002f;
  z.Refendre(0);
  // Branch B carries a zone seam of its own between zones that are not split.
  t_arbre_zones& B = *z.zone->branche_b();
  zone_reconstruction::Couper_Zone(B, ZoneRR::CoutureAuMilieu(B, 0.5f, {1, -0.2f}), 0, true);
  ASSERT_NE(B.couture_fille(), nullptr);
  EXPECT_FALSE(zone_coutures::IsCoutureFilleFlatZoneSeparation(B, true, true));
  t_couture* autre = B.couture_fille();
  const t_courbe* courbeAutre = autre->f_courbe.get();

  g_visitesReel.clear();
  t_arbre_zones::s_observateurRedressement = &NoterReel;
  bool modifiee = false, ok = true;
  zone_coutures::RebuildZoneRefendueRecurse(*z.zone, /*p_forced=*/true, /*p_useSide=*/1, modifiee, /*p_root=*/true, ok);
  t_arbre_zones::s_observateurRedressement = nullptr;
  EXPECT_TRUE(modifiee);
  EXPECT_TRUE(ok);
  // The root, then branch A, then branch B and its branches.
  ASSERT_EQ(g_visitesReel.size(), 5u);
  EXPECT_EQ(g_visitesReel[0], z.zone);
  EXPECT_EQ(g_visitesReel[1], z.zone->branche_a());
  EXPECT_EQ(g_visitesReel[2], &B);
  EXPECT_EQ(g_visitesReel[3], B.branche_a());
  EXPECT_EQ(g_visitesReel[4], B.branche_b());
  EXPECT_LT(z.FlecheCote(true), z.zone->GetSeuilStraightEdge());
  // The seam inside branch B is neither converted nor replaced.
  EXPECT_EQ(B.couture_fille(), autre);
  EXPECT_EQ(autre->f_courbe.get(), courbeAutre);
  EXPECT_EQ(dynamic_cast<const t_courbe_spolaire*>(courbeAutre), nullptr);
}

}  // namespace zones_redressement_reel_test
