/*
 * Exercises circle, sphere and arc routines on configurations whose answers are simple closed
 * forms. Outputs are often preloaded with values such as 9 or 7, because on several failures they
 * are expected to stay as they were. Cases that write two points also pin which one comes first.
 * The arc cases share one chord from (-1, 0) to (1, 0) and vary radius, direction flag and step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "vect_expect.h"

namespace {

constexpr double piMathCercles = std::numbers::pi;
const float sqrt3 = float(std::sqrt(3.0));

}  // namespace

TEST(TwoCircles, TouchingCirclesMeetOnceAndFartherOnesNot) {
  t_vect2 XL{9, 9}, XR{9, 9};
  EXPECT_TRUE(intersection_cercles_2d({0, 0}, {2, 0}, XL, 1, 1, XR));
  EXPECT_TRUE(VectNear(XL, {1, 0}, 1e-6));
  EXPECT_TRUE(VectNear(XR, {1, 0}, 1e-6));
  XL = {9, 9};
  EXPECT_FALSE(intersection_cercles_2d({0, 0}, {2.0001f, 0}, XL, 1, 1, XR));
  EXPECT_EQ(XL, (t_vect2{9, 9}));

  const float r = float(std::sqrt(2.0));
  EXPECT_TRUE(intersection_cercles_2d({0, 0}, {2, 0}, XL, r, r, XR));
  EXPECT_TRUE(VectNear(XL, {1, 1}, 1e-6)) << "left of C1->C2";
  EXPECT_TRUE(VectNear(XR, {1, -1}, 1e-6));
  // One inside the other: no height, both points on the centre line.
  EXPECT_TRUE(intersection_cercles_2d({0, 0}, {1, 0}, XL, 5, 1, XR));
  // Here r² minus the squared foot distance is negative, 25 − 12.5², so a plain square root would
  // give NaN; the height is taken as 0 instead.
  EXPECT_EQ(XL, XR);
  EXPECT_EQ(XL[1], 0.0f);
}

TEST(LineAndCircle, SmallerParameterFirst) {
  t_vect2 X1, X2;
  EXPECT_TRUE(intersection_droite_cercle_2d({0, 0}, {-5, 0}, {1, 0}, 1, X1, X2));
  EXPECT_TRUE(VectNear(X1, {-1, 0}, 1e-6));
  EXPECT_TRUE(VectNear(X2, {1, 0}, 1e-6));
  // (-2, 0) is a direction, not a second point: the hits lie at t = -3 and t = -2, behind the
  // start, so the order flips against the first call.
  EXPECT_TRUE(intersection_droite_cercle_2d({0, 0}, {-5, 0}, {-2, 0}, 1, X1, X2));
  EXPECT_TRUE(VectNear(X1, {1, 0}, 1e-6));
  EXPECT_TRUE(VectNear(X2, {-1, 0}, 1e-6));
  EXPECT_FALSE(intersection_droite_cercle_2d({0, 0}, {-5, 2}, {1, 0}, 1, X1, X2));

  EXPECT_TRUE(cercle_atteint_segment_2d({0, 0}, {-2, 0.5f}, {2, 0.5f}, 1, 0));
  // The margin tightens the test: the segment passes at 0.5, within 1 but not within 1 − 0.6 =
  // 0.4.
  EXPECT_FALSE(cercle_atteint_segment_2d({0, 0}, {-2, 0.5f}, {2, 0.5f}, 1, 0.6f)) << "margin";
  EXPECT_FALSE(cercle_atteint_segment_2d({0, 0}, {2, 0.5f}, {4, 0.5f}, 1, 0));
  EXPECT_TRUE(cercle_atteint_segment_2d({0, 0}, {0.5f, 0}, {3, 0}, 1, 0)) << "end inside";
}

TEST(CircleThroughThreePoints, HandlesHorizontalChords) {
  struct Case {
    t_vect2 P1, P2, P3, centre;
    float radius;
  };
  // A horizontal chord has a vertical bisector with no finite slope. The first three rows place
  // that chord at P1P2, P1P3 and P2P3 in turn.
  const Case cases[] = {{{0, 0}, {2, 0}, {1, 1}, {1, 0}, 1},
                        {{1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1},
                        {{1, 1}, {0, 0}, {2, 0}, {1, 0}, 1},
                        {{3, 7}, {7, 3}, {-1, 3}, {3, 3}, 4}};
  for (const Case& c : cases) {
    t_vect2 centre{99, 99};
    float radius = 0;
    cercle_3_points_2d(c.P1, c.P2, c.P3, centre, radius);
    EXPECT_TRUE(VectNear(centre, c.centre, 1e-6));
    EXPECT_NEAR(radius, c.radius, 1e-6);
  }
  t_vect2 centre{7, 7};
  float radius = 0;
  cercle_3_points_2d({0, 0}, {1, 0}, {2, 0}, centre, radius);
  EXPECT_EQ(centre, (t_vect2{7, 7}));
}

TEST(CircleThroughThreePoints, In3dGivesCentreRadiusAndNormal) {
  t_vect3 centre{7, 7, 7}, normal{7, 7, 7};
  float radius = 7;
  bool failed = false;
  cercle_3_points_3d({1, 0, 3}, {1, 5e-11f, 3}, {-1, 0, 3}, centre, radius, normal, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(centre, (t_vect3{7, 7, 7}));
  EXPECT_EQ(radius, 7.0f);

  cercle_3_points_3d({1, 0, 3}, {0, 1, 3}, {-1, 0, 3}, centre, radius, normal, failed);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(VectNear(centre, {0, 0, 3}, 1e-6));
  EXPECT_NEAR(radius, 1, 1e-6);
  EXPECT_NEAR(std::fabs(normal[2]), 1, 1e-6);

  // A circle in the plane y = z, whose bisector planes need the fallback point.
  const t_vect3 A{0, 0, 0}, B{1, 1, 1}, C{2, 0, 0};
  // The centre works out to (1, 0.25, 0.25) with radius √1.125, about 1.06. The normal's sign is
  // left open, hence the absolute value below.
  cercle_3_points_3d(A, B, C, centre, radius, normal, failed);
  EXPECT_FALSE(failed);
  for (const t_vect3& P : {A, B, C}) EXPECT_NEAR(distance_3d(centre, P), radius, 1e-5);
  EXPECT_NEAR(centre[1], centre[2], 1e-6);
  EXPECT_NEAR(std::fabs(normal[1]), 1 / std::sqrt(2.0), 1e-6);
}

TEST(Spheres, MeetOnACircle) {
  t_vect3 centre, axis;
  float radius = 0;
  const float r = float(std::sqrt(2.0));
  EXPECT_TRUE(intersection_spheres({0, 0, 0}, {2, 0, 0}, centre, r, r, axis, radius));
  EXPECT_TRUE(VectNear(centre, {1, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(axis, {1, 0, 0}, 1e-7));
  EXPECT_NEAR(radius, 1, 1e-6);
  // Radii 3 and 4 with centres 5 apart form a right triangle: the circle's radius is 3·4/5 = 2.4
  // and its centre lies 9/5 or 16/5 from the first sphere's. Moving C2 to −5 for the second pass
  // tries both directions along y.
  for (float r1 : {3.0f, 4.0f}) {
    float r2 = 7 - r1;
    t_vect3 C2{0, 5, 0};
    if (r1 > r2) C2 = {0, -5, 0};
    EXPECT_TRUE(intersection_spheres({0, 0, 0}, C2, centre, r1, r2, axis, radius));
    EXPECT_NEAR(radius, 2.4, 1e-6);
    EXPECT_NEAR(std::fabs(centre[1]), r1 == 3 ? 1.8 : 3.2, 1e-6);
  }
  centre = {7, 7, 7};
  EXPECT_FALSE(intersection_spheres({0, 0, 0}, {5, 0, 0}, centre, 2, 2, axis, radius));
  EXPECT_EQ(centre, (t_vect3{7, 7, 7}));
}

TEST(CircleAndPlane, CrossAtTwoPointsOfBoth) {
  t_vect3 X1, X2;
  EXPECT_TRUE(intersection_cercle_plan_3d({0, 0, 0}, {0, 0, 1}, {0.5f, 0, 0}, 1, {1, 0, 0}, X1, X2));
  const float h = float(std::sqrt(0.75));
  EXPECT_TRUE(VectNear(X1, {0.5f, h, 0}, 1e-6));
  EXPECT_TRUE(VectNear(X2, {0.5f, -h, 0}, 1e-6));
  EXPECT_FALSE(intersection_cercle_plan_3d({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 1, {1, 0, 0}, X1, X2));
}

TEST(ArcPoints, RunFromPToQOnTheChosenSide) {
  struct Case {
    float R;
    bool ccw;
    t_vect2 middle;
  };
  // Chord (−1, 0)-(1, 0), R = ±2: the short arcs bulge 2 − √3 off the chord, the long
  // ones 2 + √3.
  const Case cases[] = {{2, false, {0, 2 - sqrt3}},
                        {2, true, {0, -sqrt3 - 2}},
                        {-2, true, {0, sqrt3 - 2}},
                        {-2, false, {0, sqrt3 + 2}}};
  // The sign of R picks the centre and the flag picks the way round. For R = 2 the centre is (0,
  // −√3): clockwise passes over the top at 2 − √3, counterclockwise under it at −√3 − 2. For R =
  // −2 the centre is (0, √3) and the short arc is the counterclockwise one.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "R=" << c.R << " ccw=" << c.ccw);
    t_vect2 X;
    point_arc_2_points_rayon({-1, 0}, {1, 0}, 10, c.R, 0, c.ccw, X);
    EXPECT_TRUE(VectNear(X, {-1, 0}, 1e-6));
    point_arc_2_points_rayon({-1, 0}, {1, 0}, 10, c.R, 10, c.ccw, X);
    EXPECT_TRUE(VectNear(X, {1, 0}, 1e-5));
    point_arc_2_points_rayon({-1, 0}, {1, 0}, 10, c.R, 5, c.ccw, X);
    EXPECT_TRUE(VectNear(X, c.middle, 1e-5));
  }
}

TEST(ArcPoints, TwoHalfTurnsWithTheFlagSetCloseTheCircleCounterclockwise) {
  const t_vect2 P{-1, 0}, Q{1, 0};
  // Point k of the ten lies at the angle π + k·π/5: below the chord first, then above.
  int k = 0;
  for (int half = 0; half < 2; ++half) {
    // Starting at 1 skips the start point, which is the last point of the other half, so the two
    // halves give ten distinct points.
    for (int i = 1; i <= 5; ++i) {
      t_vect2 X;
      point_arc_2_points_rayon(half == 0 ? P : Q, half == 0 ? Q : P, 5, 1, i, true, X);
      ++k;
      const double a = piMathCercles + k * piMathCercles / 5;
      EXPECT_TRUE(VectNear(X, {float(std::cos(a)), float(std::sin(a))}, 1e-6)) << k;
    }
  }
  t_vect2 X;
  point_arc_2_points_rayon(P, Q, 2, 1, 1, true, X);
  EXPECT_TRUE(VectNear(X, {0, -1}, 1e-6));
  point_arc_2_points_rayon(Q, P, 2, 1, 1, true, X);
  EXPECT_TRUE(VectNear(X, {0, 1}, 1e-6));
  point_arc_2_points_rayon(P, Q, 2, 1, 1, false, X);
  EXPECT_TRUE(VectNear(X, {0, 1}, 1e-6)) << "flag clear: clockwise";
  // A radius shorter than half the chord gives the half circle on the chord.
  point_arc_2_points_rayon(P, Q, 2, 0.5f, 1, true, X);
  // Half the chord is 1, so R = 0.5 would need the root of 0.25 − 1; the radius is in effect
  // raised to 1.
  EXPECT_TRUE(VectNear(X, {0, -1}, 1e-6));
}

TEST(EllipsePoint, AtPolarAngle) {
  t_vect2 X;
  point_ellipse_angle(X, 2, 1, float(piMathCercles / 2));
  EXPECT_TRUE(VectNear(X, {0, 1}, 1e-6));
  point_ellipse_angle(X, 2, 1, 0);
  EXPECT_TRUE(VectNear(X, {2, 0}, 1e-6));
  point_ellipse_angle(X, 0, 3, float(piMathCercles / 4));
  EXPECT_NEAR(norme_2d(X), 3, 1e-6);
  point_ellipse_angle(X, 4, 0, float(piMathCercles / 4));
  EXPECT_NEAR(norme_2d(X), 4, 1e-6);

  EXPECT_EQ(signe_reel(-3), -1.0f);
  EXPECT_EQ(signe_reel(0), 1.0f);
  // Negative zero and NaN do not compare below zero, so both take the positive sign.
  EXPECT_EQ(signe_reel(-0.0f), 1.0f);
  EXPECT_EQ(signe_reel(NAN), 1.0f);
}
