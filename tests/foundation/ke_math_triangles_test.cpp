/*
 * Checks how 3D points are unfolded into the plane along an edge or against a triangle, then the
 * plane triangle formulas, two profile laws, a cubic profile and a 7 by 7 linear solver. Expected
 * values come from figures worked by hand, such as the 3-4-5 triangle, from lengths that unfolding
 * has to preserve, or from putting a solution back into its equations. The random cases use fixed
 * seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "foundation/ke_math.h"
#include "vect_expect.h"

namespace {

constexpr double piMathTriangles = std::numbers::pi;

// Casting the first operand is enough to make the subtraction run in double, so the reference
// length carries no single-precision rounding of its own.
double dist(const t_vect2& a, const t_vect2& b) { return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1]); }
double dist(const t_vect3& a, const t_vect3& b) {
  return std::sqrt(std::pow(double(a[0]) - b[0], 2) + std::pow(double(a[1]) - b[1], 2) +
                   std::pow(double(a[2]) - b[2], 2));
}

}  // namespace

TEST(EdgeDevelopment, KeepsAbscissaAndDistanceOnTheChosenSide) {
  // PQ has length 4 and its image length 8 on purpose. Lengths are carried over unscaled: R at 1.2
  // from P lands at 1.2 from P', not at 2.4.
  const t_vect3 P{1, 1, 1}, Q{1, 1, 5};
  const t_vect2 P2{2, 0}, Q2{2, 8};
  // R on the edge lands on P'->Q' at the same distance from P' whatever the side.
  for (bool gauche : {false, true}) {
    t_vect2 image;
    float distance = -1;
    developper_point_sur_arete(P, Q, {1, 1, 2.2f}, P2, Q2, image, distance, gauche);
    EXPECT_TRUE(VectNear(image, {2, 1.2f}, 1e-6));
    EXPECT_EQ(distance, 0.0f);
  }
  // Three off the edge: right of P'->Q' (x grows) by default, left when gauche is set.
  t_vect2 image;
  float distance = 0;
  // R is 2 along the edge and 3 away from it, so its image is (2 + 3, 0 + 2).
  developper_point_sur_arete(P, Q, {4, 1, 3}, P2, Q2, image, distance, false);
  EXPECT_TRUE(VectNear(image, {5, 2}, 1e-6));
  EXPECT_FLOAT_EQ(distance, 3.0f);
  // The direction in which R leaves the edge in space does not matter. The flag alone picks the
  // side, giving x = 2 - 3 = -1.
  developper_point_sur_arete(P, Q, {1, -2, 3}, P2, Q2, image, distance, true);
  EXPECT_TRUE(VectNear(image, {-1, 2}, 1e-6));
}

TEST(EdgeDevelopment, OrientedFormFollowsTheThirdVertex) {
  const t_vect3 A{0, 0, 0}, B{4, 0, 0}, C{1, 0, 2};
  // The image of C is below A'->B' here, so R on C's side goes below too.
  const t_vect2 A2{0, 0}, B2{4, 0}, C2{1, -2};
  t_vect2 image;
  developper_point_sur_arete_oriente(A, B, C, {3, 0, 1}, A2, B2, C2, image);
  EXPECT_TRUE(VectNear(image, {3, -1}, 1e-6));
  // With z = -1, R is across the edge from C, so its image goes above A'->B', opposite to C'.
  developper_point_sur_arete_oriente(A, B, C, {3, 0, -1}, A2, B2, C2, image);
  EXPECT_TRUE(VectNear(image, {3, 1}, 1e-6));
}

TEST(TriangleDevelopment, UsesTheStrictlyLongestEdge) {
  // 3-4-5 triangle: the base is the hypotenuse P1->P2. I0 is deliberately wrong: a
  // development on any other base would return it for X = P0.
  t_vect2 image;
  developper_triangle({0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {0, 0, 0}, {-10, -10}, {3, 0}, {0, 4}, image);
  EXPECT_TRUE(VectNear(image, {0, 0}, 1e-6));

  // e01 = e12 > e20: the tie fails the first two tests and the base is P2->P0; I1 is wrong.
  developper_triangle({-1, 0, 0}, {0, 3, 0}, {1, 0, 0}, {0, 3, 0}, {-1, 0}, {7, 7}, {1, 0}, image);
  // The two equal edges measure sqrt(10) and the base measures 2, so a tie can end on the shortest
  // edge. X = P1 comes out 3 above it without I1 being used.
  EXPECT_TRUE(VectNear(image, {0, 3}, 1e-6));
}

TEST(TriangleDevelopment, KeepsEverySideLength) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> coord(-2.0f, 2.0f);
  for (int i = 0; i < 100; ++i) {
    t_vect3 P0{coord(gen), coord(gen), coord(gen)}, P1{coord(gen), coord(gen), coord(gen)},
        P2{coord(gen), coord(gen), coord(gen)};
    // The first edge is laid on the x axis at its true length, as lengths between images can match
    // only if the base itself is not stretched.
    const t_vect2 I0{0, 0}, I1{float(dist(P0, P1)), 0};
    t_vect2 I2;
    float d;
    developper_point_sur_arete(P0, P1, P2, I0, I1, I2, d, true);
    EXPECT_NEAR(dist(I0, I2), dist(P0, P2), 1e-5);
    EXPECT_NEAR(dist(I1, I2), dist(P1, P2), 1e-5);
    // A fourth point developed against the triangle keeps its distances to the base ends
    // and so to all three vertices when it lies in the triangle's plane.
    t_vect3 X{0.3f * P0[0] + 0.5f * P1[0] + 0.2f * P2[0], 0.3f * P0[1] + 0.5f * P1[1] + 0.2f * P2[1],
              0.3f * P0[2] + 0.5f * P1[2] + 0.2f * P2[2]};
    t_vect2 IX;
    // The weights 0.3, 0.5 and 0.2 add up to 1, so X is in the plane of the triangle and inside
    // it, whichever edge serves as the base.
    developper_triangle(P0, P1, P2, X, I0, I1, I2, IX);
    EXPECT_NEAR(dist(IX, I0), dist(X, P0), 1e-5);
    EXPECT_NEAR(dist(IX, I1), dist(X, P1), 1e-5);
    EXPECT_NEAR(dist(IX, I2), dist(X, P2), 1e-5);
  }
}

TEST(TriangleSolving, HeronHeightFootAndTheThirdSide) {
  // Sides 1, 1, 3 cannot close and 1, 1, 2 are flat. Both give 0, where Heron's formula would take
  // the root of a negative number for the first.
  EXPECT_EQ(aire_heron(1, 1, 3), 0.0f);
  EXPECT_EQ(aire_heron(1, 1, 2), 0.0f);
  EXPECT_FLOAT_EQ(aire_heron(3, 4, 5), 6.0f);
  EXPECT_FLOAT_EQ(aire_triangle_2d({0, 0}, {3, 0}, {0, 4}), 6.0f);
  EXPECT_FLOAT_EQ(aire_triangle_3d({0, 0, 1}, {0, 3, 1}, {0, 0, 5}), 6.0f);

  float h = 9, foot = 9, rest = 9;
  // A base of zero length sets all three outputs to 0 instead of dividing by it.
  hauteur_et_pied_triangle(h, foot, rest, 0, 3, 4);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(foot, 0.0f);
  EXPECT_EQ(rest, 0.0f);
  // On the base 5 the height is 2 * 6 / 5 = 2.4. The foot is 9 / 5 = 1.8 from the end where side 3
  // starts, which leaves 3.2.
  hauteur_et_pied_triangle(h, foot, rest, 5, 3, 4);
  EXPECT_FLOAT_EQ(h, 2.4f);
  EXPECT_FLOAT_EQ(foot, 1.8f);
  EXPECT_FLOAT_EQ(rest, 3.2f);
  EXPECT_FLOAT_EQ(hauteur_triangle_cotes(3, 4, 5, 5), 2.4f);
  EXPECT_EQ(hauteur_triangle_cotes(3, 4, 5, 0), 0.0f);

  float angleB = 0, angleC = 0;
  // The angle is the one between the two given sides: 1, 1 and 60 degrees make an equilateral
  // triangle, 3, 4 and 90 degrees give 5.
  EXPECT_NEAR(resoudre_triangle_2_cotes_angle(angleB, angleC, 1, 1, float(piMathTriangles / 3)), 1, 1e-6);
  EXPECT_NEAR(angleB, piMathTriangles / 3, 1e-6);
  EXPECT_NEAR(angleC, piMathTriangles / 3, 1e-6);
  EXPECT_NEAR(resoudre_triangle_2_cotes_angle(angleB, angleC, 3, 4, float(piMathTriangles / 2)), 5, 1e-6);

  // The hypotenuse comes second: sqrt(25 - 9) = 4. One no longer than the leg gives 0.
  EXPECT_FLOAT_EQ(cathete(3, 5), 4.0f);
  EXPECT_EQ(cathete(3, 3), 0.0f);
  EXPECT_EQ(cathete(5, 3), 0.0f);
}

TEST(PointInTriangle, CountsEdgesAsInsideAndRejectsDegenerateTriangles) {
  const t_vect2 A{0, 0}, B{4, 0}, C{0, 4};
  struct Case {
    t_vect2 P;
    bool inside;
  };
  const Case cases[] = {{{1, 1}, true}, {{0, 0}, true}, {{2, 2}, true}, {{2, 0}, true}, {{3, 3}, false},
                        {{-1, 1}, false}};
  for (const Case& c : cases) {
    float dmin = -1;
    EXPECT_EQ(point_dans_triangle_2d(c.P, A, B, C, dmin, false, false), c.inside);
    // Swapping B and C reverses the winding, which must not change the answer.
    EXPECT_EQ(point_dans_triangle_2d(c.P, A, C, B, dmin, false, false), c.inside) << "clockwise";
    EXPECT_EQ(dmin, -1.0f) << "not asked";
  }
  // The distance is skipped only for an inside point with sauter set.
  float dmin = -1;
  EXPECT_TRUE(point_dans_triangle_2d({1, 2}, A, B, C, dmin, true, true));
  EXPECT_EQ(dmin, -1.0f);
  // dmin is a squared distance. (1, 2) is (4 - 3) / sqrt(2) from the line x + y = 4, which gives
  // 0.5, and (5, 1) is sqrt(2) from B, which gives 2.
  EXPECT_TRUE(point_dans_triangle_2d({1, 2}, A, B, C, dmin, false, true));
  EXPECT_FLOAT_EQ(dmin, 0.5f);  // to the hypotenuse
  EXPECT_FALSE(point_dans_triangle_2d({5, 1}, A, B, C, dmin, true, true));
  EXPECT_FLOAT_EQ(dmin, 2.0f);  // to B

  // Two coincident vertices: never inside, but the distance is still computed.
  dmin = -1;
  EXPECT_FALSE(point_dans_triangle_2d({0, 0}, {0, 0}, {0, 0}, {0, 4}, dmin, true, true));
  EXPECT_EQ(dmin, 0.0f);
  EXPECT_FALSE(point_dans_triangle_2d({3, 1}, {0, 0}, {4, 0}, {4, 0}, dmin, false, true));
  EXPECT_FLOAT_EQ(dmin, 1.0f);
}

TEST(ProfileLaws, ParabolicDepthAndSamplingStep) {
  struct Case {
    float x, d, p, expected;
  };
  // Two half parabolas meet at p with depth d. For p = 0.4, both x = 0.2 and x = 0.7 are halfway
  // to their end, so the depth is 2 * (1 - 0.25) = 1.5. A p of 0 or 1 gives 0.
  const Case depth[] = {{0.4f, 2, 0.4f, 2}, {1, 2, 0.4f, 0}, {0.5f, 2, 1, 0}, {0.5f, 2, 0, 0},
                        {0, 2, 0.4f, 0},   {0.2f, 2, 0.4f, 1.5f}, {0.7f, 2, 0.4f, 1.5f}};
  for (const Case& c : depth)
    EXPECT_NEAR(creux_parabolique_a(c.x, c.d, c.p), c.expected, 1e-6) << c.x << " " << c.p;

  EXPECT_NEAR(loi_profil_pic(0), 0.01, 1e-7);
  EXPECT_NEAR(loi_profil_pic(0.4f), 0.09, 1e-7);
  EXPECT_NEAR(loi_profil_pic(1), 0.01, 1e-7);
  EXPECT_LT(loi_profil_pic(0.2f), 0.09f);
}

TEST(CubicProfile, ClampsTheMaximumAndMeetsTheSevenConditions) {
  // Rebuilds the curve from its coefficients: a quadratic plus one cube per station, each cube
  // acting only to the right of its station. The last station needs none, as nothing follows it.
  auto y = [](const t_vect7& c, const t_vect5& X, double x) {
    auto cube = [](double t) { return t > 0 ? t * t * t : 0; };
    return c[0] + c[1] * x + c[2] * x * x + c[3] * cube(x - X[0]) + c[4] * cube(x - X[1]) +
           c[5] * cube(x - X[2]) + c[6] * cube(x - X[3]);
  };
  auto dy = [](const t_vect7& c, const t_vect5& X, double x) {
    auto sq = [](double t) { return t > 0 ? 3 * t * t : 0; };
    return c[1] + 2 * c[2] * x + c[3] * sq(x - X[0]) + c[4] * sq(x - X[1]) + c[5] * sq(x - X[2]) +
           c[6] * sq(x - X[3]);
  };

  float po = 0.4f;
  t_vect7 c;
  t_vect5 X;
  const float Va = 0.12f, c1 = 0.7f, c2 = 0.6f, tav = 1.5f, tar = 1.2f;
  coefs_profil_spline_7x7(po, c, X, Va, c1, c2, tav, tar);
  EXPECT_EQ(po, 0.4f);
  // The inner stations are po and the middles of the two parts it separates: 0.4 / 2 = 0.2 and
  // (0.4 + 1) / 2 = 0.7.
  EXPECT_TRUE(VectNear(X, {0, 0.2f, 0.4f, 0.7f, 1}, 1e-7));
  const double v[5] = {0, c1 * Va, Va, c2 * Va, 0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(y(c, X, X[i]), v[i], 1e-5) << "station " << i;
  // The end slopes are multiples of the chord slopes: 1.5 * 0.084 / 0.2 = 0.63 at the start. With
  // the five values above they make seven conditions for seven coefficients.
  EXPECT_NEAR(dy(c, X, X[0]), tav * (v[1] - v[0]) / (X[1] - X[0]), 1e-5);
  EXPECT_NEAR(dy(c, X, X[4]), tar * (v[3] - v[4]) / (X[3] - X[4]), 1e-5);

  // At po = 0 the first three stations would coincide. The clamped value is written back to the
  // caller's variable.
  po = 0;
  coefs_profil_spline_7x7(po, c, X, Va, c1, c2, tav, tar);
  EXPECT_EQ(po, 0.001f);
  EXPECT_EQ(X[2], 0.001f);
  for (float f : c) EXPECT_TRUE(std::isfinite(f));
  po = 2;
  coefs_profil_spline_7x7(po, c, X, Va, c1, c2, tav, tar);
  EXPECT_EQ(po, 0.999f);
}

TEST(GaussElimination, ExchangesRowsForAZeroFirstPivot) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> coef(-1.0f, 1.0f);
  t_mat77 m;
  for (float& e : m) e = coef(gen);
  // Without a row exchange the first elimination step would divide by this zero.
  m[0] = 0;
  const double x[7] = {1, -2, 3, 0.5, -1, 2, 4};
  t_vect7 b;
  for (int i = 0; i < 7; ++i) {
    double s = 0;
    // The matrix is stored row by row. The right-hand side is summed in double from a chosen x, so
    // the solver has a known answer to recover.
    for (int j = 0; j < 7; ++j) s += double(m[size_t(i * 7 + j)]) * x[j];
    b[size_t(i)] = float(s);
  }
  t_vect7 solution;
  resoudre_gauss_7x7(m, b, solution);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(solution[size_t(i)], x[i], 1e-4) << i;

  // A singular system gives non-finite values, without trapping.
  t_mat77 zero{};
  resoudre_gauss_7x7(zero, b, solution);
  EXPECT_FALSE(std::isfinite(solution[6]));
}
