// Polar-spline straightening: its stop rules and the zone seam's edge on a split zone;
// the angle adjustment when the turned line misses the outline.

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
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"
#include "support/zone_moule_fixture.h"

namespace panneaux_redressement_rest_test {

// The root zone of a cutting plan of the flat or cambered test sail.
struct ZoneRR : testsupport::ZoneMouleTest {
  using ZoneMouleTest::ZoneMouleTest;
  const t_polygone_2d& R() { return *zone->contour()->Get_polygone_projete(); }
  t_couture* AjouterCouture(float h, const t_vect2& p_dir) {
    auto c = CoutureAuMilieu(*zone, h, p_dir);
    t_couture* vue = c.get();
    zone->ajouter_couture(std::move(c));
    return vue;
  }
};

// The largest distance of an edge's points from its chord, the edge in its chord frame.
float FlecheRR(const t_polygone_2d& p_bord) {
  float f = 0;
  for (const t_vect2& p : p_bord.Items()) f = std::max(f, std::fabs(p[1]));
  return f;
}

TEST(RedresserSPolaire, StopsAtIteration350AndKeepsTheBestControlPoints) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRR z(true);
  t_couture* c = z.AjouterCouture(0.5f, {1, 0.1f});
  zone_coutures::ConvertSeamTypeToSPolaire(*z.zone, c);
  T_Spolaire spline;
  t_polygone_2d bord;
  ASSERT_TRUE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, 0, spline, bord, true, false));
  const float avant = FlecheRR(bord);
  // A tolerance no edge reaches: the iterations run out or diverge.
  bool ok = true, modifiee = false;
  int32_t tours = 0;
  const int32_t developpements = t_arbre_zones::s_compteurDeveloppementsRedressement;
  zone_panneaux::RedresserSPolaire(*z.zone, 0, c->f_courbe.get(), c, true, ok, 1e-7f, tours, false, modifiee);
  EXPECT_TRUE(modifiee);
  EXPECT_FALSE(ok);
  EXPECT_GE(tours, 1);
  EXPECT_LE(tours, 350);
  // One flat edge per iteration.
  EXPECT_LE(t_arbre_zones::s_compteurDeveloppementsRedressement - developpements, tours + 1);
  auto* courbe = dynamic_cast<t_courbe_spolaire*>(c->f_courbe.get());
  ASSERT_NE(courbe, nullptr);
  EXPECT_EQ(courbe->ListePoles().Count(), 40);
  // The control points left are the best found, at least as good as the first iteration's.
  ASSERT_TRUE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, 0, spline, bord, true, false));
  EXPECT_LT(FlecheRR(bord), avant / 10);

  // Straightened again with a tolerance it now meets: nothing changes.
  zone_panneaux::RedresserSPolaire(*z.zone, 0, c->f_courbe.get(), c, true, ok, 0.002f, tours, false, modifiee);
  EXPECT_FALSE(modifiee);
  EXPECT_TRUE(ok);
  EXPECT_EQ(tours, 0);
}

// A zone seam across the root with both branches split.
struct ZoneRefendueRR : ZoneRR {
  explicit ZoneRefendueRR(bool cambre) : ZoneRR(cambre) {
    CouperEnZonesRefendues(CoutureAuMilieu(*zone, 0.5f, {1, 0.1f}));
  }
  // The branch whose corner barycentre lies right of the zone seam.
  t_arbre_zones* BrancheADroite() {
    t_vect2 G{0, 0};
    const t_polygone_3d& coins = *zone->branche_a()->contour_Non_Flat_zone()->coins();
    for (const t_vect3& q : coins.Items()) {
      const t_vect2 p = zone->contour()->Projeter_Point3d_Sur_PlanRef(q);
      G = {G[0] + p[0] / float(coins.Count()), G[1] + p[1] / float(coins.Count())};
    }
    const bool aDroite = zone->couture_fille()->polygone2d_projection().est_a_droite(G);
    return aDroite ? zone->branche_a() : zone->branche_b();
  }
};

TEST(CalcSplinePincePourRedressementCouture, ZoneSeamEdgeComesFromTheSplitZoneOnTheChosenSide) {
  testsupport::ScriptedDialogs dialogs;
  ZoneRefendueRR z(true);
  t_arbre_zones* droite = z.BrancheADroite();
  t_arbre_zones* gauche = droite == z.zone->branche_a() ? z.zone->branche_b() : z.zone->branche_a();
  const float L = z.zone->couture_fille()->polygone3d().longueur_dev();
  for (bool aDroite : {true, false}) {
    SCOPED_TRACE(aDroite);
    T_Spolaire spline;
    t_polygone_2d bord, attendu, contour;
    t_vect2 G{};
    ASSERT_TRUE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, -1, spline, bord, aDroite, false));
    ASSERT_TRUE(zone_panneaux::BordZoneRefendueCoteCouture(*z.zone, aDroite ? *droite : *gauche, attendu, contour, G));
    ASSERT_GE(bord.Count(), 3);
    EXPECT_EQ(spline.nbPoles(), bord.Count());
    EXPECT_NEAR(bord.premier()[0], 0, 1e-4);
    EXPECT_NEAR(bord.dernier()[1], 0, 1e-4);
    EXPECT_NEAR(bord.dernier()[0], L, 0.02f * L);
    // The split zone developed whole on that side gives the same edge (1 mm).
    ASSERT_EQ(bord.Count(), attendu.Count());
    for (int32_t k = 0; k < bord.Count(); ++k) {
      EXPECT_NEAR(bord.get_element(k)[0], attendu.get_element(k)[0], 1e-3f) << k;
      EXPECT_NEAR(bord.get_element(k)[1], attendu.get_element(k)[1], 1e-3f) << k;
    }
  }
  // Branches that are not split: no edge for the zone seam.
  z.zone->branche_a()->SetZoneRefendue(false);
  T_Spolaire spline;
  t_polygone_2d bord;
  EXPECT_FALSE(zone_panneaux::CalcSplinePincePourRedressementCouture(*z.zone, -1, spline, bord,
                                                                     z.BrancheADroite() == z.zone->branche_a(), false));
  EXPECT_EQ(bord.Count(), 0);
}

struct CasLigneTournee {
  float angle;     // the block's angle, radians
  bool seamTurns;  // the turned line cuts the outline twice
};

TEST(AjusterAngleCouture, ATurnedLineThatOnlyTouchesTheOutlineLeavesTheSeam) {
  testsupport::ScriptedDialogs dialogs;
  // A seam from the tack corner to the leech over a parallel one from the foot: at the
  // corner a line turned out of the sail's right angle touches the outline only there.
  for (const CasLigneTournee& cas : {CasLigneTournee{1.047f, false}, CasLigneTournee{0.05f, true}}) {
    SCOPED_TRACE(cas.angle);
    ZoneRR z;
    float xmin = 1e9f, ymin = 1e9f;
    for (const t_vect2& p : z.R().Items()) xmin = std::min(xmin, p[0]), ymin = std::min(ymin, p[1]);
    auto poser = [&](const t_vect2& P) {
      t_res_idpoly res;
      IntersectionDroitePolyOrientee(z.R(), P, {1, 0.3f}, res);
      auto c = std::make_unique<t_couture>(z.zone, res, 0, cubik, DispoContraintesParDefaut(), false, false, false, 0);
      t_couture* vue = c.get();
      z.zone->ajouter_couture(std::move(c));
      return vue;
    };
    poser({xmin + 2, ymin});
    t_couture* c = poser({xmin, ymin});
    const t_vect2 A = testsupport::PointControle(*c, 0), B = testsupport::PointControle(*c, 2);
    ASSERT_NEAR(A[0], xmin, 1e-4);
    ASSERT_NEAR(A[1], ymin, 1e-4);
    T_BlocScriptDecoupe bloc;
    bloc.f_decallageAngulaireEntreCoutures = cas.angle;
    int32_t tours = -1;
    zone_panneaux::AjusterAngleCouture(*z.zone, 1, *c, bloc, nullptr, 2, tours);
    EXPECT_GE(tours, 1);
    EXPECT_LE(tours, 5);
    const t_vect2 A2 = testsupport::PointControle(*c, 0), B2 = testsupport::PointControle(*c, 2);
    const float bouge = std::hypot(A2[0] - A[0], A2[1] - A[1]) + std::hypot(B2[0] - B[0], B2[1] - B[1]);
    if (cas.seamTurns) {
      EXPECT_GT(bouge, 1e-3f);
    } else {
      // Every pass measured the same opening and left the seam.
      EXPECT_EQ(tours, 5);
      EXPECT_EQ(bouge, 0.f);
    }
  }
}

}  // namespace panneaux_redressement_rest_test
