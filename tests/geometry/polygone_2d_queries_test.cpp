// The 2D polygon's geometric queries: inside and side tests, segments and distances,
// orientation and depth, tangents and directions, the interior centre.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "polygon_fixtures.h"

namespace {

// Absolute tolerance for results that pass through float square roots or trigonometry; defaults
// such as 1e10f are compared exactly instead.
constexpr double kTol2dQueries = 1e-5;
constexpr double kPi2dQueries = std::numbers::pi;

// ---- Inside, side and overlap tests

TEST(Polygone2dInside, RightAndUpperEdgesAreInside) {
  const t_polygone_2d square = UnitSquare();
  EXPECT_TRUE(square.est_interieur({0.5f, 0.5f}));
  // The right edge belongs to the square and the left edge, on the next line, does not. With this
  // half-open rule a point on the edge shared by two squares side by side is inside only one of
  // them.
  EXPECT_TRUE(square.est_interieur({1, 0.5f}));
  EXPECT_FALSE(square.est_interieur({0, 0.5f}));
  EXPECT_FALSE(square.est_interieur({2, 0.5f}));
  EXPECT_TRUE(square.est_interieur_eps({1, 0.5f}, 1e-4f));
  // The tolerance takes in the left edge too: (0, 0.5) was outside above and is now inside, while
  // (-0.1, 0.5) lies a thousand times the tolerance away and stays outside.
  EXPECT_TRUE(square.est_interieur_eps({0, 0.5f}, 1e-4f));
  EXPECT_FALSE(square.est_interieur_eps({-0.1f, 0.5f}, 1e-4f));
  // The centre itself is not among the tested points.
  EXPECT_FALSE(Poly({{0, 0}, {1e-3f, 0}, {1e-3f, 1e-3f}, {0, 1e-3f}}).est_interieur_eps({5e-4f, 5e-4f}, 1));
}

TEST(Polygone2dInside, PolyEstInterieurNeedsEveryPoint) {
  const t_polygone_2d square = UnitSquare();
  // No point of an empty argument can fail the test, so the answer is true. The reverse, an empty
  // polygon asked to contain a point, is false.
  EXPECT_TRUE(square.poly_est_interieur(Poly({})));
  EXPECT_TRUE(square.poly_est_interieur(Poly({{0.2f, 0.2f}, {0.8f, 0.5f}})));
  EXPECT_FALSE(square.poly_est_interieur(Poly({{0.2f, 0.2f}, {1.8f, 0.5f}})));
  EXPECT_FALSE(Poly({}).est_interieur({0, 0}));
}

TEST(Polygone2dInside, ChevaucheOuCoupeTestsThisPolygonsPointsAndTheCrossings) {
  t_polygone_2d big = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  t_polygone_2d small = Poly({{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
  // The corners of small lie between 4 and 6, well within 0 to 10, so its points alone give the
  // answer. No edges cross, so the swapped call has nothing left to find.
  EXPECT_TRUE(small.ChevaucheOuCoupe(big));
  EXPECT_FALSE(big.ChevaucheOuCoupe(small));  // the points of the argument are not tested

  // wide spans x 0 to 4 and y 1 to 2, tall spans x 1 to 2 and y 0 to 3: together a cross, with
  // edges meeting at (1, 1) for example.
  t_polygone_2d wide = Poly({{0, 1}, {4, 1}, {4, 2}, {0, 2}, {0, 1}});
  t_polygone_2d tall = Poly({{1, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 0}});
  EXPECT_TRUE(wide.ChevaucheOuCoupe(tall));  // no corner inside the other: the edges cross

  t_polygone_2d far = Poly({{20, 20}, {21, 20}, {21, 21}, {20, 20}});
  EXPECT_FALSE(far.ChevaucheOuCoupe(big));
  // Both ends lie inside big, yet the result is false: a polygon of two points does not count as
  // overlapping.
  t_polygone_2d segment = Poly({{5, 5}, {6, 6}});
  EXPECT_FALSE(segment.ChevaucheOuCoupe(big));
}

TEST(Polygone2dSide, EstADroiteUsesTheSegmentAtTheNearestPoint) {
  // Nearest means the nearest vertex. For (2.5, 0.5) the squared distance is 0.5 to (2, 0) and 2.5
  // to (2, 2), so the segment starting at (2, 0) decides the side.
  const t_polygone_2d corner = Poly({{0, 0}, {2, 0}, {2, 2}});
  EXPECT_TRUE(corner.est_a_droite({2.5f, 0.5f}));    // nearest (2, 0): right of the way up
  EXPECT_FALSE(corner.est_a_droite({-0.5f, 0.1f}));  // nearest (0, 0): left of the way right
  EXPECT_TRUE(corner.est_a_droite({2.5f, 1.9f}));    // nearest the last point: the segment ending there
  EXPECT_TRUE(corner.est_a_droite({1, 0}));          // on the line counts as right
  // One point has no segment to take a side from, and the default is right.
  EXPECT_TRUE(Poly({{0, 0}}).est_a_droite({5, 5}));
}

TEST(Polygone2dSide, ParProjectionChoosesTheSegmentFacingThePoint) {
  // The two polylines mirror each other in the x axis, so the outer corner is met once on the
  // right and once on the left.
  const t_polygone_2d leftTurn = Poly({{0, 0}, {2, 0}, {3, 2}});
  const t_polygone_2d rightTurn = Poly({{0, 0}, {2, 0}, {3, -2}});
  struct Case {
    const char* name;
    // The named polylines are bound without a copy. The temporary in the last row lives as long as
    // the array, because brace initialisation of an aggregate extends its lifetime; a constructor
    // in Case would leave that reference dangling.
    const t_polygone_2d& poly;
    t_vect2 M;
    bool expected;
  } cases[] = {
      {"facing the first segment, below", leftTurn, {1, -1}, true},
      {"facing the first segment, above", leftTurn, {1, 1}, false},
      {"facing the outer corner of a left turn", leftTurn, {2.5f, -0.5f}, true},
      {"facing the outer corner of a right turn", rightTurn, {2.5f, 0.5f}, false},
      {"before the start", leftTurn, {-1, -0.5f}, true},
      {"beyond the end", rightTurn, {2.5f, -3.5f}, true},
      {"two points", Poly({{0, 0}, {1, 0}}), {5, 1}, false},
  };
  // At (2.5, -0.5) neither segment of leftTurn faces the point: it projects past x = 2 on the
  // first and before the start of the second, as (0.5, -0.5) · (1, 2) = -0.5. Both still have it
  // on their right, hence true.
  for (const Case& c : cases) EXPECT_EQ(c.poly.est_a_droite_par_projection(c.M), c.expected) << c.name;
}

TEST(Polygone2dSide, PointIsOnPolygone) {
  const t_polygone_2d line = Poly({{0, 0}, {2, 0}, {2, 2}});
  // -9 is no valid index, so the 1 expected below must have been written by the call. The point is
  // 0.05 from the upright segment 1.
  int32_t seg = -9;
  EXPECT_TRUE(line.PointIsOnPolygone({2.05f, 1}, 0.1f, seg));
  EXPECT_EQ(seg, 1);
  EXPECT_FALSE(line.PointIsOnPolygone({1, 0.1f}, 0.1f));  // strict
  EXPECT_FALSE(Poly({}).PointIsOnPolygone({0, 0}, 1));
  // A single point has no segment, but the distance to it still counts: 0.5 is below 1.
  EXPECT_TRUE(Poly({{1, 1}}).PointIsOnPolygone({1, 1.5f}, 1));
}

// ---- Segments, distances and circle

TEST(Polygone2dSegments, NearestSegment) {
  const t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}});
  float d = 0;
  EXPECT_EQ(line.trouveIndiceDepSegmentPlusProche({-1, 1}, d), 0);
  // Distance is to the segment, not to the line through it: (-1, 1) is 1 from the line y = 0 but
  // √2 from the end (0, 0). In the same way (3, 0) below lies on the line and is still 1 away.
  EXPECT_NEAR(d, std::sqrt(2), kTol2dQueries);
  EXPECT_EQ(line.trouveIndiceDepSegmentPlusProche({1.5f, 0.5f}, d), 1);
  EXPECT_NEAR(d, 0.5, kTol2dQueries);
  EXPECT_EQ(line.trouveIndiceDepSegmentPlusProche({1, 1}), 0);  // the first of equals
  EXPECT_EQ(line.trouveIndiceDepSegmentPlusProche({3, 0}, d), 1);
  EXPECT_NEAR(d, 1, kTol2dQueries);
  EXPECT_NEAR(line.distanceSegmentLePlusProche({0.5f, -2}), 2, kTol2dQueries);
  // With no segment to measure, the distance is 1e10, which a search for a minimum treats as very
  // far.
  EXPECT_EQ(Poly({{1, 1}}).distanceSegmentLePlusProche({0, 0}), 1e10f);
  // A segment of no length is its first point.
  EXPECT_EQ(Poly({{0, 0}, {0, 0}, {5, 0}}).trouveIndiceDepSegmentPlusProche({0, 1}), 0);
}

TEST(Polygone2dSegments, LongestSegment) {
  // The longest segment counts, not the largest distance between points: (0, 0) to (1, 10) would
  // give about 10.05.
  EXPECT_FLOAT_EQ(Poly({{0, 0}, {1, 0}, {1, 10}}).DistPointsMax(), 10.0f);
  EXPECT_EQ(Poly({{0, 0}, {1, 0}, {1, 10}}).trouveIndiceDepSegmentPlusLong(), 1);
  // The three segments are equally long, and the first one wins.
  EXPECT_EQ(Poly({{0, 0}, {1, 0}, {1, 1}, {2, 1}}).trouveIndiceDepSegmentPlusLong(), 0);
  // -1 means that there is no segment, so the index has to be tested before it is used.
  EXPECT_EQ(Poly({{0, 0}}).trouveIndiceDepSegmentPlusLong(), -1);
  EXPECT_EQ(Poly({{0, 0}}).DistPointsMax(), 0.0f);
}

TEST(Polygone2dSegments, ShorterAdjacentSegment) {
  const t_polygone_2d rectangle = Poly({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
  EXPECT_FLOAT_EQ(rectangle.longueurMinSegmentsAdjacentsNonNuls(1), 1.0f);
  EXPECT_FLOAT_EQ(rectangle.longueurMinSegmentsAdjacentsNonNuls(0), 1.0f);  // wraps past the closing point
  // From index 2 the next point repeats (3, 0) and is skipped, so the segment up to (3, 5) counts:
  // the smaller of 3 and 5 is 3.
  EXPECT_FLOAT_EQ(Poly({{0, 0}, {0, 0}, {3, 0}, {3, 0}, {3, 5}}).longueurMinSegmentsAdjacentsNonNuls(2), 3.0f);
}

TEST(Polygone2dSegments, IntersectionCercleTakesTheFirstStraddlingSegment) {
  const t_polygone_2d u = Poly({{0, 0}, {3, 0}, {3, 3}, {0, 3}});
  t_vect2 point{9, 9};
  EXPECT_TRUE(u.IntersectionCercle({0, 0}, point, 2));
  EXPECT_TRUE(VectNear(point, {2, 0}, kTol2dQueries));
  // Segment 0 now lies wholly within the radius. Segment 1 runs from distance 3 to about 4.24 and
  // is cut at y = √3.25 ≈ 1.80. Segment 2 straddles the circle too, but comes later.
  EXPECT_TRUE(u.IntersectionCercle({0, 0}, point, 3.5f));
  EXPECT_TRUE(VectNear(point, {3, std::sqrt(3.5f * 3.5f - 9)}, kTol2dQueries));
  // A segment with both ends outside does not straddle the circle.
  EXPECT_FALSE(Poly({{-5, 0}, {5, 0}}).IntersectionCercle({0, 0}, point, 1));
  // With the centre as a middle point, the first segment runs from distance 5 to 0 and straddles
  // the circle, so the same line now gives a point.
  EXPECT_TRUE(Poly({{-5, 0}, {0, 0}, {5, 0}}).IntersectionCercle({0, 0}, point, 1));
  EXPECT_TRUE(VectNear(point, {-1, 0}, kTol2dQueries));
  EXPECT_FALSE(u.IntersectionCercle({0, 0}, point, 10));
  // The failed call leaves (0, 0), not the (-1, 0) of the call before it.
  EXPECT_TRUE(VectNear(point, {0, 0}, 0));
}

TEST(Polygone2dSegments, SizeOfAClosedRectangle) {
  t_polygone_2d rectangle = Poly({{0, 0}, {4, 0}, {4, 1}, {0, 1}, {0, 0}});
  float dim1 = 0, dim2 = 0;
  rectangle.GetDimensionsMax(dim1, dim2);
  // The first size is the diagonal, √(16 + 1). The second is the extent across it: (4, 0) and (0,
  // 1) lie 4/√17 from the diagonal on opposite sides, together 8/√17 ≈ 1.94, not the side length
  // 1.
  EXPECT_NEAR(dim1, std::sqrt(17), kTol2dQueries);
  EXPECT_NEAR(dim2, 8 / std::sqrt(17), kTol2dQueries);
  EXPECT_NEAR(rectangle.LongueurDiagonaleApprox(), std::sqrt(17), kTol2dQueries);
  EXPECT_NEAR(Poly({{0, 0}, {3, 0}, {3, 4}}).LongueurDiagonaleApprox(), 4, kTol2dQueries);  // the longest segment
  // Both variables still hold the rectangle's sizes, so the zeros must come from this call.
  Poly({{1, 1}, {1, 1}, {1, 1}}).GetDimensionsMax(dim1, dim2);
  EXPECT_EQ(dim1, 0.0f);
  EXPECT_EQ(dim2, 0.0f);
}

// ---- Orientation and depth

TEST(Polygone2dOrientation, SensRotationIsTrigo) {
  EXPECT_TRUE(ClosedUnitSquare().SensRotationIsTrigo());
  EXPECT_FALSE(Poly({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}).SensRotationIsTrigo());
  // The lowest point lies on a straight run: the x direction decides.
  EXPECT_TRUE(Poly({{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}, {1, 0}}).SensRotationIsTrigo());
  // The same outline backwards: the walk leaves (1, 0) along the bottom towards -x, which is
  // clockwise.
  EXPECT_FALSE(Poly({{1, 0}, {0, 0}, {0, 1}, {2, 1}, {2, 0}, {1, 0}}).SensRotationIsTrigo());
  EXPECT_TRUE(Poly({{0, 0}, {1, 0}}).SensRotationIsTrigo());
}

TEST(Polygone2dOrientation, GetAngleRotationTotal) {
  // Seen from the centre each side spans 90 degrees, and 4 × 90 makes a full turn, signed by the
  // walking direction. From a point outside, the swings cancel.
  EXPECT_NEAR(ClosedUnitSquare().GetAngleRotationTotal({0.5f, 0.5f}), 2 * kPi2dQueries, kTol2dQueries);
  EXPECT_NEAR(Poly({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}).GetAngleRotationTotal({0.5f, 0.5f}), -2 * kPi2dQueries, kTol2dQueries);
  EXPECT_NEAR(ClosedUnitSquare().GetAngleRotationTotal({3, 0.5f}), 0, kTol2dQueries);
}

TEST(Polygone2dDepth, CreuxAIsSignedFromTheChord) {
  EXPECT_NEAR(Poly({{0, 0}, {0.5f, 0.1f}, {1, 0}}).Creux_a(0.5f), 0.1, kTol2dQueries);
  EXPECT_NEAR(Poly({{0, 0}, {0.5f, -0.1f}, {1, 0}}).Creux_a(0.5f), -0.1, kTol2dQueries);
  // Walked the other way the same bump lies on the right.
  EXPECT_NEAR(Poly({{1, 0}, {0.5f, 0.1f}, {0, 0}}).Creux_a(0.5f), -0.1, kTol2dQueries);
  // The chord is 4 long, so 0.25 means x = 1, where the polyline is 1 high. The result is a
  // length, not a share of the chord, which would be 0.25; the chords of length 1 above cannot
  // tell the two apart.
  EXPECT_NEAR(Poly({{0, 0}, {2, 2}, {4, 0}}).Creux_a(0.25f), 1, kTol2dQueries);
}

TEST(Polygone2dDepth, CreuxAVsAxeXGivesTheLowestCrossing) {
  // Crossed twice by the vertical x = 2, at y = 2 (segment 0) and y = 0 (segment 2).
  const t_polygone_2d hook = Poly({{-1, 2}, {4, 2}, {4, 0}, {0, 0}});
  // The fraction applies to the x distance from the first point to the last, here -1 to 0, so 3
  // means x = -1 + 3 × 1 = 2.
  EXPECT_NEAR(hook.Creux_a_vs_AxeX(3), 0, kTol2dQueries);
  EXPECT_NEAR(Poly({{0, 0}, {1, 1}, {2, 0}}).Creux_a_vs_AxeX(0.25f), 0.5, kTol2dQueries);
  // Beyond the ends: the y of the end nearer in x.
  EXPECT_NEAR(Poly({{0, 1}, {1, 3}, {2, 5}}).Creux_a_vs_AxeX(2), 5, kTol2dQueries);
  // -1 means x = -2, before the first point. Its y is held; extending the first segment would give
  // -3.
  EXPECT_NEAR(Poly({{0, 1}, {1, 3}, {2, 5}}).Creux_a_vs_AxeX(-1), 1, kTol2dQueries);
}

TEST(Polygone2dDepth, IPointCreuxMax) {
  EXPECT_EQ(Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).iPointCreuxMax(), 0);
  EXPECT_EQ(Poly({{0, 0}, {1, 0.5f}, {2, 1}, {4, 0}}).iPointCreuxMax(), 2);
  // Depths compare by size, not sign: 3 below the chord beats 1 above it.
  EXPECT_EQ(Poly({{0, 0}, {1, -3}, {2, 1}, {4, 0}}).iPointCreuxMax(), 1);
  EXPECT_EQ(Poly({{0, 0}, {4, 0}}).iPointCreuxMax(), 0);
}

// ---- Tangents, perpendiculars and directions

TEST(Polygone2dDirections, TangentsAndPerpendiculars) {
  const t_polygone_2d rectangle = Poly({{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}});
  const t_polygone_2d bend = Poly({{0, 0}, {1, 0}, {1, 1}});
  // The directions into and out of the middle point cancel, so their mean has no direction; the
  // row for this case expects the perpendicular to the incoming one.
  const t_polygone_2d back = Poly({{0, 0}, {1, 0}, {0, 0}});
  const float h = float(std::sqrt(0.5));
  struct Row {
    const char* call;
    // Lengths differ between the calls: GetTangenteLocale and GetPerpLocale give unit vectors,
    // while GetTangenteExtremite, GetPerpLocalePolyFerme and TrouveTgteAtIndice keep the length of
    // the difference, as in (3, 4) or (0, 2). Perpendiculars lie on the left of the walk: (1, 0)
    // gives (0, 1).
    t_vect2 got, expected;
  } rows[] = {
      {"GetTangenteAp at the last corner wraps", rectangle.GetTangenteAp(3), {0, -1}},
      {"GetTangenteAp", rectangle.GetTangenteAp(1), {0, 1}},
      {"GetTangenteExtremite start", Poly({{0, 0}, {0, 0}, {3, 4}}).GetTangenteExtremite(true), {3, 4}},
      {"GetTangenteExtremite end", Poly({{0, 0}, {3, 4}, {3, 4}}).GetTangenteExtremite(false), {-3, -4}},
      {"GetTangenteLocale at a corner", rectangle.GetTangenteLocale(1, true, true), {h, h}},
      {"GetTangenteLocale at a reversal", back.GetTangenteLocale(1, false, false), {0, 1}},
      {"GetTangenteLocale at an open start", bend.GetTangenteLocale(0, false, false), {1, 0}},
      {"GetPerpLocale at the start", bend.GetPerpLocale(0, false, false), {0, 1}},
      {"GetPerpLocale at the end", bend.GetPerpLocale(2, false, false), {-1, 0}},
      {"GetPerpLocale between", bend.GetPerpLocale(1, false, false), {-h, h}},
      {"GetPerpLocale from the next point", bend.GetPerpLocale(1, false, true), {-1, 0}},
      {"GetPerpLocale wrapping", rectangle.GetPerpLocale(0, true, false), {h, h}},
      {"GetPerpLocalePolyFerme before", rectangle.GetPerpLocalePolyFerme(0, true), {1, 0}},
      {"GetPerpLocalePolyFerme after", rectangle.GetPerpLocalePolyFerme(0, false), {0, 2}},
      {"TrouveTgteAtIndice with seuil 0", OpenUnitSteps().TrouveTgteAtIndice(1, 0), {1, 0}},
      {"TrouveTgteAtIndice", OpenUnitSteps().TrouveTgteAtIndice(1, 1.5f), {3, 0}},
      {"TrouveTgteAtIndice at the end", OpenUnitSteps().TrouveTgteAtIndice(3, 1.5f), {2, 0}},
  };
  for (const Row& r : rows) EXPECT_TRUE(VectNear(r.got, r.expected, kTol2dQueries)) << r.call;
}

TEST(Polygone2dDirections, BisectorLiesOnTheRightOfTheIncomingDirection) {
  const float h = float(std::sqrt(0.5));
  struct Row {
    const char* name;
    t_polygone_2d poly;
    int32_t index;
    // A bisector has two directions, and the one on the right is expected. That is outside the
    // bend at a left turn and within it at a right turn. A reversal leaves no such side, and the
    // incoming direction is expected.
    t_vect2 expected;
  } rows[] = {
      {"straight run", Poly({{0, 0}, {1, 0}, {2, 0}}), 1, {0, -1}},
      {"first point", Poly({{0, 0}, {1, 0}, {2, 0}}), 0, {0, -1}},
      {"last point", Poly({{0, 0}, {0, 1}}), 1, {1, 0}},
      {"left turn", Poly({{0, 0}, {1, 0}, {1, 1}}), 1, {h, -h}},
      {"right turn", Poly({{0, 0}, {1, 0}, {1, -1}}), 1, {-h, -h}},
      {"reversal", Poly({{0, 0}, {1, 0}, {0, 0}}), 1, {1, 0}},
  };
  for (const Row& r : rows) EXPECT_TRUE(VectNear(r.poly.GetVecteurBissectricePolyOuvert(r.index), r.expected, kTol2dQueries)) << r.name;
}

TEST(Polygone2dDirections, EndTangentsBendHalfwayToTheEndCircles) {
  // Three points of the unit circle, 60 degrees apart, counterclockwise from (1, 0).
  const t_polygone_2d arc = Poly({{1, 0}, {0.5f, float(std::sqrt(0.75))}, {-0.5f, float(std::sqrt(0.75))}});
  t_vect2 start{}, end{};
  arc.CalculateExtremityTangentsWithCurvatureContinuity(start, end);
  // The first chord leaves at 120 degrees and the circle's tangent at 90: halfway is 105.
  const double a = 105 * kPi2dQueries / 180;
  EXPECT_TRUE(VectNear(start, {float(std::cos(a)), float(std::sin(a))}, 1e-4));
  // At the far end, pointing back into the polyline: the chord at 0, the tangent at 30.
  const double b = 15 * kPi2dQueries / 180;
  EXPECT_TRUE(VectNear(end, {float(std::cos(b)), float(std::sin(b))}, 1e-4));

  // Straight ends are the chords, normalised.
  Poly({{0, 0}, {2, 0}, {4, 0}}).CalculateExtremityTangentsWithCurvatureContinuity(start, end);
  // Three points in line define no circle, so nothing bends the chord.
  EXPECT_TRUE(VectNear(start, {1, 0}, kTol2dQueries));
  EXPECT_TRUE(VectNear(end, {-1, 0}, kTol2dQueries));
  Poly({{0, 0}, {0, 3}}).CalculateExtremityTangentsWithCurvatureContinuity(start, end);
  EXPECT_TRUE(VectNear(start, {0, 1}, kTol2dQueries));
  EXPECT_TRUE(VectNear(end, {0, -1}, kTol2dQueries));
  Poly({{5, 5}}).CalculateExtremityTangentsWithCurvatureContinuity(start, end);
  // start held (0, 1) from the two-point call, so this (1, 0) is newly written.
  EXPECT_TRUE(VectNear(start, {1, 0}, 0));
  EXPECT_TRUE(VectNear(end, {0, -1}, 0));
}

TEST(Polygone2dDirections, DirectionPrincipale) {
  // A principal direction is an axis without a sign, so v and -v are both accepted.
  auto axial = [](const t_vect2& v, const t_vect2& e) { return VectNear(v, e, kTol2dQueries) || VectNear(v, {-e[0], -e[1]}, kTol2dQueries); };
  EXPECT_TRUE(axial(Poly({{1, 0}, {3, 0}}).DirectionPrincipale({0, 0}), {1, 0}));
  EXPECT_TRUE(axial(Poly({{1, 0}, {3, 0}, {4, 0}}).DirectionPrincipale({0, 0}), {1, 0}));
  EXPECT_TRUE(axial(Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}).DirectionPrincipale({-1, 0}), {1, 0}));
  // Seen from above their middle, the points lie on average straight below.
  EXPECT_TRUE(axial(Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}).DirectionPrincipale({2, 1}), {0, 1}));
  EXPECT_TRUE(VectNear(Poly({}).DirectionPrincipale({2, 1}), {1, 0}, 0));
}

TEST(Polygone2dDirections, CentreInterieurOfAConcaveOutlineIsInside) {
  // An L whose centroid (1.1, 1.1) lies outside it.
  t_polygone_2d ell = Poly({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}});
  // A precondition: if the centroid were inside, returning it would be enough and the concave case
  // would go untested.
  ASSERT_FALSE(ell.est_interieur(ell.BaryCentre()));
  const t_vect2 c = ell.CentreInterieur();
  EXPECT_TRUE(ell.est_interieur(c));
  EXPECT_TRUE(ell.f_centreInterieur_ok);
  // A triangle keeps its centroid.
  t_polygone_2d triangle = Poly({{0, 0}, {3, 0}, {0, 3}});
  EXPECT_TRUE(VectNear(triangle.CentreInterieur(), triangle.BaryCentre(), 0));
}

TEST(Polygone2dQueriesBadInput, EmptyAndOnePointPolygonsGiveDefaults) {
  auto finite = [](const t_vect2& v) { return std::isfinite(v[0]) && std::isfinite(v[1]); };
  // Elements of an initializer list are const; the copy gives the calls below a polygon they may
  // modify.
  for (t_polygone_2d poly : {Poly({}), Poly({{2, 3}})}) {
    const bool empty = poly.Count() == 0;
    SCOPED_TRACE(empty ? "empty" : "one point");
    t_polygone_2d other = ClosedUnitSquare();
    // (2, 3) is the single point itself, and even that is not inside.
    EXPECT_FALSE(poly.est_interieur({2, 3}));
    EXPECT_TRUE(poly.est_a_droite({0, 0}));
    EXPECT_TRUE(poly.est_a_droite_par_projection({0, 0}));
    EXPECT_FALSE(poly.ChevaucheOuCoupe(other));
    EXPECT_EQ(poly.distanceSegmentLePlusProche({0, 0}), 1e10f);
    EXPECT_EQ(poly.trouveIndiceDepSegmentPlusLong(), -1);
    t_vect2 point{9, 9};
    EXPECT_FALSE(poly.IntersectionCercle({0, 0}, point, 1));
    EXPECT_EQ(poly.LongueurDiagonaleApprox(), 0.0f);
    EXPECT_TRUE(poly.SensRotationIsTrigo());
    EXPECT_EQ(poly.GetAngleRotationTotal({0, 0}), 0.0f);
    EXPECT_EQ(poly.Creux_a(0.5f), 0.0f);
    EXPECT_EQ(poly.Creux_a_vs_AxeX(0.5f), 0.0f);
    EXPECT_EQ(poly.iPointCreuxMax(), 0);
    EXPECT_TRUE(VectNear(poly.GetTangenteExtremite(true), {0, 0}, 0));
    EXPECT_TRUE(VectNear(poly.GetPerpLocale(0, true, false), {0, 0}, 0));
    // Only finiteness is checked, which catches a division by a zero length.
    EXPECT_TRUE(finite(poly.DirectionPrincipale({0, 0})));
    t_vect2 start, end;
    poly.CalculateExtremityTangentsWithCurvatureContinuity(start, end);
    EXPECT_TRUE(VectNear(start, {1, 0}, 0));
    // The calls in this branch take index 0, which exists only when there is a point.
    if (!empty) {
      EXPECT_TRUE(VectNear(poly.GetTangenteAp(0), {0, 0}, 0));
      EXPECT_TRUE(VectNear(poly.GetTangenteLocale(0, true, true), {0, 0}, 0));
      EXPECT_TRUE(VectNear(poly.GetVecteurBissectricePolyOuvert(0), {0, 0}, 0));
      EXPECT_TRUE(VectNear(poly.GetPerpLocalePolyFerme(0, true), {0, 0}, 0));
      EXPECT_TRUE(VectNear(poly.TrouveTgteAtIndice(0, 1), {1, 0}, 0));
      EXPECT_EQ(poly.longueurMinSegmentsAdjacentsNonNuls(0), 0.0f);
    } else {
      EXPECT_TRUE(VectNear(poly.GetPerpLocalePolyFerme(0, true), {0, 0}, 0));
      // Index 0 is out of range here and GetTangenteAp throws, whereas GetPerpLocalePolyFerme
      // returns a zero vector. Callers of the first must check Count beforehand.
      EXPECT_THROW(poly.GetTangenteAp(0), EListError);
    }
  }
}

}  // namespace
