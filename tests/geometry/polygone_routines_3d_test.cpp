// Plain routines on 3D polylines: crossings seen from above, simplification,
// resampling, blends, plane distances and projections, the segment and the 2D circle.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "polygon_fixtures.h"

namespace {

constexpr double kTol = 1e-5;

// ---- intersections_droite_poly3d_xy

// A square outline of side 2 whose height rises from 0 at x = 0 to 2 at x = 2.
t_polygone_3d RisingSquare() { return Poly3({{0, 0, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}, {0, 0, 0}}); }

TEST(IntersectionsDroitePoly3dXy, GivesTwoCrossingsOrderedAlongTheDirectionWithInterpolatedHeight) {
  const t_polygone_3d poly = RisingSquare();
  struct Case {
    t_vect2 D, P;
    t_vect3 first, second;
  };
  const Case cases[] = {
      // Horizontal line y = 0.5: crosses the right side, then the left side, in segment order.
      {{1, 0}, {1, 0.5f}, {0, 0.5f, 0}, {2, 0.5f, 2}},
      {{-1, 0}, {1, 0.5f}, {2, 0.5f, 2}, {0, 0.5f, 0}},
      // Vertical line x = 0.5: the bottom side (z 0.5), then the top side.
      {{0, 1}, {0.5f, 1}, {0.5f, 0, 0.5f}, {0.5f, 2, 0.5f}},
      {{0, -3}, {0.5f, 1}, {0.5f, 2, 0.5f}, {0.5f, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    t_vect3 X1{9, 9, 9}, X2{9, 9, 9};
    EXPECT_EQ(intersections_droite_poly3d_xy(poly, c.D, c.P, X1, X2), 2);
    EXPECT_TRUE(VectNear(X1, c.first, kTol)) << c.D[0] << "," << c.D[1];
    EXPECT_TRUE(VectNear(X2, c.second, kTol)) << c.D[0] << "," << c.D[1];
  }
}

TEST(IntersectionsDroitePoly3dXy, SkipsTheRepeatOfACrossingAtAVertex) {
  // The line x + y = 2 meets segment 0 at its end (2, 0), segment 1 again at its start,
  // then segment 2 at (0, 2); along (1, −1) the crossing at (0, 2) comes first.
  const t_polygone_3d poly = RisingSquare();
  t_vect3 X1{9, 9, 9}, X2{9, 9, 9};
  EXPECT_EQ(intersections_droite_poly3d_xy(poly, {1, -1}, {1, 1}, X1, X2), 2);
  EXPECT_TRUE(VectNear(X1, {0, 2, 0}, kTol));
  EXPECT_TRUE(VectNear(X2, {2, 0, 2}, kTol));
}

TEST(IntersectionsDroitePoly3dXy, FewerCrossingsLeaveTheUnreachedOutputsAlone) {
  // An open polyline crossed once.
  const t_polygone_3d once = Poly3({{0, 0, 1}, {2, 0, 3}});
  t_vect3 X1{9, 9, 9}, X2{7, 7, 7};
  EXPECT_EQ(intersections_droite_poly3d_xy(once, {0, 1}, {1, 5}, X1, X2), 1);
  EXPECT_TRUE(VectNear(X1, {1, 0, 2}, kTol));
  EXPECT_EQ(X2, (t_vect3{7, 7, 7}));
  // A line that misses, and a vertical segment (a point seen from above).
  X1 = {9, 9, 9};
  EXPECT_EQ(intersections_droite_poly3d_xy(RisingSquare(), {1, 0}, {0, 5}, X1, X2), 0);
  EXPECT_EQ(intersections_droite_poly3d_xy(Poly3({{1, 1, 0}, {1, 1, 5}}), {1, 0}, {0, 1}, X1, X2), 0);
  EXPECT_EQ(X1, (t_vect3{9, 9, 9}));
  EXPECT_EQ(X2, (t_vect3{7, 7, 7}));
}

}  // namespace
