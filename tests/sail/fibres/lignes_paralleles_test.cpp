// Parallel tape lines on the small square zone taken as a flat sail: offset lines, one
// parallel line within the zone (and outside it along the margin), and the family of a
// parallel script. Lengths within 1e-4.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"

namespace lignes_paralleles_test {

using testsupport::ZoneFibresCarree;

constexpr double kTol = 1e-4;

// The signed distance of a plan point from the vertical line x = 1 of the square, along
// the plan image of +x.
struct Carre {
  ZoneFibresCarree z{false};
  double Abscisse(const t_vect2& p) {
    const t_vect2 O = z.Plan(0, 0), X = z.Plan(1, 0);
    return (double(p[0] - O[0]) * (X[0] - O[0]) + double(p[1] - O[1]) * (X[1] - O[1]));
  }
  double Ordonnee(const t_vect2& p) {
    const t_vect2 O = z.Plan(0, 0), Y = z.Plan(0, 1);
    return (double(p[0] - O[0]) * (Y[0] - O[0]) + double(p[1] - O[1]) * (Y[1] - O[1]));
  }
  t_polygone_2d Verticale(float x, float y0 = 0.2f, float y1 = 1.8f) {
    t_polygone_2d p;
    p.ajouter(z.Plan(x, y0));
    p.ajouter(z.Plan(x, (y0 + y1) / 2));
    p.ajouter(z.Plan(x, y1));
    return p;
  }
  // The common abscissa of a line's points; NaN when they differ.
  double AbscisseLigne(const t_polygone_2d& p) {
    const double a = Abscisse(p.get_element(0));
    for (const t_vect2& q : p.Items())
      if (std::fabs(Abscisse(q) - a) > kTol) return NAN;
    return a;
  }
  std::unique_ptr<t_ScriptStringSail> Script(float largeur, int32_t g) {
    auto s = std::make_unique<t_ScriptStringSail>();
    s->f_tapeScriptMode = 2;
    s->f_tapeWidth = largeur;
    s->f_tapeNbPathMax = g;
    return s;
  }
  std::vector<double> Famille(const t_ScriptStringSail& s, t_liste_indice* codes = nullptr) {
    t_liste_polygone_2d l;
    zone_fibres::CalculerLignesParalleles(*z.zone, l, codes, nullptr, {1, 0, 0}, {1, 2, 0}, true, /*p_voilePlate=*/true,
                                          s, nullptr);
    std::vector<double> x;
    for (const auto& p : l.Items()) x.push_back(AbscisseLigne(*p));
    return x;
  }
};

TEST(DecalageSurface, AFlatOffsetLiesAtItsDistanceOnTheSideOfItsSign) {
  Carre c;
  const t_polygone_2d base = c.Verticale(1);
  auto plus = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, base, false, true, nullptr, 0.1f);
  auto moins = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, base, false, true, nullptr, -0.1f);
  ASSERT_NE(plus, nullptr);
  ASSERT_NE(moins, nullptr);
  const double a = c.AbscisseLigne(*plus), b = c.AbscisseLigne(*moins);
  EXPECT_NEAR(std::fabs(a - 1), 0.1, kTol);
  EXPECT_NEAR(a - 1, -(b - 1), kTol);
  // It runs along the whole base.
  EXPECT_NEAR(c.Ordonnee(plus->get_element(0)), 0.2, kTol);
  EXPECT_NEAR(c.Ordonnee(plus->get_element(plus->Count() - 1)), 1.8, kTol);
  // A null offset is the base itself.
  auto nul = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, base, false, true, nullptr, 0);
  ASSERT_NE(nul, nullptr);
  EXPECT_NEAR(c.AbscisseLigne(*nul), 1, kTol);
}

TEST(DecalageSurface, AnOffsetThatTurnsBackIsRejected) {
  Carre c;
  // A narrow hairpin offset inward by more than its half width folds over.
  t_polygone_2d epingle;
  for (const float y : {0.5f, 1.0f, 1.5f}) epingle.ajouter(c.z.Plan(1, y));
  for (const float y : {1.5f, 1.0f, 0.5f}) epingle.ajouter(c.z.Plan(1.1f, y));
  auto a = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, epingle, false, true, nullptr, 0.3f);
  auto b = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, epingle, false, true, nullptr, -0.3f);
  EXPECT_TRUE(a == nullptr || b == nullptr);
  EXPECT_EQ(zone_fibres::DecalerCourbeSurSurface(*c.z.zone, t_polygone_2d{}, false, true, nullptr, 0.1f), nullptr);
}

TEST(LigneParallele, OutsideTheZoneItIsLaidAlongTheMarginWhenItsTapeReachesIn) {
  struct Cas {
    float base, decalage, largeur;
    bool posee;
  };
  for (const Cas& k : {Cas{1.8f, 0.25f, 0.3f, true}, Cas{1.95f, 0.25f, 0.2f, false}}) {
    Carre c;
    const t_polygone_2d& O = *c.z.zone->contour()->Get_polygone_projete();
    t_polygone_2d marge;
    const float w = k.largeur;
    for (const auto& p : {std::pair{-w, -w}, std::pair{2 + w, -w}, std::pair{2 + w, 2 + w}, std::pair{-w, 2 + w},
                          std::pair{-w, -w}})
      marge.ajouter(c.z.Plan(p.first, p.second));
    // The sign that offsets toward +x, as the plane turns it.
    auto essai = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, c.Verticale(1), false, true, nullptr, 0.1f);
    ASSERT_NE(essai, nullptr);
    const float signe = c.AbscisseLigne(*essai) > 1 ? 1 : -1;
    auto l = zone_fibres::CalculerLigneParallele(*c.z.zone, c.Verticale(k.base), O, false, true, true, false, nullptr,
                                                 false, w, signe * k.decalage, &marge);
    ASSERT_EQ(l != nullptr, k.posee) << k.base;
    if (!l) continue;
    EXPECT_NEAR(c.AbscisseLigne(*l) - k.base, k.decalage, kTol);
    // Limited to the widened outline.
    std::vector<double> y;
    for (const t_vect2& q : l->Items()) y.push_back(c.Ordonnee(q));
    EXPECT_NEAR(*std::min_element(y.begin(), y.end()), -w, kTol);
    EXPECT_NEAR(*std::max_element(y.begin(), y.end()), 2 + w, kTol);
  }
}

TEST(LigneParallele, OutsideTheZoneALaidLineStaysOutsideItOnItsOwnStraightLine) {
  // A slanting base whose offset lies beside the zone's right side: straight on, the
  // offset would run into the zone through its lower right corner before it meets the
  // widened outline below.
  Carre c;
  const float w = 0.5f;
  const t_polygone_2d& O = *c.z.zone->contour()->Get_polygone_projete();
  t_polygone_2d marge;
  for (const auto& p : {std::pair{-w, -w}, std::pair{2 + w, -w}, std::pair{2 + w, 2 + w}, std::pair{-w, 2 + w},
                        std::pair{-w, -w}})
    marge.ajouter(c.z.Plan(p.first, p.second));
  t_polygone_2d base;
  base.ajouter(c.z.Plan(1.6f, 1.0f));
  base.ajouter(c.z.Plan(1.9f, 1.9f));
  // The sign that offsets toward +x, as the plane turns it.
  auto essai = zone_fibres::DecalerCourbeSurSurface(*c.z.zone, base, false, true, nullptr, 0.1f);
  ASSERT_NE(essai, nullptr);
  const float signe = c.Abscisse(essai->get_element(0)) > c.Abscisse(base.get_element(0)) ? 1 : -1;
  auto l = zone_fibres::CalculerLigneParallele(*c.z.zone, base, O, false, true, true, false, nullptr, false, w,
                                               signe * 0.45f, &marge);
  ASSERT_NE(l, nullptr);
  ASSERT_GE(l->Count(), 2);
  // The offset's straight line: through (1.6, 1) + 0.45 n, n the unit right normal of (0.3, 0.9).
  const double lb = std::hypot(0.3, 0.9), nx = 0.9 / lb, ny = -0.3 / lb;
  const double x0 = 1.6 + 0.45 * nx, y0 = 1.0 + 0.45 * ny;
  const double pente = 0.3 / 0.9;  // dx / dy along it
  std::vector<std::pair<double, double>> pts;
  for (const t_vect2& q : l->Items()) pts.emplace_back(c.Abscisse(q), c.Ordonnee(q));
  for (const auto& [x, y] : pts) {
    EXPECT_NEAR(x, x0 + (y - y0) * pente, 1e-5) << y;  // on its own straight line
    EXPECT_GE(x, 2 - 1e-5) << y;                        // never inside the zone
  }
  // From where the straight line meets the zone's side up to the widened outline's side.
  const auto [xa, ya] = pts.front().second < pts.back().second ? pts.front() : pts.back();
  const auto [xb, yb] = pts.front().second < pts.back().second ? pts.back() : pts.front();
  const double yEntree = y0 + (2 - x0) / pente, ySortie = y0 + (2 + w - x0) / pente;
  EXPECT_NEAR(xa, 2, 1e-5);
  EXPECT_NEAR(ya, yEntree, 1e-5);
  EXPECT_NEAR(xb, 2 + w, 1e-5);
  EXPECT_NEAR(yb, ySortie, 1e-5);
  // Its length is the straight distance between its ends.
  double longueur = 0;
  for (size_t i = 1; i < pts.size(); ++i)
    longueur += std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
  EXPECT_NEAR(longueur, std::hypot(xb - xa, yb - ya), 1e-6);
}

TEST(LignesParalleles, FamilyByCountDensityAndKeptPasses) {
  struct Cas {
    const char* nom;
    int32_t g;
    float densite;
    int32_t garder;
    std::vector<double> ecarts;  // from the base, in the family's order, up to the sign
  };
  const std::vector<Cas> cas = {
      {"g = 1", 1, 1, 0, {0}},
      {"g = 3", 3, 1, 0, {-0.1, 0, 0.1}},
      {"g = 2", 2, 1, 0, {-0.05, 0.05}},
      {"g = 4", 4, 1, 0, {-0.15, -0.05, 0.05, 0.15}},
      {"g = 3, density 2", 3, 2, 0, {-0.05, 0, 0.05}},
      {"g = 5, keep 1", 5, 1, 1, {-0.1, 0.1}},
      {"g = 5, keep 2", 5, 1, 2, {-0.2, 0, 0.2}},
  };
  for (const Cas& k : cas) {
    Carre c;
    auto s = c.Script(0.1f, k.g);
    if (k.densite != 1) {
      auto station = std::make_unique<t_liste_reels>();
      station->Ajouter(k.densite);
      s->f_tapeDensities->ajouter(std::move(station));
    }
    s->f_tapeKeepPasses = k.garder;
    t_liste_indice codes;
    const std::vector<double> x = c.Famille(*s, &codes);
    ASSERT_EQ(x.size(), k.ecarts.size()) << k.nom;
    EXPECT_EQ(codes.Count(), int32_t(x.size())) << k.nom;
    for (int32_t code : codes.Items()) EXPECT_EQ(code, 2) << k.nom;
    // The negative side comes first, whichever way the plane turns it.
    const double sens = x.size() >= 2 && x.back() < x.front() ? -1 : 1;
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(sens * (x[i] - 1), k.ecarts[i], kTol) << k.nom << " " << i;
  }
}

TEST(LignesParalleles, WithoutALimitTheFamilyFillsTheZone) {
  Carre c;
  auto s = c.Script(0.1f, 0);
  const std::vector<double> x = c.Famille(*s);
  EXPECT_NEAR(double(x.size()), 2 / 0.1, 1.0);
  for (size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(std::fabs(x[i] - x[i - 1]), 0.1, kTol) << i;
}

TEST(LignesParalleles, SupportCurveBaseAndGeodesicLinesOnAFlatSail) {
  Carre c;
  auto s = c.Script(0.1f, 3);
  // A support polyline with a repeated point gives the same family as the two points.
  t_polygone_2d support;
  for (const float y : {0.0f, 1.0f, 1.0f, 2.0f}) support.ajouter(c.z.Plan(1, y));
  t_liste_polygone_2d l;
  zone_fibres::CalculerLignesParalleles(*c.z.zone, l, nullptr, &support, {}, {}, false, true, *s, nullptr);
  ASSERT_EQ(l.Count(), 3);
  EXPECT_NEAR(c.AbscisseLigne(*l.get_element(1)), 1, kTol);
  EXPECT_NEAR(std::fabs(c.AbscisseLigne(*l.get_element(0)) - c.AbscisseLigne(*l.get_element(2))), 0.2, kTol);
  // Geodesic lines on a flat sail keep their two ends only.
  s->f_GeodesikFibrePasses = true;
  t_liste_polygone_2d g;
  zone_fibres::CalculerLignesParalleles(*c.z.zone, g, nullptr, &support, {}, {}, false, true, *s, nullptr);
  ASSERT_EQ(g.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(g.get_element(i)->Count(), 2) << i;
    EXPECT_NEAR(c.AbscisseLigne(*g.get_element(i)), c.AbscisseLigne(*l.get_element(i)), kTol) << i;
  }
}

TEST(LignesParalleles, NoBaseCurveGivesNoFamily) {
  Carre c;
  auto s = c.Script(0.1f, 3);
  t_liste_polygone_2d l;
  t_polygone_2d vide;
  zone_fibres::CalculerLignesParalleles(*c.z.zone, l, nullptr, &vide, {}, {}, false, true, *s, nullptr);
  zone_fibres::CalculerLignesParalleles(*c.z.zone, l, nullptr, nullptr, {}, {}, false, true, *s, nullptr);
  EXPECT_EQ(l.Count(), 0);
}

// The quarter-cylinder test sail: its corners on the cylinder of radius 3, 8 high.
struct Cylindre {
  static constexpr float r = 3, h = 8;
  static testsupport::SailDesign Design() {
    testsupport::SailDesign d = testsupport::FlatSailDesign();
    d.triangle = {{r, 0, 0}, {r, 0, h}, {0, r, 0}, {0, r, h}};
    return d;
  }
  static testsupport::OptionsSurfaceTest Grille() {
    testsupport::OptionsSurfaceTest o;
    o.nbPatchHorizontaux = o.nbPatchVerticaux = 4;
    o.nS = o.nT = 13;
    return o;
  }
  testsupport::VoileMouleTest sail{Design(), testsupport::Cylindre(h, r), Grille()};
  std::unique_ptr<t_plan_de_coupe> plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), 3);
  t_arbre_zones* zone = plan->f_arbre_zones.get();
};

TEST(DecalageSurface, GeodesicOffsetsOnTheCylinderKeepTheirSurfaceDistance) {
  Cylindre c;
  // A vertical line of the cylinder whose samples avoid the patch borders (z = 2, 4, 6),
  // in the zone's plane.
  const double a0 = 0.6;
  t_polygone_2d base;
  for (const float z : {2.3f, 3.15f, 4.0f, 4.85f, 5.7f})
    base.ajouter(c.zone->contour()->Projeter_Point3d_Sur_PlanRef(
        {float(c.r * std::cos(a0)), float(c.r * std::sin(a0)), z}));
  for (const float x : {0.3f, -0.5f}) {
    t_polygone_3d ligne;
    auto l = zone_fibres::DecalerCourbeSurSurface(*c.zone, base, false, false, &ligne, x);
    ASSERT_NE(l, nullptr) << x;
    ASSERT_GE(ligne.Count(), 2) << x;
    double sens = 0;
    for (const t_vect3& p : ligne.Items()) {
      // The surface distance from the base is the arc along the horizontal circle.
      const double da = std::atan2(double(p[1]), double(p[0])) - a0;
      EXPECT_NEAR(c.r * std::fabs(da), std::fabs(x), 1e-3) << x;
      EXPECT_NEAR(std::hypot(double(p[0]), double(p[1])), c.r, 1e-2) << x;
      if (sens == 0) sens = da > 0 ? 1 : -1;
      EXPECT_EQ(da > 0 ? 1 : -1, sens) << x;
    }
  }
}

}  // namespace lignes_paralleles_test
