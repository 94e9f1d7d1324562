// End slope factors and angles of the cubic curve, and the clamped piecewise cubic.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vect_expect.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"

namespace {

// Checks the conversion between end angle and tangent factor in both directions, and the clamped
// cubic interpolation through 2D points. The interpolation yields four coefficients per piece in
// rising powers, plus one knot more than there are pieces. Interpoler runs it on a plain vector,
// and Derivee evaluates a piece or its derivatives, so most curve checks test conditions the curve
// must meet rather than stored coefficients. The parameter u runs over the whole curve from 0 to 1
// and does not restart at each piece.
struct Morceaux {
  t_liste_vect2 coefs;
  t_liste_reels posT;
  bool ok = false;
};

Morceaux Interpoler(const std::vector<t_vect2>& points, t_vect2 tgtDebut, t_vect2 tgtFin) {
  t_liste_vect2 liste;
  for (const t_vect2& p : points) liste.ajouter(p);
  Morceaux m;
  m.ok = InterpolationCubiqueParMorceaux(liste, tgtDebut, tgtFin, m.coefs, m.posT);
  return m;
}

// Derivative p_ordre (0 to 2) of piece p_piece at u.
t_vect2 Derivee(const Morceaux& m, int32_t p_piece, double u, int p_ordre) {
  t_vect2 r{};
  // Terms of lower power than the order vanish on differentiation. For k = 3 and order 2 the
  // factor is 3 × 2 = 6 and the remaining power is 1.
  for (int k = p_ordre; k < 4; ++k) {
    double facteur = 1;
    for (int j = 0; j < p_ordre; ++j) facteur *= k - j;
    // Piece p owns the coefficients 4p to 4p + 3, constant term first.
    const t_vect2 c = m.coefs.get_element(4 * p_piece + k);
    for (int i = 0; i < 2; ++i) r[size_t(i)] += float(facteur * c[size_t(i)] * std::pow(u, k - p_ordre));
  }
  return r;
}

}  // namespace

TEST(PenteExtremite, FactorFromFortyFiveDegreesAndBack) {
  // tan 45° is 1, which leaves 0.4 / 2 / 0.1 / 0.75 = 2.6667.
  const float coef = CoefTangenteDepuisAngle(0, 1, 0.75f, 0.4f, 0.1f, 45);
  EXPECT_NEAR(coef, 2.6667, 1e-4);
  EXPECT_NEAR(AngleDepuisCoefTangente(0, 1, 0.75f, 0.4f, 0.1f, coef), 45, 1e-4);
}

TEST(PenteExtremite, EveryModeRoundTrips) {
  struct Cas {
    int32_t mode;
    float portee, c, po, va, angle;
  };
  const Cas cas[] = {
      {1, 1.0f, 0.5f, 0.3f, 0.12f, 20},   {2, 0.6f, 0.8f, 0.45f, 0.09f, 35},
      {2, 1.4f, -0.7f, 0.6f, 0.15f, -12}, {3, 0.5f, 0.9f, 0.35f, 0.11f, 50},
      {3, 1.2f, 0.2f, 0.7f, -0.08f, 8},   {4, 0.8f, 0.6f, 0.4f, 0.1f, 28},
      {4, 1.1f, 1.3f, 0.55f, 0.2f, -40},
  };
  for (const Cas& k : cas) {
    const float coef = CoefTangenteDepuisAngle(k.mode, k.portee, k.c, k.po, k.va, k.angle);
    // Zero is the answer for refused arguments, so a mode that is not handled shows up here by its
    // number.
    EXPECT_NE(coef, 0) << "mode " << k.mode;
    EXPECT_NEAR(AngleDepuisCoefTangente(k.mode, k.portee, k.c, k.po, k.va, coef), k.angle, 1e-3)
        << "mode " << k.mode;
  }
  // The modes differ: mode 3 ignores the shape coefficient, 2 and 4 weigh in the reach.
  EXPECT_NEAR(CoefTangenteDepuisAngle(3, 0.5f, 0.9f, 0.4f, 0.1f, 45), 0.4 * 0.5 / 0.1, 1e-5);
  // This gives 0.2 / 2 / 0.1 / 0.8 = 1.25, against 2 for mode 3 above.
  EXPECT_NEAR(CoefTangenteDepuisAngle(2, 0.5f, 0.8f, 0.4f, 0.1f, 45), 0.4 * 0.5 / 2 / 0.1 / 0.8, 1e-5);
}

TEST(PenteExtremite, DegenerateArgumentsAndUnknownModesGiveZero) {
  EXPECT_EQ(CoefTangenteDepuisAngle(5, 1, 0.75f, 0.4f, 0.1f, 45), 0);
  EXPECT_EQ(CoefTangenteDepuisAngle(-1, 1, 0.75f, 0.4f, 0.1f, 45), 0);
  EXPECT_EQ(AngleDepuisCoefTangente(5, 1, 0.75f, 0.4f, 0.1f, 2.6667f), 0);
  // A shape coefficient near zero would be a divisor; the result is 0 instead of a huge number.
  EXPECT_EQ(CoefTangenteDepuisAngle(0, 1, 1e-7f, 0.4f, 0.1f, 45), 0);
  // The same guard holds in mode 3, although its formula does not use the coefficient, and it
  // looks at the size, not the sign.
  EXPECT_EQ(CoefTangenteDepuisAngle(3, 1, -1e-8f, 0.4f, 0.1f, 45), 0);
  EXPECT_EQ(CoefTangenteDepuisAngle(0, 1, 0.75f, 0.4f, 1e-7f, 45), 0);
  // On the way back it is the fourth argument that must not be near zero.
  EXPECT_EQ(AngleDepuisCoefTangente(0, 1, 0.75f, 1e-7f, 0.1f, 2.6667f), 0);
}

TEST(InterpolationCubique, ThreePointsGiveTwoPiecesOnEqualKnots) {
  const Morceaux m = Interpoler({{0, 0}, {0.5f, 0.1f}, {1, 0}}, {0.2f, 0.1f}, {0.25f, -0.05f});
  ASSERT_TRUE(m.ok);
  // Two pieces of four coefficients each. Both chords are √0.26 long, which puts the middle knot
  // at 0.5.
  EXPECT_EQ(m.coefs.Count(), 8);
  ASSERT_EQ(m.posT.Count(), 3);
  EXPECT_FLOAT_EQ(m.posT.GET_valeur(0), 0);
  EXPECT_FLOAT_EQ(m.posT.GET_valeur(1), 0.5f);
  EXPECT_FLOAT_EQ(m.posT.GET_valeur(2), 1);
}

TEST(InterpolationCubique, PassesThroughThePointsWithTheEndSlopesAndC2Joints) {
  struct Cas {
    std::vector<t_vect2> points;
    t_vect2 tgtDebut, tgtFin;
  };
  const Cas cas[] = {
      {{{0, 0}, {0.5f, 0.1f}, {1, 0}}, {0.2f, 0.1f}, {0.25f, -0.05f}},
      {{{0, 0}, {0.3f, 0.12f}, {1, 0.2f}, {1.4f, 0.05f}, {2, 0}}, {0.1f, 0.2f}, {0.3f, -0.1f}},
  };
  // Tolerance for positions and end slopes. The joint checks are looser, 1e-3 for the first
  // derivative and 1e-2 for the second, because differentiation magnifies the float error of the
  // coefficients.
  constexpr double kTol = 1e-4;
  for (const Cas& k : cas) {
    const auto& P = k.points;
    const int32_t nbPieces = int32_t(P.size()) - 1;
    const Morceaux m = Interpoler(P, k.tgtDebut, k.tgtFin);
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.coefs.Count(), 4 * nbPieces);
    ASSERT_EQ(m.posT.Count(), nbPieces + 1);
    for (int32_t l = 0; l < nbPieces; ++l) {
      // Each piece is checked at both its knots, so an inner point is reached from either side.
      EXPECT_TRUE(VectNear(Derivee(m, l, m.posT.GET_valeur(l), 0), P[size_t(l)], kTol)) << l;
      EXPECT_TRUE(VectNear(Derivee(m, l, m.posT.GET_valeur(l + 1), 0), P[size_t(l + 1)], kTol)) << l;
    }
    // Inner knots only. Both neighbours are evaluated at the same u, which works because u is not
    // local to a piece.
    for (int32_t l = 1; l < nbPieces; ++l) {
      const double u = m.posT.GET_valeur(l);
      EXPECT_TRUE(VectNear(Derivee(m, l - 1, u, 1), Derivee(m, l, u, 1), 1e-3)) << "knot " << l;
      EXPECT_TRUE(VectNear(Derivee(m, l - 1, u, 2), Derivee(m, l, u, 2), 1e-2)) << "knot " << l;
    }
    const float segDebut = std::hypot(P[1][0] - P[0][0], P[1][1] - P[0][1]);
    const float segFin = std::hypot(P[size_t(nbPieces)][0] - P[size_t(nbPieces) - 1][0],
                                    P[size_t(nbPieces)][1] - P[size_t(nbPieces) - 1][1]);
    // The end slope is three times the given tangent divided by the length of the end chord. In
    // the first case that is 3 × 0.2 / 0.51 ≈ 1.18 in x.
    const t_vect2 penteDebut{3 * k.tgtDebut[0] / segDebut, 3 * k.tgtDebut[1] / segDebut};
    const t_vect2 penteFin{3 * k.tgtFin[0] / segFin, 3 * k.tgtFin[1] / segFin};
    EXPECT_TRUE(VectNear(Derivee(m, 0, 0, 1), penteDebut, kTol));
    EXPECT_TRUE(VectNear(Derivee(m, nbPieces - 1, 1, 1), penteFin, kTol));
  }
}

TEST(InterpolationCubique, TwoPointsGiveOneHermitePiece) {
  const Morceaux m = Interpoler({{0, 0}, {2, 0}}, {0, 1}, {0, -1});
  ASSERT_TRUE(m.ok);
  ASSERT_EQ(m.coefs.Count(), 4);
  // The chord is 2 long, so the end slopes in y are 1.5 and -1.5. Halfway, a Hermite piece weighs
  // them by 1/8 and -1/8: 0.1875 + 0.1875 = 0.375.
  EXPECT_TRUE(VectNear(Derivee(m, 0, 0.5, 0), t_vect2{1, 0.375f}, 1e-5));
}

TEST(InterpolationCubique, SingularSystemGivesZeroCoefficientsAndFalse) {
  // A repeated point puts two knots at the same place; repeated at an end, it also makes
  // that end slope infinite.
  const std::vector<std::vector<t_vect2>> cas{{{0, 0}, {1, 1}, {1, 1}, {2, 0}}, {{0, 0}, {0, 0}, {1, 1}, {2, 0}}};
  for (const auto& liste : cas) {
    t_liste_vect2 points;
    for (const t_vect2& p : liste) points.ajouter(p);
    Morceaux m;
    // Four points make three pieces, or 12 coefficients. The two extra entries show that a failure
    // zeroes exactly those 12, keeps the rest at 7 and does not shorten the list.
    for (int i = 0; i < 14; ++i) m.coefs.ajouter({7, 7});
    EXPECT_FALSE(InterpolationCubiqueParMorceaux(points, {1, 0}, {1, 0}, m.coefs, m.posT));
    ASSERT_EQ(m.coefs.Count(), 14);
    for (int32_t i = 0; i < 14; ++i)
      EXPECT_EQ(m.coefs.get_element(i), (i < 12 ? t_vect2{0, 0} : t_vect2{7, 7})) << i;
  }
}

TEST(InterpolationCubique, FewerThanTwoPointsChangeNothing) {
  t_liste_vect2 points, coefs;
  t_liste_reels posT;
  // One entry beforehand shows that a refused call does not clear the knots. Both an empty list
  // and a single point are tried.
  posT.Ajouter(3);
  EXPECT_FALSE(InterpolationCubiqueParMorceaux(points, {1, 0}, {1, 0}, coefs, posT));
  points.ajouter({1, 1});
  EXPECT_FALSE(InterpolationCubiqueParMorceaux(points, {1, 0}, {1, 0}, coefs, posT));
  EXPECT_EQ(coefs.Count(), 0);
  EXPECT_EQ(posT.Count(), 1);
}
