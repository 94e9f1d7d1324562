// The characteristic values of a cubic curve: depth, position, shapes, end angles,
// chord angles and tangent handle lengths.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/ke_math.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_mesures.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Chord 10 along x, depth Va 0.1.
std::unique_ptr<t_courbe_cubik> CubikCourbeMesures(int32_t mode) {
  auto c = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 10, 0});
  c->set_VaPoC1C2TavTarPotavPotar(0.1f, 0.4f, 0.75f, 0.7f, 1.2f, 1.1f, 0.9f, 1.3f);
  c->SetMode(mode);
  return c;
}

float Mesure(int32_t mesure, t_courbe& c, bool dimensionnel = false) {
  return ValeurCaracteristiqueCourbe(mesure, c, nullptr, dimensionnel, {0, 0, 0}, nullptr);
}

// Slope of the law at an end, to second order.
float PenteExtremite(t_courbe& c, bool debut) {
  const float h = 1e-3f;
  const float t0 = debut ? 0 : 1, s = debut ? 1 : -1;
  const float f0 = c.Creux_a(t0), f1 = c.Creux_a(t0 + s * h), f2 = c.Creux_a(t0 + 2 * s * h);
  return s * (4 * (f1 - f0) - (f2 - f0)) / (2 * h);
}

float Degres(float radians) { return radians * 180 / kPi; }

TEST(CourbeMesures, DepthPositionAndShapesRelativeOrTimesTheChord) {
  auto c = CubikCourbeMesures(0);
  struct Cas {
    int32_t mesure;
    float relatif, dimensionnel;
  };
  // Va·Lc is 1 here, so the shapes read the same either way until the depth doubles.
  const Cas cases[] = {
      {mc_Creux, 0.1f, 1.0f},
      {mc_Position, 0.4f, 0.4f},
      {mc_FormeAvant, 0.75f, 0.75f},
      {mc_FormeArriere, 0.7f, 0.7f},
      {12, 0, 0},
      {-1, 0, 0},
  };
  for (const Cas& k : cases) {
    EXPECT_NEAR(Mesure(k.mesure, *c, false), k.relatif, 1e-6) << k.mesure;
    EXPECT_NEAR(Mesure(k.mesure, *c, true), k.dimensionnel, 1e-5) << k.mesure;
  }
  c->SetVa(0.2f);
  EXPECT_NEAR(Mesure(mc_Creux, *c, true), 2, 1e-5);
  EXPECT_NEAR(Mesure(mc_FormeAvant, *c, true), 1.5, 1e-5);
  EXPECT_NEAR(Mesure(mc_FormeArriere, *c, true), 1.4, 1e-5);
  EXPECT_NEAR(Mesure(mc_FormeAvant, *c, false), 0.75, 1e-6);
}

TEST(CourbeMesures, EndAnglesAreTheSlopesOfTheLaw) {
  // In mode 0 the end slope factors act on the law's own end slopes.
  auto c = CubikCourbeMesures(0);
  EXPECT_NEAR(Mesure(mc_AngleEntree, *c), Degres(std::atan(PenteExtremite(*c, true))), 0.02);
  EXPECT_NEAR(Mesure(mc_AngleSortie, *c), Degres(std::atan(-PenteExtremite(*c, false))), 0.02);
  for (int32_t mode = 0; mode <= 4; ++mode) {
    c->SetMode(mode);
    EXPECT_FLOAT_EQ(Mesure(mc_AngleEntree, *c),
                    AngleDepuisCoefTangente(mode, c->PoTav(), c->C1(), c->Po(), c->Va(), c->Tav()));
    EXPECT_FLOAT_EQ(Mesure(mc_AngleSortie, *c),
                    AngleDepuisCoefTangente(mode, c->PoTar(), c->C2(), 1 - c->Po(), c->Va(), c->Tar()));
    // Angles do not scale with the chord.
    EXPECT_FLOAT_EQ(Mesure(mc_AngleEntree, *c, true), Mesure(mc_AngleEntree, *c));
  }
}

TEST(CourbeMesures, HandleLengthsReachTheTangentPoints) {
  for (int32_t mode : {0, 2, 3, 4}) {
    auto c = CubikCourbeMesures(mode);
    const t_vect2 avant = c->get_point_controle_adim(t_courbe_cubik::kIdTangenteAvant);
    const t_vect2 arriere = c->get_point_controle_adim(t_courbe_cubik::kIdTangenteArriere);
    EXPECT_NEAR(Mesure(mc_TangenteAvant, *c), norme_2d(avant), 1e-6) << mode;
    EXPECT_NEAR(Mesure(mc_TangenteArriere, *c), distance_2d(arriere, {1, 0}), 1e-6) << mode;
    EXPECT_NEAR(Mesure(mc_TangenteAvant, *c, true), 10 * norme_2d(avant), 1e-5) << mode;
  }
  auto polaire = CubikCourbeMesures(1);
  EXPECT_EQ(Mesure(mc_TangenteAvant, *polaire), 0);
  EXPECT_EQ(Mesure(mc_TangenteArriere, *polaire), 0);
}

TEST(CourbeMesures, ChordAngleAboutTheReferenceAxis) {
  // The reference plane R1, p_point, R2 is z = 0; the axis runs from R1 to p_point along
  // y. K's chord leaves the plane by 30° about that axis; K2's stays in it.
  auto ref = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{10, 0, 0}, t_vect3{0, 10, 0});
  const t_vect3 point{0, 10, 0};
  auto K = CubikCourbeMesures(0);
  K->set_p1p2vectDir({0, 5, 0}, {10 * std::cos(kPi / 6), 5, 10 * std::sin(kPi / 6)}, {0, 10, 0});
  auto K2 = CubikCourbeMesures(0);
  K2->set_p1p2vectDir({0, 3, 0}, {4, 3, 0}, {0, 4, 0});

  const float corde = ValeurCaracteristiqueCourbe(mc_AngleCorde, *K, ref.get(), false, point, nullptr);
  EXPECT_NEAR(corde, -30, 1e-3);
  EXPECT_NEAR(ValeurCaracteristiqueCourbe(mc_AngleCorde, *K2, ref.get(), false, point, nullptr), 0, 1e-4);
  EXPECT_NEAR(ValeurCaracteristiqueCourbe(mc_AngleCordeRelatif, *K, ref.get(), false, point, K2.get()), corde,
              1e-4);
  EXPECT_NEAR(ValeurCaracteristiqueCourbe(mc_AngleCordeRelatif, *K, ref.get(), false, point, K.get()), 0, 1e-6);
  EXPECT_EQ(ValeurCaracteristiqueCourbe(mc_AngleCordeRelatif, *K, ref.get(), false, point, nullptr), 0);
  EXPECT_NEAR(ValeurCaracteristiqueCourbe(mc_AngleEntreeCorde, *K, ref.get(), false, point, nullptr),
              Mesure(mc_AngleEntree, *K) + corde, 1e-4);
  EXPECT_NEAR(ValeurCaracteristiqueCourbe(mc_AngleSortieCorde, *K, ref.get(), false, point, nullptr),
              Mesure(mc_AngleSortie, *K) - corde, 1e-4);
}

TEST(CourbeMesures, ChordAngleInAGivenFrame) {
  // The chord, transformed, is read in the XZ plane from (−1, 0, 0).
  auto K = CubikCourbeMesures(0);
  K->set_p1p2vectDir({0, 0, 0}, {-1, 0, 1}, {0, 1, 0});
  const t_mat44 identite{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const t_mat44 translation{1, 0, 0, 5, 0, 1, 0, -2, 0, 0, 1, 7, 0, 0, 0, 1};
  const float a = AngleCordeCourbe(*K, {}, {}, {}, true, identite);
  EXPECT_NEAR(std::fabs(a), kPi / 4, 1e-5);
  EXPECT_NEAR(AngleCordeCourbe(*K, {}, {}, {}, true, translation), a, 1e-5);
}

TEST(CourbeMesures, CurvesThatAreNotCubicMeasureNothing) {
  t_courbe_parabolik p({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
  p.SetVa(0.1f);
  EXPECT_EQ(Mesure(mc_Creux, p, true), 0);
}

}  // namespace
