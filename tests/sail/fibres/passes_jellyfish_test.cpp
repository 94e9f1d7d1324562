// The spoke family (shape, radius, steps, angle lists, density search) and the jellyfish
// passes laid with it: on the flat test sail (surface = reference plane), off any surface
// on the small square zone, and from a guide curve. Angles within 1e-6 rad, lengths
// within 1e-4.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/fibres/famille_rayons.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/sail_fixtures.h"
#include "support/test_surface.h"
#include "support/zone_fibres_fixture.h"
#include "support/zone_moule_fixture.h"

namespace passes_jellyfish_test {

using namespace famillerayons;

constexpr double kPi = std::numbers::pi;
constexpr double kTolAngle = 1e-6;
constexpr double kTolLongueur = 1e-4;

t_familleRayons FamilleConstante(double R1, double R2, int32_t n, double ini, double fin) {
  return t_familleRayons({R1, R2, 0}, {.nbPas = n}, ini, fin);
}

// Rosette parameters: chord steps of spacing s on the shape.
t_familleRayons FamilleCorde(const t_formeRayons& forme, double s, double ini, double fin, bool ajuste) {
  t_pasRayons p;
  p.pasCorde = true;
  p.espacement = s;
  p.ajustementAuto = ajuste;
  return t_familleRayons(forme, p, ini, fin);
}

double Longueur(const t_polygone_2d& p) {
  return std::hypot(double(p.get_element(1)[0] - p.get_element(0)[0]), double(p.get_element(1)[1] - p.get_element(0)[1]));
}

// The direction angle of a spoke in the plane.
double Direction(const t_polygone_2d& p) {
  return std::atan2(double(p.get_element(1)[1] - p.get_element(0)[1]), double(p.get_element(1)[0] - p.get_element(0)[0]));
}

double Distance(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0] - b[0]), double(a[1] - b[1])); }

double EcartAngles(double a, double b) { return std::remainder(a - b, 2 * kPi); }

std::unique_ptr<t_ScriptStringSail> Script(float diametre, float diametre2, float ini, float fin) {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_JellyFish = true;
  s->f_JellyfishDiameter = diametre;
  s->f_JellyfishDiameter2 = diametre2;
  s->f_JellyfishAngleIni = ini;
  s->f_JellyfishAngleFin = fin;
  return s;
}

// ---- Angle lists

TEST(FamilleRayons, AngleListsOfFansAndStars) {
  struct Cas {
    const char* nom;
    int32_t n;
    double ini, fin;
    std::vector<double> attendus;
  };
  const double d = 0.3;
  const std::vector<Cas> cas = {
      {"fan of 4 steps", 4, 0, kPi / 2, {0, kPi / 8, kPi / 4, 3 * kPi / 8, kPi / 2}},
      {"full star", 4, 0, 2 * kPi, {0, kPi / 4, kPi / 2, 3 * kPi / 4}},
      {"full star from 0.3", 2, d, d + 2 * kPi, {d, d + kPi / 2}},
      {"star within its tolerance", 4, 0, 2 * kPi - 0.009, {0, kPi / 4, kPi / 2, 3 * kPi / 4}},
      // A step that does not move forward ends the list after its first angle.
      {"empty range", 4, 1, 1, {1}},
      {"small negative range", 4, 1, 1 - 0.5 * kUnDegre, {1}},
      {"no pass count", 0, 0, 1, {0}},
      {"negative range beyond a degree", 4, 1, 0.5, {}},
  };
  for (const Cas& c : cas) {
    auto f = FamilleConstante(1, 1, c.n, c.ini, c.fin);
    const std::vector<double> a = f.Angles();
    ASSERT_EQ(a.size(), c.attendus.size()) << c.nom;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.attendus[i], kTolAngle) << c.nom << " " << i;
  }
}

TEST(FamilleRayons, StepRoundingAndChordStep) {
  EXPECT_NEAR(ArrondirPas(1, 0.3, true), 0.25, 1e-12);
  EXPECT_NEAR(ArrondirPas(1, 0.3, false), 0.3, 1e-12);
  EXPECT_NEAR(ArrondirPas(1, 0.25, true), 0.25, 1e-12);
  // The chord step: the angle whose chord at the local radius is the spacing.
  auto f = FamilleCorde({0.5, 0.5, 0}, 0.05, 0, kPi / 2, false);
  EXPECT_NEAR(f.Pas(0.7), 2 * std::asin(0.05 / 1.0), 1e-12);
  // A spacing of 0, or wider than the diameter, lays one spoke.
  EXPECT_EQ(FamilleCorde({0.5, 0.5, 0}, 0, 0, kPi / 2, false).Angles().size(), 1u);
  EXPECT_EQ(FamilleCorde({0.5, 0.5, 0}, 2, 0, kPi / 2, false).Angles().size(), 1u);
  EXPECT_NEAR(RayonSelonLongueurLatte(0.5, 1, 0.8), 0.5, 1e-12);
  EXPECT_NEAR(RayonSelonLongueurLatte(0.5, 1, 0.3), 0.3, 1e-12);
  EXPECT_NEAR(RayonSelonLongueurLatte(0, 1, 0.3), 0.3, 1e-12);
  EXPECT_NEAR(RayonSelonLongueurLatte(0.5, 0.001, 0.3), 0.3, 1e-12);
}

// ---- Shape and radius

TEST(FamilleRayons, ShapePolygonIsAClosedEggOf201Points) {
  t_polygone_2d p;
  PolygoneForme({0.5, 0.3, 0.2}, p);
  ASSERT_EQ(p.Count(), 201);
  EXPECT_EQ(p.get_element(0), p.get_element(200));
  float haut = -1e9f, bas = 1e9f, droite = -1e9f;
  for (const t_vect2& q : p.Items()) haut = std::max(haut, q[1]), bas = std::min(bas, q[1]), droite = std::max(droite, q[0]);
  EXPECT_NEAR(haut, 0.5 * 1.2, 1e-6);
  EXPECT_NEAR(bas, -0.5 * 0.8, 1e-6);
  EXPECT_NEAR(droite, 0.3, 1e-6);
  // Without excentricity it is the ellipse.
  PolygoneForme({0.5, 0.3, 0}, p);
  EXPECT_NEAR(p.get_element(50)[0], 0.3, 1e-6);
  EXPECT_NEAR(p.get_element(100)[1], -0.5, 1e-6);
}

TEST(FamilleRayons, RadiusAtAnAngle) {
  auto cercle = FamilleConstante(0.4, 0.4, 4, 0, kPi);
  for (double a = 0; a < 2 * kPi; a += 0.37) EXPECT_NEAR(cercle.Rayon(a), 0.4, 1e-12) << a;
  auto ellipse = FamilleConstante(0.5, 0.25, 4, 0, kPi);
  EXPECT_NEAR(ellipse.Rayon(0), 0.5, 1e-12);
  EXPECT_NEAR(ellipse.Rayon(kPi / 2), 0.25, 1e-12);
  EXPECT_NEAR(ellipse.Rayon(kPi), 0.5, 1e-12);
  // Zero diameters: 0 where the formula divides by 0.
  auto nul = FamilleConstante(0, 0, 4, 0, kPi);
  EXPECT_EQ(nul.Rayon(0.3), 0);
  // The egg is read from its polygon: its top, its bottom and its side.
  t_familleRayons oeuf({0.5, 0.3, 0.2}, {.nbPas = 4}, 0, kPi);
  EXPECT_NEAR(oeuf.Rayon(0), 0.6, 1e-5);
  EXPECT_NEAR(oeuf.Rayon(kPi), 0.4, 1e-5);
  EXPECT_NEAR(oeuf.Rayon(kPi / 2), 0.3, 1e-5);
  t_familleRayons oeufNul({0, 0, 0.2}, {.nbPas = 4}, 0, kPi);
  EXPECT_EQ(oeufNul.Rayon(0.3), 0);
}

TEST(FamilleRayons, ExcentricFullStarIsSymmetricAboutItsQuarterTurn) {
  for (const double ini : {0.0, 0.4}) {
    auto f = FamilleCorde({0.5, 0.4, 0.3}, 0.05, ini, ini + 2 * kPi, false);
    const std::vector<double> a = f.Angles();
    ASSERT_GE(a.size(), 5u);
    const double milieu = ini + kPi / 2;
    EXPECT_NEAR(a.front(), ini, kTolAngle);
    // The stepped angles end near the quarter turn; the rest mirror them.
    ASSERT_EQ(a.size() % 2, 0u);
    const size_t dernier = a.size() / 2;
    EXPECT_LT(a[dernier], milieu + kUnDegre) << ini;
    EXPECT_GT(a[dernier], milieu - 0.1) << ini;
    for (size_t k = 1; k < a.size(); ++k) EXPECT_GT(a[k], a[k - 1]) << k;
    for (size_t k = 1; k < dernier; ++k) EXPECT_NEAR(a[dernier + k], 2 * milieu - a[dernier - k], kTolAngle) << k;
  }
}

// ---- Automatic density (rosette parameters)

TEST(FamilleRayons, DensitySearchKeepsItsCountAndEnds) {
  struct Cas {
    const char* nom;
    t_formeRayons forme;
    double s, ini, fin;
  };
  const std::vector<Cas> cas = {
      {"ellipse fan", {0.5, 0.3, 0}, 0.05, 0, kPi / 2},
      {"ellipse fan from 1", {0.5, 0.2, 0}, 0.07, 1, 2.3},
      {"ellipse star", {0.5, 0.3, 0}, 0.05, 0, 2 * kPi},
      {"circle fan", {0.5, 0.5, 0}, 0.11, 0, 1},
  };
  for (const Cas& c : cas) {
    auto f = FamilleCorde(c.forme, c.s, c.ini, c.fin, true);
    const std::vector<double> premiere = f.AnglesEventailOuEtoile(1);
    const double fin = f.Etoile() ? c.ini + kPi : c.fin;
    const size_t nombre = premiere.size() + (fin - premiere.back() > 0 ? 1 : 0);
    const std::vector<double> a = f.Angles();
    EXPECT_TRUE(std::fabs(f.EcartFinal()) < kDixiemeDeDegre || f.IterationsDensite() >= 1000) << c.nom;
    EXPECT_LE(f.IterationsDensite(), 1000 + 100) << c.nom;
    // The count stays fixed; a star may drop its last diameter.
    if (f.Etoile())
      EXPECT_TRUE(a.size() == nombre || a.size() + 1 == nombre) << c.nom;
    else
      EXPECT_EQ(a.size(), nombre) << c.nom;
    for (size_t i = 1; i < a.size(); ++i) EXPECT_GT(a[i], a[i - 1]) << c.nom;
  }
  // A range where only one angle fits: the search gives up without looping.
  auto une = FamilleCorde({0.5, 0.3, 0}, 0.05, 1, 1 - 0.5 * kUnDegre, true);
  const std::vector<double> a = une.Angles();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(a[0], 1, kTolAngle);
  EXPECT_LE(une.IterationsDensite(), 1000 + 100);
}

TEST(FamilleRayons, DensitySearchOfAStarDropsAThirdHalfDiameter) {
  auto f = FamilleCorde({0.5, 0.3, 0}, 0.05, 0, 2 * kPi, true);
  const std::vector<double> a = f.Angles();
  ASSERT_GT(a.size(), 2u);
  // No diameter comes back within half a step of the first one.
  EXPECT_GT(kPi - (a.back() - a.front()), f.Pas(0, f.FacteurDensite()) / 2 - 1e-9);
}

// ---- Spokes on a zone

// The flat test sail and a centre in it, the reference direction along +y.
struct VoilePlate {
  testsupport::ZoneMouleTest z;
  t_vect3 A{-3, 3, 0}, B{-3, 4, 0};
  t_vect2 Plan(const t_vect3& p) { return z.zone->contour()->Projeter_Point3d_Sur_PlanRef(p); }
};

TEST(PassesJellyfish, FanOnTheFlatSailIsStraightSpokesInAngleOrder) {
  VoilePlate v;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*v.z.zone, passes, nullptr, v.A, v.B, true, 4,
                                       *Script(1, -1, 0, float(kPi / 2)));
  ASSERT_EQ(passes.Count(), 5);
  const t_vect2 C = v.Plan(v.A);
  const double axe = Direction(*passes.get_element(0));
  const t_vect2 T = v.Plan(v.B);
  EXPECT_NEAR(EcartAngles(axe, std::atan2(double(T[1] - C[1]), double(T[0] - C[0]))), 0, 1e-5);
  double sens = 0;
  for (int32_t i = 0; i < passes.Count(); ++i) {
    const t_polygone_2d& p = *passes.get_element(i);
    ASSERT_EQ(p.Count(), 2) << i;
    // A fan reaches a fortieth of the diameter behind the centre and its radius beyond.
    EXPECT_NEAR(Distance(p.get_element(0), C), 1.0 / 40, kTolLongueur) << i;
    EXPECT_NEAR(Distance(p.get_element(1), C), 0.5, kTolLongueur) << i;
    EXPECT_NEAR(Longueur(p), 0.5 + 1.0 / 40, kTolLongueur) << i;
    const double e = EcartAngles(Direction(p), axe);
    if (i == 1) sens = e > 0 ? 1 : -1;
    EXPECT_NEAR(std::fabs(e), i * kPi / 8, 1e-5) << i;
    if (i > 0) { EXPECT_EQ(e > 0 ? 1 : -1, sens) << i; }
  }
}

TEST(PassesJellyfish, FullStarOnTheFlatSailIsDiametersThroughTheCentre) {
  VoilePlate v;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*v.z.zone, passes, nullptr, v.A, v.B, true, 4,
                                       *Script(1, 0.5f, 0, float(2 * kPi)));
  ASSERT_EQ(passes.Count(), 4);
  const t_vect2 C = v.Plan(v.A);
  const std::vector<double> rayons = {0.5, 0.5 * 0.25 / std::hypot(0.25 * std::cos(kPi / 4), 0.5 * std::sin(kPi / 4)),
                                      0.25, 0.5 * 0.25 / std::hypot(0.25 * std::cos(kPi / 4), 0.5 * std::sin(kPi / 4))};
  for (int32_t i = 0; i < 4; ++i) {
    const t_polygone_2d& p = *passes.get_element(i);
    // From the far rim through the centre: the inner length is the radius at θ + π.
    EXPECT_NEAR(Distance(p.get_element(0), C), rayons[size_t(i)], kTolLongueur) << i;
    EXPECT_NEAR(Distance(p.get_element(1), C), rayons[size_t(i)], kTolLongueur) << i;
    EXPECT_NEAR(Longueur(p), 2 * rayons[size_t(i)], kTolLongueur) << i;
  }
}

TEST(PassesJellyfish, ZeroDiametersGiveZeroLengthSpokesWithoutNaN) {
  VoilePlate v;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*v.z.zone, passes, nullptr, v.A, v.B, true, 2, *Script(0, 0, 0, float(kPi / 2)));
  ASSERT_EQ(passes.Count(), 3);
  for (const auto& p : passes.Items()) {
    for (const t_vect2& q : p->Items()) EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
    EXPECT_NEAR(Longueur(*p), 0, kTolLongueur);
  }
}

TEST(PassesJellyfish, CentreFromTheGuideCurve) {
  VoilePlate v;
  // A straight guide of length 1 in the plane, from (-3, 3) up to (-3, 4) on the sail.
  t_polygone_2d guide;
  guide.ajouter(v.Plan(v.A));
  guide.ajouter(v.Plan(v.B));
  auto s = Script(1, -1, 0, 0);
  s->f_JellyfishAttachToPos = 0.3f;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*v.z.zone, passes, &guide, {}, {}, false, 4, *s);
  ASSERT_EQ(passes.Count(), 1);
  const t_polygone_2d& p = *passes.get_element(0);
  const t_vect2 C = v.Plan({-3, 3.3f, 0});
  EXPECT_NEAR(Distance(p.get_element(0), C), 1.0 / 40, kTolLongueur);
  EXPECT_NEAR(Distance(p.get_element(1), C), 0.5, kTolLongueur);
  // Angle 0 runs along the guide.
  const t_vect2 G = v.Plan(v.B);
  EXPECT_NEAR(EcartAngles(Direction(p), std::atan2(double(G[1] - C[1]), double(G[0] - C[0]))), 0, 1e-5);
  // With the attach point found, the centre is A and the direction A→B.
  t_liste_polygone_2d autres;
  const t_vect3 A{-2, 5, 0}, B{-1, 5, 0};
  zone_fibres::CalculerPassesJellyfish(*v.z.zone, autres, &guide, A, B, true, 4, *s);
  ASSERT_EQ(autres.Count(), 1);
  const t_polygone_2d& q = *autres.get_element(0);
  EXPECT_NEAR(Distance(q.get_element(1), v.Plan(A)), 0.5, kTolLongueur);
  const t_vect2 a = v.Plan(A), b = v.Plan(B);
  EXPECT_NEAR(EcartAngles(Direction(q), std::atan2(double(b[1] - a[1]), double(b[0] - a[0]))), 0, 1e-5);
}

TEST(PassesJellyfish, OffTheSurfaceSpokesAreStraightFromTheCentre) {
  // The square zone has no surface: every point lies off it.
  testsupport::ZoneFibresCarree z(false);
  t_liste_polygone_2d passes;
  const t_vect3 A{1, 1, 0}, B{1, 2, 0};
  zone_fibres::CalculerPassesJellyfish(*z.zone, passes, nullptr, A, B, true, 2, *Script(0.8f, -1, 0, float(kPi)));
  ASSERT_EQ(passes.Count(), 3);
  const t_vect2 C = z.Plan(1, 1);
  for (const auto& p : passes.Items()) {
    EXPECT_NEAR(Distance(p->get_element(0), C), 0.8 / 40, kTolLongueur);
    EXPECT_NEAR(Distance(p->get_element(1), C), 0.4, kTolLongueur);
  }
  // Half a turn in two steps: the last spoke runs against the first.
  EXPECT_NEAR(std::fabs(EcartAngles(Direction(*passes.get_element(2)), Direction(*passes.get_element(0)))), kPi,
              1e-5);
}

TEST(PassesJellyfish, NoCentreGivesNoSpokes) {
  testsupport::ZoneFibresCarree z(false);
  t_polygone_2d guide;
  guide.ajouter(z.Plan(0.5f, 0.5f));
  guide.ajouter(z.Plan(0.5f, 1.5f));
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*z.zone, passes, &guide, {}, {}, false, 4, *Script(1, -1, 0, float(kPi)));
  zone_fibres::CalculerPassesJellyfish(*z.zone, passes, nullptr, {}, {}, false, 4, *Script(1, -1, 0, float(kPi)));
  EXPECT_EQ(passes.Count(), 0);
}

TEST(PassesJellyfish, AutoAlignmentTurnsTheEndsToTheOutlineAtTheNearestCorner) {
  testsupport::ZoneFibresCarree z(false);
  // Nearest to the foot's first segment, whose nearer end is the corner (0, 0): the
  // outline runs along +x and +y from it.
  const t_vect3 A{0.2f, 0.1f, 0}, B{0.2f, 1.1f, 0};
  // The turn from one side to the other is a quarter turn one way or three the other,
  // as the plane's normal points; the end angle adds a full turn in the second case.
  const bool normaleZ = z.zone->contour()->PlanRef_Normale()[2] > 0;
  auto s = Script(0.6f, -1, 0, normaleZ ? float(2 * kPi) : 0);
  s->f_JellyfishAutoAlignOnSailOutline = true;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*z.zone, passes, nullptr, A, B, true, 3, *s);
  ASSERT_EQ(passes.Count(), 4);
  const t_vect2 O = z.Plan(0, 0), X = z.Plan(1, 0), Y = z.Plan(0, 1);
  const double ax = std::atan2(double(X[1] - O[1]), double(X[0] - O[0]));
  const double ay = std::atan2(double(Y[1] - O[1]), double(Y[0] - O[0]));
  const double premier = Direction(*passes.get_element(0));
  const double dernier = Direction(*passes.get_element(passes.Count() - 1));
  // Whichever way the plane's normal points, the two ends lie along the two sides.
  const bool xy = std::fabs(EcartAngles(premier, ax)) < 1e-5 && std::fabs(EcartAngles(dernier, ay)) < 1e-5;
  const bool yx = std::fabs(EcartAngles(premier, ay)) < 1e-5 && std::fabs(EcartAngles(dernier, ax)) < 1e-5;
  EXPECT_TRUE(xy || yx) << premier << " " << dernier << " " << ax << " " << ay << " " << passes.Count();
}

// The quarter-cylinder test sail: its corners on the cylinder of radius 3, 8 high.
struct VoileCylindre {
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
  t_vect3 Cyl(double a, double z) const { return {float(r * std::cos(a)), float(r * std::sin(a)), float(z)}; }
  t_vect2 Plan(const t_vect3& p) { return zone->contour()->Projeter_Point3d_Sur_PlanRef(p); }
};

TEST(PassesJellyfish, OnTheCylinderSpokesJoinTheEndsOfTheirTwoGeodesics) {
  VoileCylindre v;
  // Off the patch borders; angle 0 runs up the cylinder, π/2 round it.
  const double a0 = 0.6, z0 = 3.3;
  t_liste_polygone_2d passes;
  zone_fibres::CalculerPassesJellyfish(*v.zone, passes, nullptr, v.Cyl(a0, z0), v.Cyl(a0, z0 + 1), true, 2,
                                       *Script(2, -1, 0, float(2 * kPi)));
  ASSERT_EQ(passes.Count(), 2);
  const t_polygone_2d& montant = *passes.get_element(0);
  const t_polygone_2d& travers = *passes.get_element(1);
  EXPECT_NEAR(Distance(montant.get_element(0), v.Plan(v.Cyl(a0, z0 - 1))), 0, 1e-3);
  EXPECT_NEAR(Distance(montant.get_element(1), v.Plan(v.Cyl(a0, z0 + 1))), 0, 1e-3);
  // Round the cylinder the ends are a unit arc away, not a unit straight line.
  const double d = 1 / v.r;
  const t_vect2 A = travers.get_element(0), B = travers.get_element(1);
  const t_vect2 E1 = v.Plan(v.Cyl(a0 - d, z0)), E2 = v.Plan(v.Cyl(a0 + d, z0));
  EXPECT_NEAR(std::min(Distance(A, E1) + Distance(B, E2), Distance(A, E2) + Distance(B, E1)), 0, 2e-3);
}

}  // namespace passes_jellyfish_test
