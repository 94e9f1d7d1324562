// Triangle frames: a point located by a distance and two angles and back, corner
// construction points, and the comparison of segments and point sets.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/vect_expect.h"
#include "geometry/ke_triangle_repere.h"

namespace {

constexpr float kPiMesuresTriangles = std::numbers::pi_v<float>;
constexpr double kTolMesuresTriangles = 1e-5;

const t_vect3 kA{0, 0, 0}, kB{1, 0, 0}, kC{0, 1, 0};

// A triangle out of every axis plane, so that no coordinate hides a sign.
const t_vect3 kA2{1, 2, 3}, kB2{4, 2, 1}, kC2{2, 5, 2};

TEST(TriangleRepere, PointAndAnglesOfTheUnitTriangle) {
  EXPECT_TRUE(VectNear(PointParAnglesDansTriangle3d(kA, kB, kC, 1, 0, 0, 1), t_vect3{1, 1, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(AnglesPointDansTriangle3d(kA, kB, kC, {1, 1, 0}, kB), t_vect2{0, 0}, kTolMesuresTriangles));
  const t_vect2 dehors = AnglesPointDansTriangle3d(kA, kB, kC, {1, 0, 1}, kB);
  EXPECT_NEAR(std::fabs(dehors[0]), kPiMesuresTriangles / 2, kTolMesuresTriangles);
  EXPECT_NEAR(dehors[1], 0, kTolMesuresTriangles);
  // Q anywhere on the line AB gives the same angles.
  EXPECT_TRUE(VectNear(AnglesPointDansTriangle3d(kA, kB, kC, {1, 0, 1}, {-3, 0, 0}), dehors, kTolMesuresTriangles));
}

struct AnglesCase {
  float d, gamma, delta;
};

class TriangleAngles : public ::testing::TestWithParam<AnglesCase> {};

// Mode 1 turns by γ in the plane and δ out of it, which are the angles read back; the
// angles of modes 2 and 0 place, through mode 1, the point those modes built.
TEST_P(TriangleAngles, AngleRoutinesInvertThePointBuilders) {
  const AnglesCase c = GetParam();
  const t_vect3 P1 = PointParAnglesDansTriangle3d(kA2, kB2, kC2, c.d, c.gamma, c.delta, 1);
  EXPECT_NEAR(distance_3d(P1, kB2), c.d, 1e-5 * c.d);
  EXPECT_TRUE(VectNear(AnglesPointDansTriangle3d(kA2, kB2, kC2, P1, kB2), t_vect2{c.delta, c.gamma}, 1e-4));

  const t_vect2 ab2 = AnglesPointDansTriangle3dMode2(kA2, kB2, kC2, c.d, c.gamma, c.delta);
  EXPECT_TRUE(VectNear(ab2, t_vect2{c.delta, -c.gamma}, 1e-4));
  EXPECT_TRUE(VectNear(PointParAnglesDansTriangle3d(kA2, kB2, kC2, c.d, ab2[1], ab2[0], 1),
                       PointParAnglesDansTriangle3d(kA2, kB2, kC2, c.d, c.gamma, c.delta, 2), 1e-4 * c.d));

  const t_vect3 P0 = PointParAnglesDansTriangle3d(kA2, kB2, kC2, c.d, c.gamma, c.delta, 0);
  EXPECT_NEAR(distance_3d(P0, kB2), c.d, 1e-5 * c.d);
  const t_vect2 ab0 = AnglesPointDansTriangle3dMode0(kA2, kB2, kC2, c.d, c.gamma, c.delta);
  EXPECT_TRUE(VectNear(PointParAnglesDansTriangle3d(kA2, kB2, kC2, c.d, ab0[1], ab0[0], 1), P0, 1e-4 * c.d));
}

INSTANTIATE_TEST_SUITE_P(Table, TriangleAngles,
                         ::testing::Values(AnglesCase{1, 0.3f, 0.2f}, AnglesCase{2.5f, -0.7f, 0.4f},
                                           AnglesCase{0.5f, 1.2f, -1.0f}, AnglesCase{3, -0.1f, -0.6f},
                                           AnglesCase{1, 0, 0.9f}));

TEST(TriangleRepere, AnglePointReadsTheSwappedTriangle) {
  // The triangle R1, p3, R2 is the XY plane seen along y; the chord from p4 to p5
  // leaves it by 30° about the axis R1→p3.
  const t_vect3 R1{0, 0, 0}, R2{1, 0, 0}, p3{0, 1, 0};
  const t_vect3 p4{0, 1, 0};
  const t_vect3 p5{std::cos(kPiMesuresTriangles / 6), 1, std::sin(kPiMesuresTriangles / 6)};
  EXPECT_NEAR(std::fabs(AnglePointDansTriangle3d(R1, R2, p3, p4, p5)), kPiMesuresTriangles / 6, kTolMesuresTriangles);
  EXPECT_NEAR(AnglePointDansTriangle3d(R1, R2, p3, p4, {1, 1, 0}), 0, kTolMesuresTriangles);
}

TEST(TriangleRepere, PointFromTheCornerWithAndWithoutMidpoint) {
  // With the midpoint: toward P2 from the middle of P1P3, then turned about P1→P3.
  const t_vect3 P1{0, 0, 0}, P2{1, 1, 0}, P3{2, 0, 0};
  const t_vect3 rien{0, 0, 0};
  EXPECT_TRUE(VectNear(PointParAnglesDansTriangle3dRef(P1, P2, P3, true, 0, 2, 0, rien, rien, rien),
                       t_vect3{2, 2, 0}, kTolMesuresTriangles));
  const t_vect3 tourne = PointParAnglesDansTriangle3dRef(P1, P2, P3, true, 0, 2, kPiMesuresTriangles / 2, rien, rien, rien);
  EXPECT_TRUE(VectNear(tourne, t_vect3{2, 0, 2}, kTolMesuresTriangles));
  const t_vect3 incline = PointParAnglesDansTriangle3dRef(P1, P2, P3, true, 0.4f, 2, 0, rien, rien, rien);
  EXPECT_NEAR(distance_3d(incline, P3), 2, kTolMesuresTriangles);
  EXPECT_NEAR(incline[2], 0, kTolMesuresTriangles);

  // Without: toward X + |W − X|·c·V, then turned about V, which it keeps its height along.
  const t_vect3 V{0, 1, 0}, W{2, 0, 0}, X{0, 0, 0}, Q3{1, 0, 0};
  const float b = std::sqrt(2.0f);
  EXPECT_TRUE(VectNear(PointParAnglesDansTriangle3dRef(P1, P2, Q3, false, 0, b, 0.5f, V, W, X), t_vect3{0, 1, 0},
                       kTolMesuresTriangles));
  const t_vect3 X0 = PointParAnglesDansTriangle3dRef(P1, P2, Q3, false, kPiMesuresTriangles / 2, b, 0.5f, V, W, X);
  EXPECT_NEAR(X0[1], 1, kTolMesuresTriangles);
  EXPECT_NEAR(distance_3d(X0, Q3), b, kTolMesuresTriangles);
  EXPECT_NEAR(X0[0], 1, kTolMesuresTriangles);
}

TEST(TriangleRepere, EdgeOffsetMovesAlongTheFrame) {
  const t_vect3 D{1, 0, 5};
  t_vect3 A2, B2;
  DecalerAreteTriangle3d(kA, kB, kC, D, 1, 1e-7f, 0.3f, "x", A2, B2);
  EXPECT_EQ(A2, kA);
  EXPECT_EQ(B2, kB);

  DecalerAreteTriangle3d(kA, kB, kC, D, 0, 0.5f, 0.3f, "", A2, B2);
  EXPECT_TRUE(VectNear(A2, t_vect3{0, 0.5f, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(B2, t_vect3{1, 0.5f, 0}, kTolMesuresTriangles));

  // Mode 1 tilts B's move about AB, out of the plane.
  DecalerAreteTriangle3d(kA, kB, kC, D, 1, 0.5f, kPiMesuresTriangles / 2, "", A2, B2);
  EXPECT_TRUE(VectNear(A2, t_vect3{0, 0.5f, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(B2, t_vect3{1, 0, 0.5f}, kTolMesuresTriangles));

  // With an alternative, mode 1 moves B across AB toward D; other modes along w.
  DecalerAreteTriangle3d(kA, kB, kC, D, 1, 0.5f, 0, "alt", A2, B2);
  EXPECT_TRUE(VectNear(A2, t_vect3{0, 0.5f, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(B2, t_vect3{1, 0, 0.5f}, kTolMesuresTriangles));
  DecalerAreteTriangle3d(kA, kB, kC, D, 2, 0.5f, kPiMesuresTriangles / 2, "alt", A2, B2);
  EXPECT_TRUE(VectNear(B2, t_vect3{1, 0.5f, 0}, kTolMesuresTriangles));
}

TEST(TriangleRepere, CornerPointsWithoutMidpointAreLaidAlongPQThenOffset) {
  const t_vect3 P{0, 0, 0}, Q{10, 0, 0}, R{5, 4, 0}, D{0, 0, 0};
  t_vect3 X1i, X2i, X1, X2, Z, q;
  CalculerPointsTriangle3d(P, Q, R, D, false, "", 0, 0, 2, 3, 0, 0, 0, 0, 0, 0, X1i, X2i, X1, X2, Z, q);
  EXPECT_TRUE(VectNear(q, t_vect3{1, 0, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(X1i, t_vect3{2, 0, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(X2i, t_vect3{7, 0, 0}, kTolMesuresTriangles));
  EXPECT_EQ(X1, X1i);
  EXPECT_EQ(Z, X2);

  // θP1 turns X1 in the plane PQR (about the normal), θP2 about PQ itself; then the
  // edge moves by dist toward R.
  CalculerPointsTriangle3d(P, Q, R, D, false, "", 0, 1, 2, 3, kPiMesuresTriangles / 2, 0, 0, 0, 0, 0, X1i, X2i, X1, X2, Z, q);
  EXPECT_NEAR(distance_3d(X1i, P), 2, kTolMesuresTriangles);
  EXPECT_NEAR(X1i[0], 0, kTolMesuresTriangles);
  EXPECT_NEAR(X1i[2], 0, kTolMesuresTriangles);
  EXPECT_NEAR(distance_3d(X2, X2i), 1, kTolMesuresTriangles);
  EXPECT_NEAR(distance_3d(X1, X1i), 1, kTolMesuresTriangles);
  EXPECT_EQ(Z, X2);
}

TEST(TriangleRepere, CornerPointsWithMidpointSpreadTheSecondPointOnly) {
  const t_vect3 P{0, 0, 0}, Q{1, 4, 0}, R{2, 0, 0}, D{0, 0, 0};
  t_vect3 X1i, X2i, X1, X2, Z, q;
  CalculerPointsTriangle3d(P, Q, R, D, true, "", 0, 0.7f, 1, 2, 0, 0, 0, 0, 4, 0, X1i, X2i, X1, X2, Z, q);
  EXPECT_TRUE(VectNear(q, t_vect3{0, 1, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(X1, t_vect3{0, 1, 0}, kTolMesuresTriangles));
  EXPECT_TRUE(VectNear(Z, t_vect3{1, 2, 0}, kTolMesuresTriangles));
  // Moved by m/2 toward P from the midpoint of P and R; no edge offset.
  EXPECT_TRUE(VectNear(X2, t_vect3{-1, 2, 0}, kTolMesuresTriangles));
  EXPECT_EQ(X1i, X1);
  EXPECT_EQ(X2i, X2);

  CalculerPointsTriangle3d(P, Q, R, D, true, "alt", 0, 0.7f, 1, 2, 0, 0, 0, 0, 4, 0, X1i, X2i, X1, X2, Z, q);
  EXPECT_EQ(X2, Z);
}

struct SegmentsCase {
  t_vect3 P0, P1, P2, P3;
  bool attendu;
};

TEST(TriangleComparaisons, SegmentsConfondus) {
  const SegmentsCase cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}, true},
      {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10.1f, 1, 0}, false},  // lengths differ by 0.1 > 0.0025
      {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {10, 0, 0}, false},     // two zero moves: π/2 apart
      {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1.5f, 0}, false},  // the moves diverge
      {{0, 0, 0}, {10, 0, 0}, {3, 2, 0}, {13, 2, 0}, false},     // moved aslant, not across
      {{0, 0, 0}, {10, 0, 0}, {0, 0, 2}, {10, 0, 2}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SegmentsConfondus3d(c.P0, c.P1, c.P2, c.P3), c.attendu);
}

TEST(TriangleComparaisons, QuatrePointsProches) {
  const t_quatre_points3d R1{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
  t_quatre_points3d R2 = R1;
  EXPECT_TRUE(QuatrePointsProches3d(R1, R2, 0));
  R2[3][2] = 0.5f;
  EXPECT_FALSE(QuatrePointsProches3d(R1, R2, 0));
  EXPECT_TRUE(QuatrePointsProches3d(R1, R2, 0.5f));
  EXPECT_FALSE(QuatrePointsProches3d(R1, R2, 0.49f));
  // Compared place by place, not as sets.
  const t_quatre_points3d R3{{R1[1], R1[0], R1[2], R1[3]}};
  EXPECT_FALSE(QuatrePointsProches3d(R1, R3, 0.5f));
}

}  // namespace
