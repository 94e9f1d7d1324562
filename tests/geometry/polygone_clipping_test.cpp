// Intersection and union of two closed 2D polygons through the clipping library.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/ke_polygones_routines_3d.h"
#include "polygon_fixtures.h"

namespace {

// The closed square of side `cote` with its lower left corner at (x, y).
t_polygone_2d Square(float x, float y, float cote) {
  // The start is repeated as the fifth point: a polygon here is closed by that duplicate.
  return Poly({{x, y}, {x + cote, y}, {x + cote, y + cote}, {x, y + cote}, {x, y}});
}

::testing::AssertionResult ClosedOutline(const t_polygone_2d& poly) {
  // A triangle with its start repeated has four points, the least a closed outline can have.
  if (poly.Count() < 4) return ::testing::AssertionFailure() << poly.Count() << " points";
  if (poly.premier() != poly.dernier()) return ::testing::AssertionFailure() << "not closed";
  return ::testing::AssertionSuccess();
}

TEST(PolygonesClipper, OverlappingSquaresGiveTheirIntersectionAndUnion) {
  const t_polygone_2d A = Square(0, 0, 1), B = Square(0.5f, 0.5f, 1);
  t_polygone_2d inter;
  IntersectionPolygonesClipper(A, B, inter);
  EXPECT_EQ(inter.Count(), 5);
  EXPECT_TRUE(ClosedOutline(inter));
  EXPECT_NEAR(inter.GetSurface(), 0.25, 1e-5);
  // No order or starting corner is assumed: each coordinate is compared with the nearer of 0.5 and
  // 1, split at 0.75.
  for (const t_vect2& p : inter.Items()) {
    EXPECT_NEAR(p[0], p[0] < 0.75f ? 0.5 : 1, 1e-5);
    EXPECT_NEAR(p[1], p[1] < 0.75f ? 0.5 : 1, 1e-5);
  }

  // The result starts with a stray point, which must be gone afterwards. The union has 3 + 3 outer
  // corners, 2 crossings and the closing point, 9 in all; its area is 1 + 1 − 0.25.
  t_polygone_2d uni = Poly({{7, 7}});
  UnionPolygonesClipper(A, B, uni);
  EXPECT_EQ(uni.Count(), 9);
  EXPECT_TRUE(ClosedOutline(uni));
  EXPECT_NEAR(uni.GetSurface(), 1.75, 1e-5);
}

TEST(PolygonesClipper, DisjointSquaresLeaveTheIntersectionEmpty) {
  t_polygone_2d inter = Poly({{7, 7}});
  IntersectionPolygonesClipper(Square(0, 0, 1), Square(2, 0, 1), inter);
  EXPECT_EQ(inter.Count(), 0);
}

TEST(PolygonesClipper, LargePolygonsKeepAScaleOfOne) {
  // A diagonal of 10⁷ would round the scale 10⁶ / D to 0 and every point to (0, 0).
  const float cote = 1e7f / std::sqrt(2.0f);
  const t_polygone_2d A = Square(0, 0, cote), B = Square(cote / 2, cote / 2, cote);
  t_polygone_2d inter, uni;
  IntersectionPolygonesClipper(A, B, inter);
  ASSERT_TRUE(ClosedOutline(inter));
  // The areas are of the order of 10¹³, so they are compared as ratios: the overlap is a quarter
  // of a square, the union 2 − 1/4 = 1.75 squares.
  EXPECT_NEAR(inter.GetSurface() / (cote * cote / 4), 1, 1e-5);
  UnionPolygonesClipper(A, B, uni);
  ASSERT_TRUE(ClosedOutline(uni));
  EXPECT_NEAR(uni.GetSurface() / (cote * cote * 1.75), 1, 1e-5);
}

TEST(PolygonesClipper, UnusablePolygonsGiveAnEmptyResult) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const t_polygone_2d point = Poly({{1, 1}, {1, 1}, {1, 1}, {1, 1}});
  const t_polygone_2d vide;
  struct Case {
    const char* nom;
    t_polygone_2d A, B;
  };
  const Case cases[] = {
      {"frames of diagonal 0", point, point},
      {"both empty", vide, vide},
      {"a NaN coordinate", Poly({{0, 0}, {nan, 0}, {1, 1}, {0, 0}}), Square(0, 0, 1)},
      // A tiny polygon far out: the scale 10⁹ puts its coordinates beyond the range.
      {"out of range", Square(1e10f, 1e10f, 1e-3f), Square(1e10f, 1e10f, 1e-3f)},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a count of 0 shows the result was emptied, not just left alone.
    t_polygone_2d inter = Poly({{7, 7}}), uni = Poly({{7, 7}});
    IntersectionPolygonesClipper(c.A, c.B, inter);
    UnionPolygonesClipper(c.A, c.B, uni);
    EXPECT_EQ(inter.Count(), 0) << c.nom;
    EXPECT_EQ(uni.Count(), 0) << c.nom;
  }
}

TEST(PolygonesClipper, ResultMayBeOneOfThePolygons) {
  t_polygone_2d A = Square(0, 0, 1);
  // A is input and result at once, so its points must be read before the result is cleared.
  IntersectionPolygonesClipper(A, Square(0.5f, 0.5f, 1), A);
  EXPECT_TRUE(ClosedOutline(A));
  EXPECT_NEAR(A.GetSurface(), 0.25, 1e-5);
}

}  // namespace
