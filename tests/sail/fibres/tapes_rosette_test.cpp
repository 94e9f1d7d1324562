// Rosette tape lines: spokes on the flat test sail spaced by the chord step, the radius
// from a batten length, the flattening, full stars, the centre along the support curve,
// and what gives no spokes. Lengths within 1e-4, angles within 1e-5.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "support/zone_fibres_fixture.h"
#include "support/zone_moule_fixture.h"

namespace tapes_rosette_test {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-4;

// Sets just the mode, width, radius and angles; the remaining fields keep the values of a new
// script. Angles are in radians, and equal start and end angles give a single spoke, which several
// tests rely on.
std::unique_ptr<t_ScriptStringSail> Rosette(float largeur, float rayon, float ini, float fin) {
  auto s = std::make_unique<t_ScriptStringSail>();
  s->f_tapeScriptMode = 3;
  s->f_tapeWidth = largeur;
  s->f_tapeRosetteRadius = rayon;
  s->f_tapeRosetteAngleIni = ini;
  s->f_tapeRosetteAngleFin = fin;
  return s;
}

double Dist(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0] - b[0]), double(a[1] - b[1])); }
// Direction from the first point to the second, between -pi and pi. The line needs at least two
// points.
double Dir(const t_polygone_2d& p) {
  return std::atan2(double(p.get_element(1)[1] - p.get_element(0)[1]), double(p.get_element(1)[0] - p.get_element(0)[0]));
}
// Brings the difference of two angles back between -pi and pi, so directions on either side of the
// cut compare as close: 3.1 and -3.1 differ by about -0.08, not 6.2.
double Ecart(double a, double b) { return std::remainder(a - b, 2 * kPi); }

// The flat test sail and a centre in it, the reference direction along +y.
struct RosettePlate {
  testsupport::ZoneMouleTest z;
  // A is the centre of the rosette, and the direction from A to B is where angle zero lies.
  t_vect3 A{-3, 3, 0}, B{-3, 4, 0};
  // The spokes are 2D lines in the zone's reference plane, so expected 3D points must go through
  // the same projection before they are compared.
  t_vect2 Plan(const t_vect3& p) { return z.zone->contour()->Projeter_Point3d_Sur_PlanRef(p); }
  // Gives the centre and the direction through A and B, with no support curve. The line list is
  // new on each call; codes belongs to the caller and may be null.
  t_liste_polygone_2d Lignes(const t_ScriptStringSail& s, t_liste_indice* codes = nullptr) {
    t_liste_polygone_2d l;
    zone_fibres::CalculerTapesRosette(*z.zone, l, codes, nullptr, A, B, true, s);
    return l;
  }
};

// Collects the text of the messages so that a test can count them. The level of a message is not
// kept, and its own threshold stays at DEBUG_LEVEL whatever is set.
class JournalRosette : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lignes.push_back(p_log); }
  std::vector<std::string> lignes;
};

TEST(TapesRosette, FanSpokesCoverTheCentreAndFollowTheChordStep) {
  RosettePlate v;
  t_liste_indice codes;
  const t_liste_polygone_2d l = v.Lignes(*Rosette(0.05f, 0.5f, 0, float(kPi / 2)), &codes);
  // The corners of the tape's end lie on the circle, so its axis stops short of the radius:
  // sqrt(0.5² - 0.025²), about 0.4994. The step is the angle whose chord at that distance equals
  // the tape width, about 0.1002 rad.
  const double u = std::sqrt(0.25 - 0.000625), pas = 2 * std::asin(0.05 / (2 * u));
  // A quarter turn plus the small margin is 1.5882, which holds 15 whole steps of 0.1002. With the
  // first spoke that makes 16.
  ASSERT_EQ(l.Count(), int32_t(std::floor((kPi / 2 + 0.017453292) / pas)) + 1);
  ASSERT_EQ(codes.Count(), l.Count());
  const t_vect2 C = v.Plan(v.A);
  const double axe = Dir(*l.get_element(0));
  const t_vect2 T = v.Plan(v.B);
  EXPECT_NEAR(Ecart(axe, std::atan2(double(T[1] - C[1]), double(T[0] - C[0]))), 0, 1e-5);
  for (int32_t i = 0; i < l.Count(); ++i) {
    const t_polygone_2d& p = *l.get_element(i);
    EXPECT_EQ(codes.Items()[size_t(i)], 0);
    // A spoke starts half a tape width from the centre, not at the centre itself.
    EXPECT_NEAR(Dist(p.get_element(0), C), 0.025, kTol) << i;
    EXPECT_NEAR(Dist(p.get_element(1), C), u, kTol) << i;
    // The absolute value leaves the turning side open; the test fixes the spacing from the first
    // spoke, not the sense of rotation.
    EXPECT_NEAR(std::fabs(Ecart(Dir(p), axe)), i * pas, 1e-5) << i;
  }
}

TEST(TapesRosette, RadiusFromTheBattenLength) {
  // R0 is the radius expected: the factor times the batten length, capped by the script's radius.
  // 0.5 x 1 stays at 0.5 under 0.8 but is cut to 0.3 by 0.3. A factor of 0 leaves the radius as it
  // is.
  struct Cas {
    float facteur, latte, rayon;
    double R0;
  };
  const std::vector<Cas> cas = {
      {0.5f, 1, 0.8f, 0.5},  // the batten's share
      {0.5f, 1, 0.3f, 0.3},  // the product above the radius
      {0, 1, 0.3f, 0.3},     // no factor
  };
  for (const Cas& c : cas) {
    RosettePlate v;
    auto s = Rosette(0.05f, c.rayon, 0, 0);
    s->f_tapeRosetteRayonFctLongueurLatte = c.facteur;
    s->f_tapeRosetteLongueurLatteRef = c.latte;
    const t_liste_polygone_2d l = v.Lignes(*s);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_NEAR(Dist(l.get_element(0)->get_element(1), v.Plan(v.A)), std::sqrt(c.R0 * c.R0 - 0.000625), kTol)
        << c.facteur << " " << c.rayon;
  }
}

TEST(TapesRosette, FlatteningIsHeldBelowOneAndTakenAsItsSize) {
  RosettePlate v;
  const double u = std::sqrt(0.25 - 0.000625);
  // Both angles are a quarter turn, so the single spoke lies along the short axis, where the
  // flattening shows in full.
  auto s = Rosette(0.05f, 0.5f, float(kPi / 2), float(kPi / 2));
  for (const float eps : {1.0f, 0.5f, -0.5f}) {
    s->f_tapeRosetteExcentricity = eps;
    const t_liste_polygone_2d l = v.Lignes(*s);
    ASSERT_EQ(l.Count(), 1) << eps;
    const t_vect2 bout = l.get_element(0)->get_element(1);
    ASSERT_TRUE(std::isfinite(bout[0]) && std::isfinite(bout[1])) << eps;
    // An eccentricity of 1 would shrink the spoke to nothing. Held at 0.999999 it keeps about
    // 0.0007 of length. The sign drops out, so 0.5 and -0.5 both give 0.4994 x 0.866, about
    // 0.4325.
    const double e = std::min(std::fabs(double(eps)), 0.999999);
    EXPECT_NEAR(Dist(bout, v.Plan(v.A)), u * std::sqrt(1 - e * e), kTol) << eps;
  }
}

TEST(TapesRosette, FullStarSpansThroughTheCentre) {
  for (const bool ajuste : {false, true}) {
    RosettePlate v;
    // Over a full turn the lines run from edge to edge through the centre, so half a turn of them
    // covers the star.
    auto s = Rosette(0.05f, 0.5f, 0, float(2 * kPi));
    s->f_tapeRosetteExcentricity = 0.6f;
    s->f_tapeRosetteAutoAdjustDensity = ajuste;
    const t_liste_polygone_2d l = v.Lignes(*s);
    // Makes sure the loop below has enough lines to check.
    ASSERT_GT(l.Count(), 10);
    const t_vect2 C = v.Plan(v.A);
    // An eccentricity of 0.6 gives sqrt(1 - 0.36) = 0.8, so the half-lengths must stay between 0.8
    // u and u.
    const double u = std::sqrt(0.25 - 0.000625), u2 = u * 0.8;
    // Below zero, so that the first line, at angle 0 from itself, passes the strict comparison.
    double precedent = -1;
    for (int32_t i = 0; i < l.Count(); ++i) {
      const t_polygone_2d& p = *l.get_element(i);
      // An ellipse centred on C: both halves of a diameter are equal.
      EXPECT_NEAR(Dist(p.get_element(0), C), Dist(p.get_element(1), C), kTol) << i;
      EXPECT_LE(Dist(p.get_element(1), C), u + kTol);
      EXPECT_GE(Dist(p.get_element(1), C), u2 - kTol);
      const double a = std::fabs(Ecart(Dir(p), Dir(*l.get_element(0))));
      EXPECT_GT(a, precedent) << i;
      precedent = a;
    }
    // Half a turn of diameters: none comes back onto the first.
    EXPECT_LT(precedent, kPi - 1e-3);
  }
}

TEST(TapesRosette, CentreAlongTheSupportCurve) {
  RosettePlate v;
  t_polygone_2d support;
  support.ajouter(v.Plan(v.A));
  support.ajouter(v.Plan(v.B));
  auto s = Rosette(0.05f, 0.5f, 0, 0);
  struct Cas {
    int32_t mode;
    float position;
    float y;
  };
  // The support runs from y = 3 to y = 4, so a position of 0.3 puts the centre at y = 3.3. On a
  // curve of length 1 both modes read the position the same way.
  for (const Cas& c : {Cas{1, 0.5f, 3.5f}, Cas{0, 0.3f, 3.3f}, Cas{1, 0.25f, 3.25f}}) {
    s->f_tapeRosettePositionSurCourbeMode = c.mode;
    s->f_tapeRosettePositionSurCourbe = c.position;
    t_liste_polygone_2d l;
    // The two points are empty and their flag is false, so the centre has to come from the support
    // curve.
    zone_fibres::CalculerTapesRosette(*v.z.zone, l, nullptr, &support, {}, {}, false, *s);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_NEAR(Dist(l.get_element(0)->get_element(0), v.Plan({-3, c.y, 0})), 0.025, kTol) << c.mode;
  }
  // A relative radius takes the curve's length as the batten.
  s->f_tapeRosetteRayonFctLongueurLatte = 0.2f;
  s->f_tapeRosettePositionSurCourbeMode = 0;
  s->f_tapeRosettePositionSurCourbe = 0.3f;
  t_liste_polygone_2d l;
  zone_fibres::CalculerTapesRosette(*v.z.zone, l, nullptr, &support, {}, {}, false, *s);
  ASSERT_EQ(l.Count(), 1);
  // The factor 0.2 times the curve length 1 gives a radius of 0.2, below the script's 0.5, hence
  // 0.2² = 0.04 under the root.
  EXPECT_NEAR(Dist(l.get_element(0)->get_element(1), v.Plan({-3, 3.3f, 0})), std::sqrt(0.04 - 0.000625), kTol);
}

TEST(TapesRosette, NothingWithoutACentreOrWhenTheTapeIsWiderThanTheRosette) {
  testsupport::ZoneFibresCarree carree(false);
  t_polygone_2d support;
  support.ajouter(carree.Plan(0.5f, 0.5f));
  support.ajouter(carree.Plan(0.5f, 1.5f));
  t_liste_polygone_2d l;
  t_liste_indice codes;
  // The first call has a support curve, the second has neither curve nor points. Both write to the
  // same lists, so one check after them shows that neither added a line or a code.
  zone_fibres::CalculerTapesRosette(*carree.zone, l, &codes, &support, {}, {}, false, *Rosette(0.05f, 0.5f, 0, 1));
  zone_fibres::CalculerTapesRosette(*carree.zone, l, &codes, nullptr, {}, {}, false, *Rosette(0.05f, 0.5f, 0, 1));
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(codes.Count(), 0);

  RosettePlate v;
  TSingletonLogger* logger = GetSingletonLogger();
  auto journal = std::make_shared<JournalRosette>();
  logger->AddAppender(journal);
  // Half the tape is 0.6 wide, more than the radius of 0.5, so 0.25 - 0.36 is negative and no
  // spoke length exists.
  const t_liste_polygone_2d large = v.Lignes(*Rosette(1.2f, 0.5f, 0, 1));
  logger->Free();
  // The journal is shared, so its messages can still be read after the logger has been freed. The
  // refusal must be logged exactly once.
  EXPECT_EQ(large.Count(), 0);
  EXPECT_EQ(journal->lignes.size(), 1u);
}

}  // namespace tapes_rosette_test
