/*
 * Covers where lines, segments and planes meet, including the parallel, collinear and zero-length
 * inputs that have no single answer. Many checks preload the outputs with marker values, which
 * separates the calls that leave outputs alone on failure from those that overwrite them. Several
 * inputs run through both a segment form and a line form, whose results differ in whether a
 * crossing beyond an end is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ke_math.h"
#include "vect_expect.h"

// The code is 0 before A, 1 on the segment, 2 beyond B and 3 for parallel. An overshoot of 1e-5
// still counts as on the segment while 1e-4 does not, so the slack lies between them.
TEST(LineAgainstSegment, CodesTheCrossingWithASlackAtBothEnds) {
  struct Case {
    float x;
    int32_t code;
  };
  // Segment (0, 0)-(1, 0) crossed by the vertical line through (x, −1).
  const Case cases[] = {{0.5f, 1},     {1.000005f, 1}, {1.0001f, 2}, {-0.0001f, 0},
                        {-0.00001f, 1}, {0, 1},         {1, 1},       {7, 2}};
  for (const Case& c : cases) {
    t_vect2 X{};
    int32_t code = -1;
    float tD = 0, tAB = 0;
    // The line starts at y = −1 with direction (0, 2), so it reaches the segment at parameter 0.5;
    // AB has length 1, which makes its parameter equal x.
    intersection_droite_segment_2d({c.x, -1}, {0, 0}, {1, 0}, {0, 2}, X, code, tD, tAB);
    EXPECT_EQ(code, c.code) << c.x;
    EXPECT_NEAR(tAB, c.x, 1e-7);
    EXPECT_NEAR(tD, 0.5, 1e-7);
    EXPECT_TRUE(VectNear(X, {c.x, 0}, 1e-7));
  }
  // A parallel line writes nothing but the code.
  t_vect2 X{42, 43};
  int32_t code = -1;
  float tD = 44, tAB = 45;
  intersection_droite_segment_2d({0, 1}, {0, 0}, {1, 0}, {-3, 0}, X, code, tD, tAB);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(X, (t_vect2{42, 43}));
  EXPECT_EQ(tD, 44.0f);
  EXPECT_EQ(tAB, 45.0f);
}

TEST(LinesAndSegmentsByDirection, ParallelOnesMeetOnlyAtASharedEnd) {
  t_vect2 X{9, 9};
  EXPECT_TRUE(intersection_droites_vect_2d({0, 0}, {1, 0}, {5, -1}, {0, 1}, X));
  EXPECT_TRUE(VectNear(X, {5, 0}, 1e-6));
  // Equal directions are refused even when the lines coincide.
  X = {9, 9};
  EXPECT_FALSE(intersection_droites_vect_2d({0, 0}, {1, 0}, {-1, 0}, {1.000001f, 0}, X));
  EXPECT_EQ(X, (t_vect2{9, 9}));
  // Opposite directions are parallel: A shared with B's far end.
  EXPECT_TRUE(intersection_droites_vect_2d({0, 0}, {1, 0}, {2, 0}, {-2, 0}, X));
  EXPECT_EQ(X, (t_vect2{0, 0}));
  EXPECT_TRUE(intersection_droites_vect_2d({0, 0}, {1, 0}, {1, 0}, {-3, 0}, X));
  EXPECT_EQ(X, (t_vect2{1, 0}));
  EXPECT_FALSE(intersection_droites_vect_2d({0, 0}, {1, 0}, {0, 1}, {-1, 0}, X));

  X = {9, 9};
  EXPECT_TRUE(intersection_segments_vect_2d({0, 0}, {2, 2}, {0, 2}, {2, -2}, X));
  EXPECT_TRUE(VectNear(X, {1, 1}, 1e-6));
  X = {9, 9};
  // The lines would cross at (2, 2), but the first segment ends at (1, 1), so nothing is written.
  EXPECT_FALSE(intersection_segments_vect_2d({0, 0}, {1, 1}, {0, 4}, {4, -4}, X));
  EXPECT_EQ(X, (t_vect2{9, 9}));
  EXPECT_TRUE(intersection_segments_vect_2d({0, 0}, {1, 0}, {1, -1}, {0, 1}, X)) << "ends included";
  // Collinear segments sharing only A, then disjoint collinear segments.
  EXPECT_TRUE(intersection_segments_vect_2d({0, 0}, {1, 0}, {-2, 0}, {2, 0}, X));
  EXPECT_EQ(X, (t_vect2{0, 0}));
  EXPECT_FALSE(intersection_segments_vect_2d({0, 0}, {1, 0}, {2, 0}, {1, 0}, X));
}

TEST(SegmentsBySlopes, SegmentAndLineFormsShareTheirCases) {
  struct Case {
    const char* what;
    t_vect2 A, B, C, D;
    bool segments, lines;
    t_vect2 X;
  };
  // Overlapping collinear segments yield the middle of the overlap: y from 2 to 4 gives (1, 3),
  // and 1 to 2 gives 1.5. The line form also accepts sloping collinear segments that are apart,
  // returning the middle of the gap, yet refuses vertical pairs that are apart or merely touch, as
  // the segment form does.
  const Case cases[] = {
      {"end on end", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, true, {1, 1}},
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, true, {1, 1}},
      {"lines cross beyond the ends", {0, 0}, {1, 1}, {3, 0}, {4, -1}, false, true, {1.5f, 1.5f}},
      {"vertical pair overlapping", {1, 0}, {1, 4}, {1, 6}, {1, 2}, true, true, {1, 3}},
      {"vertical pair apart", {1, 0}, {1, 1}, {1, 2}, {1, 3}, false, false, {}},
      {"vertical pair touching", {1, 0}, {1, 1}, {1, 1}, {1, 3}, false, false, {}},
      {"AB vertical", {1, -1}, {1, 1}, {0, 0}, {2, 2}, true, true, {1, 1}},
      {"CD vertical", {0, 0}, {2, 2}, {1, -1}, {1, 1}, true, true, {1, 1}},
      {"AB vertical, missing CD", {5, -1}, {5, 1}, {0, 0}, {2, 2}, false, true, {5, 5}},
      {"collinear overlapping", {0, 0}, {2, 2}, {3, 3}, {1, 1}, true, true, {1.5f, 1.5f}},
      {"collinear apart", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, true, {1.5f, 1.5f}},
      {"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_vect2 X{};
    EXPECT_EQ(intersection_segments_2d(c.A, c.B, c.C, c.D, X), c.segments);
    if (c.segments) {
      EXPECT_TRUE(VectNear(X, c.X, 1e-6));
    }
    // Cleared so that the line form cannot pass on the point left by the segment form.
    X = {};
    EXPECT_EQ(intersection_segments_2dV2(c.A, c.B, c.C, c.D, X), c.lines);
    if (c.lines) {
      EXPECT_TRUE(VectNear(X, c.X, 1e-6));
    }
  }
}

TEST(LineAgainstPlane, ReportsFoundOrParallelInItsOwnSense) {
  // Plane z = 1.
  bool found = true;
  t_vect3 X{7, 7, 7};
  float t = 7;
  // Here the flag reports success, whereas the routines below set theirs to report a parallel or
  // failed case; swapping one for another means inverting the test.
  intersection_droite_plan_3d({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {2, 2, 2}, found, X, t);
  EXPECT_TRUE(found);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_TRUE(VectNear(X, {1, 1, 1}, 1e-6));
  intersection_droite_plan_3d({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, found, X, t);
  EXPECT_FALSE(found);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(X, (t_vect3{0, 0, 0}));

  bool parallel = true;
  intersection_droite_plan_coefs({0, 0, 0}, {1, 1, 2}, parallel, 0, 0, 1, -1, X);
  EXPECT_FALSE(parallel);
  EXPECT_TRUE(VectNear(X, {0.5f, 0.5f, 1}, 1e-6));
  X = {7, 7, 7};
  intersection_droite_plan_coefs({0, 0, 0}, {1, 0, 0}, parallel, 0, 0, 1, -1, X);
  EXPECT_TRUE(parallel);
  EXPECT_EQ(X, origine_3d);

  // The plane is 2z − 2 = 0, so z = 1: the hit lies behind the first point, and the coefficients
  // need not be normalised.
  intersection_2pts_plan_coefs({0, 0, 3}, {0, 0, 5}, parallel, 0, 0, 2, -2, X);
  EXPECT_FALSE(parallel);
  EXPECT_TRUE(VectNear(X, {0, 0, 1}, 1e-6));
  intersection_droite_plan_normale({1, 2, 3}, {1, 2, 5}, {9, 9, 1}, {0, 0, 1}, parallel, X);
  EXPECT_FALSE(parallel);
  EXPECT_TRUE(VectNear(X, {1, 2, 1}, 1e-6));

  bool failed = true;
  intersection_droite_plan_2_vecteurs({0, 0, 0}, {2, 2, 2}, {0, 0, 1}, {3, 0, 0}, {1, 1, 0}, failed, X);
  EXPECT_FALSE(failed);
  EXPECT_TRUE(VectNear(X, {1, 1, 1}, 1e-6));
  struct Bad {
    const char* what;
    t_vect3 U, V;
  };
  const Bad bad[] = {{"parallel spanning vectors", {1, 0, 0}, {2, 0, 0}},
                     {"short U", {1e-6f, 0, 0}, {0, 1, 0}},
                     {"short V", {1, 0, 0}, {0, 0, 0}}};
  for (const Bad& b : bad) {
    X = {7, 7, 7};
    failed = false;
    // Unlike the coefficient forms, which write the origin for a parallel line, a failure here
    // leaves X alone, so callers must test the flag first.
    intersection_droite_plan_2_vecteurs({0, 0, 0}, {2, 2, 2}, {0, 0, 1}, b.U, b.V, failed, X);
    EXPECT_TRUE(failed) << b.what;
    EXPECT_EQ(X, (t_vect3{7, 7, 7})) << b.what;
  }
  failed = false;
  intersection_droite_plan_2_vecteurs({0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, failed, X);
  EXPECT_TRUE(failed) << "line parallel to the plane";
}

TEST(TwoPlanes, GiveAPointOnBothAndTheCrossDirectionWhicheverCaseApplies) {
  struct Case {
    const char* what;
    t_vect3 P1, N1, P2, N2;
  };
  // The rows vary which components of the direction N1 × N2 are zero. The axis-aligned pairs leave
  // one non-zero, in y, x or z; (1, 1, 1) × (1, -1, 0) = (1, 1, -2) has none zero, and the last
  // two rows have x or y zero. A solver that fixes one coordinate and divides by a component has
  // to choose a non-zero one.
  const Case cases[] = {
      {"z = 0 and x = 0", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}},
      {"z = 0 and x = 0, other points and scales", {4, -2, 0}, {0, 0, 2}, {0, 5, 3}, {-3, 0, 0}},
      {"x = 0 and z = 0", {0, 1, 1}, {1, 0, 0}, {2, 2, 0}, {0, 0, 1}},
      {"y = 1 and z = 2", {0, 1, 0}, {0, 1, 0}, {0, 0, 2}, {0, 0, 1}},
      {"x = 1 and y = 2", {1, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 1, 0}},
      {"oblique", {1, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, -1, 0}},
      {"oblique, line in a plane x = constant", {1, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, {2, 1, 1}},
      {"oblique, line in a plane y = constant", {0, 1, 0}, {1, 1, 1}, {0, 0.5f, 0}, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_vect3 X0, d;
    intersection_plans(c.P1, c.N1, c.P2, c.N2, X0, d);
    t_vect3 expected;
    produit_vectoriel_3d(c.N1, c.N2, expected);
    // The direction is the raw cross product, neither normalised nor reversed, so scaled normals
    // scale it.
    EXPECT_EQ(d, expected);
    t_vect3 r1, r2;
    vecteur_2pts_3d(c.P1, X0, r1);
    vecteur_2pts_3d(c.P2, X0, r2);
    EXPECT_NEAR(produit_scalaire_3d(r1, c.N1), 0, 1e-5);
    EXPECT_NEAR(produit_scalaire_3d(r2, c.N2), 0, 1e-5);
  }
  t_vect3 X0, d;
  intersection_plans({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, X0, d);
  EXPECT_EQ(X0[0], 0.0f);
  EXPECT_EQ(X0[2], 0.0f);
  EXPECT_EQ(std::fabs(d[1]), 1.0f);
}

TEST(CommonPerpendicular, WritesThePointsEvenWhenOutOfRange) {
  t_vect3 PAB, PCD;
  float s = 0, t = 0;
  EXPECT_TRUE(perpendiculaire_commune_segments_3d({-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, PAB,
                                                  PCD, s, t));
  EXPECT_TRUE(VectNear(PAB, {0, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(PCD, {0, 0, 1}, 1e-6));
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(t, 0.5f);

  // The closest points lie beyond B: false, yet everything is written.
  EXPECT_FALSE(perpendiculaire_commune_segments_3d({-1, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, PAB,
                                                   PCD, s, t));
  EXPECT_TRUE(VectNear(PAB, {3, 0, 0}, 1e-6));
  EXPECT_TRUE(VectNear(PCD, {3, 0, 1}, 1e-6));
  // A + 2·(B − A) = (3, 0, 0): s is not clamped to 1, and the false result is what says it is out
  // of range.
  EXPECT_FLOAT_EQ(s, 2.0f);
  EXPECT_FLOAT_EQ(t, 0.5f);
  // AB as a line accepts s = 2, but not a parameter outside CD.
  EXPECT_TRUE(perpendiculaire_commune_segments_3dV2({-1, 0, 0}, {1, 0, 0}, {3, -1, 1}, {3, 1, 1}, PAB,
                                                    PCD, s, t));
  EXPECT_FLOAT_EQ(s, 2.0f);
  EXPECT_FALSE(perpendiculaire_commune_segments_3dV2({-1, 0, 0}, {1, 0, 0}, {3, 1, 1}, {3, 3, 1}, PAB,
                                                     PCD, s, t));
  // y runs from 1 to 3 on CD, and reaching y = 0 needs t = −1/2.
  EXPECT_FLOAT_EQ(t, -0.5f);

  // Parallel segments: false and nothing written.
  PAB = {7, 7, 7};
  s = 7;
  EXPECT_FALSE(perpendiculaire_commune_segments_3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 1, 0}, PAB,
                                                   PCD, s, t));
  EXPECT_EQ(PAB, (t_vect3{7, 7, 7}));
  EXPECT_EQ(s, 7.0f);
}

TEST(CommonPerpendicular, DegenerateSegmentsReduceToTheirFirstEnd) {
  using Routine = bool (*)(const t_vect3&, const t_vect3&, const t_vect3&, const t_vect3&, t_vect3&,
                           t_vect3&, float&, float&);
  // Converting each name to the pointer type gives the list one element type; both routines must
  // agree on these inputs.
  for (Routine f : {Routine(perpendiculaire_commune_segments_3d),
                    Routine(perpendiculaire_commune_segments_3dV2)}) {
    t_vect3 PAB, PCD;
    float s = 9, t = 9;
    EXPECT_TRUE(f({1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {2, 2, 2}, PAB, PCD, s, t));
    EXPECT_EQ(PAB, (t_vect3{1, 1, 1}));
    EXPECT_EQ(PCD, (t_vect3{2, 2, 2}));
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(t, 0.0f);

    // C projects onto AB at x = 0.5 of a length of 2, so s = 0.25; the point-like CD reports t =
    // 0.
    EXPECT_TRUE(f({0, 0, 0}, {2, 0, 0}, {0.5f, 2, 0}, {0.5f, 2, 0}, PAB, PCD, s, t));
    EXPECT_TRUE(VectNear(PAB, {0.5f, 0, 0}, 1e-6));
    EXPECT_EQ(PCD, (t_vect3{0.5f, 2, 0}));
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_EQ(t, 0.0f);
    // C beyond B: the nearest point of AB is B.
    EXPECT_TRUE(f({0, 0, 0}, {2, 0, 0}, {5, 2, 0}, {5, 2, 0}, PAB, PCD, s, t));
    EXPECT_EQ(PAB, (t_vect3{2, 0, 0}));
    // The projection falls at 2.5 and is clamped to 1, also in the routine that elsewhere accepts
    // s = 2 along AB.
    EXPECT_FLOAT_EQ(s, 1.0f);

    EXPECT_TRUE(f({0, 0, 5}, {0, 0, 5}, {0, 0, 0}, {0, 0, 10}, PAB, PCD, s, t));
    EXPECT_EQ(PAB, (t_vect3{0, 0, 5}));
    EXPECT_TRUE(VectNear(PCD, {0, 0, 5}, 1e-6));
    EXPECT_EQ(s, 0.0f);
    EXPECT_FLOAT_EQ(t, 0.5f);
  }
}
