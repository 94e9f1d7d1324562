/*
 * Pins the numeric behaviour of the 2D points, lines, margins and rectangles, and of the
 * intersection of infinite lines. The tests share no state: each builds small literal shapes,
 * calls the operations and compares with results worked out by hand. Much of the weight lies on
 * edge cases such as distances equal to a tolerance, zero lengths, empty arrays, touching edges
 * and parallel directions. Results that rounding can disturb are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/UnitKLine.h"
#include "foundation/UnitKMargins.h"
#include "foundation/UnitKPoint.h"
#include "foundation/UnitKRectangle.h"
#include "foundation/ke_math.h"
#include "foundation/vector_lists.h"
#include "foundation/vx_droite2d.h"
#include "vect_expect.h"

namespace {

// EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place. A failure is reported
// at a line in here, not at the caller's.
void ExpectRect(const t_RectReel& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.f_xp, x);
  EXPECT_FLOAT_EQ(r.f_yp, y);
  EXPECT_FLOAT_EQ(r.f_w, w);
  EXPECT_FLOAT_EQ(r.f_h, h);
}

}  // namespace

TEST(PointReel, EqualityIsStrictButRectangleEqualityIsInclusive) {
  t_PointReel a(0, 0), b(eps_points, 0), c(eps_points / 2, -eps_points / 2);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a == c);

  // Zero width keeps the right edge exactly eps_points away too.
  t_RectReel r(0, 0, 0, 1), moved(eps_points, 0, 0, 1), further(2 * eps_points, 0, 0, 1);
  // A shift of exactly eps_points still counts as equal here, while the points above already
  // differ at that distance.
  EXPECT_TRUE(r == moved);
  EXPECT_FALSE(r == further);
  // IsEmpty has the same inclusive tolerance: an offset and a height of eps_points still count as
  // empty.
  EXPECT_TRUE(t_RectReel(eps_points, 0, 0, eps_points).IsEmpty());
}

TEST(PointReel, ArithmeticAndConversions) {
  t_PointReel p = t_PointReel::Create(3, -4) + t_vect2{1, 2};
  EXPECT_EQ(p.X, 4);
  EXPECT_EQ(p.Y, -2);
  t_PointReel half = p / 2;
  EXPECT_EQ(half.ToVect2(), (t_vect2{2, -1}));
  // Dividing by zero gives the origin instead of infinite coordinates.
  t_PointReel byZero = p / 0.0f;
  EXPECT_EQ(byZero.X, 0);
  EXPECT_EQ(byZero.Y, 0);
  // The tolerance applies to each axis: the true distance is about 0.707, yet 0.6 accepts it
  // because both offsets are 0.5. It is also strict, so 0.5 refuses them.
  EXPECT_TRUE(points_reels_confondus({0, 0}, {0.5f, -0.5f}, 0.6f));
  EXPECT_FALSE(points_reels_confondus({0, 0}, {0.5f, -0.5f}, 0.5f));
}

TEST(LineReel, CreateFromIntegerPointsInvertsY) {
  // The last argument negates Y on both ends; X is kept.
  t_LineReel l = t_LineReel::Create(TPoint{3, 4}, TPoint{5, 6}, true);
  EXPECT_EQ(l.P1.X, 3);
  EXPECT_EQ(l.P1.Y, -4);
  EXPECT_EQ(l.P2.X, 5);
  EXPECT_EQ(l.P2.Y, -6);
  t_LineReel kept = t_LineReel::Create(t_vect2{1, 2}, t_vect2{3, 4});
  EXPECT_EQ(kept.P2.Y, 4);
}

TEST(LineReel, MeasuresOfASegment) {
  t_LineReel l = t_LineReel::Create(t_vect2{1, 1}, t_vect2{4, 5});
  EXPECT_FLOAT_EQ(l.Length(), 5);
  EXPECT_TRUE(VectNear(l.UVect2(), {0.6f, 0.8f}, 1e-7));
  EXPECT_TRUE(VectNear(l.Center().ToVect2(), {2.5f, 3}, 0));

  // A segment of zero length has no direction, so UX divides by zero and is not finite. SetLength
  // must not spread that into P2 and leaves the point where it is.
  t_LineReel zero = t_LineReel::Create(t_vect2{1, 1}, t_vect2{1, 1});
  EXPECT_FALSE(std::isfinite(zero.UX()));
  zero.SetLength(3);
  EXPECT_EQ(zero.P2.ToVect2(), (t_vect2{1, 1}));

  // P1 stays fixed: (1, 1) + 10 * (0.6, 0.8) = (7, 9).
  l.SetLength(10);
  EXPECT_TRUE(VectNear(l.P2.ToVect2(), {7, 9}, 1e-5));
}

// The last two rows bracket the snap: a slope of -0.0001 lies about 0.0057 degrees below 360 and
// becomes 0, while -0.001 lies about 0.057 below and is kept.
TEST(LineReel, AngleInDegreesSnapsJustBelow360ToZero) {
  struct Row {
    t_vect2 to;
    float expected;
  };
  const Row rows[] = {
      {{1, 0}, 0},          {{0, 1}, 90},       {{-1, 0}, 180},
      {{0, -1}, 270},       {{1, -1}, 315},     {{1, -0.0001f}, 0},
      {{1, -0.001f}, 359.94271f},
  };
  for (const Row& r : rows) {
    float a = t_LineReel::Create(t_vect2{0, 0}, r.to).Angle();
    EXPECT_NEAR(a, r.expected, 1e-3) << r.to[0] << ", " << r.to[1];
  }
}

TEST(LineReel, SetAngleKeepsStartAndLength) {
  t_LineReel l = t_LineReel::Create(t_vect2{0, 0}, t_vect2{2, 0});
  l.SetAngle(90);
  EXPECT_TRUE(VectNear(l.P2.ToVect2(), {0, 2}, 1e-6));
  EXPECT_EQ(l.P1.ToVect2(), (t_vect2{0, 0}));
}

// True does not guarantee a shared point: collinear segments count as intersecting even when a gap
// separates them. In the last row the lines meet at (2, 0), past the end of the first segment at x
// = 1. Each pair is also tried swapped, since the answer must not depend on the order.
TEST(LineReel, IntersectsWith) {
  struct Row {
    t_vect2 a1, a2, b1, b2;
    bool expected;
    const char* what;
  };
  const Row rows[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, "crossing"},
      {{0, 0}, {1, 0}, {1, 0}, {1, 5}, true, "touching at an end"},
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, true, "collinear and disjoint"},
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false, "parallel"},
      {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false, "would cross past the end"},
  };
  for (const Row& r : rows) {
    t_LineReel a = t_LineReel::Create(r.a1, r.a2), b = t_LineReel::Create(r.b1, r.b2);
    EXPECT_EQ(a.IntersectsWith(b), r.expected) << r.what;
    EXPECT_EQ(b.IntersectsWith(a), r.expected) << r.what << ", swapped";
  }
}

TEST(LineReel, SumsOverArrays) {
  std::vector<t_LineReel> none;
  EXPECT_EQ(NbLignes(none), 0);
  EXPECT_EQ(LongueurTotaleLignes(none), 0);
  t_PointReel c = CentreMoyenLignes(none);
  EXPECT_EQ(c.X, 0);
  EXPECT_EQ(c.Y, 0);

  // The centre is the plain mean of the midpoints (1, 0) and (0, 4), not weighted by length;
  // weighting would give x = 1/3.
  std::vector<t_LineReel> two = {t_LineReel::Create(t_vect2{0, 0}, t_vect2{2, 0}),
                                 t_LineReel::Create(t_vect2{0, 2}, t_vect2{0, 6})};
  EXPECT_EQ(NbLignes(two), 2);
  EXPECT_FLOAT_EQ(LongueurTotaleLignes(two), 6);
  EXPECT_TRUE(VectNear(CentreMoyenLignes(two).ToVect2(), {0.5f, 2}, 0));
}

TEST(RectReel, AccessorsCornersAndConversions) {
  t_RectReel r = t_RectReel::Create(1, 2, 3, 4);
  EXPECT_EQ(r.Right(), 4);
  EXPECT_EQ(r.Bottom(), 6);
  EXPECT_EQ(r.Area(), 12);
  EXPECT_EQ(r.TopRight(), (t_vect2{4, 2}));
  EXPECT_EQ(r.BottomLeft(), (t_vect2{1, 6}));
  EXPECT_EQ(r.BottomRight(), (t_vect2{4, 6}));
  EXPECT_EQ(r.Center(), (t_vect2{2.5f, 4}));

  // Rect takes edges, not a size: right 4 minus left 1 gives width 3.
  t_RectReel fromInts = Rect(1, 2, 4, 6);
  ExpectRect(fromInts, 1, 2, 3, 4);

  r.MoveCenter({0, 0});
  ExpectRect(r, -1.5f, -2, 3, 4);
  r.SetSize({10, 20});
  r.SetLocation({5, 6});
  ExpectRect(r, 5, 6, 10, 20);
  // The argument is the new left edge, not an offset, and the width is kept.
  r.MoveLeft(0);
  ExpectRect(r, 0, 6, 10, 20);

  // One number sets all four margins. With right raised to 2, the width becomes 10 + 1 + 2 = 13
  // and the height 10 + 1 + 1 = 12.
  t_MarginsReel m = 1.0f;
  EXPECT_EQ(m.GetBottom(), 1);
  m.f_right = 2;
  ExpectRect(t_RectReel(0, 0, 10, 10).MarginsAdded(m), -1, -1, 13, 12);
}

TEST(RectReel, ToStringHasThreeDecimals) {
  EXPECT_EQ(t_RectReel(0, 0, 2, 2).ToString(), "Pos: 0.000, 0.000 Width: 2.000 Height: 2.000");
  EXPECT_EQ(t_RectReel(-1.25f, 3, 0.5f, 100).ToString(),
            "Pos: -1.250, 3.000 Width: 0.500 Height: 100.000");
}

// Rectangles that only share an edge, or have no width, give the all-zero rectangle. Negative
// sizes are normalised first: (2, 2, -2, -2) covers 0 to 2 on both axes, whichever side of the
// call it is on.
TEST(RectReel, Intersected) {
  ExpectRect(t_RectReel(0, 0, 2, 2).Intersected(t_RectReel(2, 0, 2, 2)), 0, 0, 0, 0);
  ExpectRect(t_RectReel(0, 0, 2, 2).Intersected(t_RectReel(1, 1, 2, 2)), 1, 1, 1, 1);
  ExpectRect(t_RectReel(2, 2, -2, -2).Intersected(t_RectReel(1, 1, 2, 2)), 1, 1, 1, 1);
  ExpectRect(t_RectReel(1, 1, 2, 2).Intersected(t_RectReel(2, 2, -2, -2)), 1, 1, 1, 1);
  ExpectRect(t_RectReel(0, 0, 0, 2).Intersected(t_RectReel(-1, -1, 3, 3)), 0, 0, 0, 0);
  ExpectRect(t_RectReel(0, 0, 4, 4).Intersected(t_RectReel(1, 5, 1, 1)), 0, 0, 0, 0);
}

TEST(RectReel, ContainsAndIntersectsWith) {
  t_RectReel r(0, 0, 2, 2);
  // The flag asks for strict containment, which shared edges fail.
  EXPECT_TRUE(r.Contains(r, false));
  EXPECT_FALSE(r.Contains(r, true));
  EXPECT_TRUE(r.Contains(t_RectReel(0.5f, 0.5f, 1, 1), true));
  EXPECT_FALSE(r.Contains(t_RectReel(0.5f, 0.5f, 2, 1), false));
  EXPECT_FALSE(r.Contains(t_RectReel::Empty(), false));

  // Touching at the corner (2, 2) counts here, although Intersected returns the zero rectangle for
  // mere contact.
  EXPECT_TRUE(r.IntersectsWith(t_RectReel(2, 2, 1, 1)));
  EXPECT_FALSE(r.IntersectsWith(t_RectReel(2.1f, 0, 1, 1)));
}

// The clipped ends keep the direction of the input segment. In the last case the ends lie outside
// different sides, so no single side rules the segment out, yet it passes the corner at (0, 0)
// without entering.
TEST(RectReel, ClipSegmentToRect) {
  t_RectReel r(0, 0, 2, 2);
  t_vect2 c1, c2;
  ASSERT_TRUE(t_RectReel::ClipSegmentToRect(r, {-1, 1}, {3, 1}, c1, c2));
  EXPECT_TRUE(VectNear(c1, {0, 1}, 1e-6));
  EXPECT_TRUE(VectNear(c2, {2, 1}, 1e-6));
  ASSERT_TRUE(t_RectReel::ClipSegmentToRect(r, {1, 3}, {1, 1}, c1, c2));
  EXPECT_TRUE(VectNear(c1, {1, 2}, 1e-6));
  EXPECT_TRUE(VectNear(c2, {1, 1}, 1e-6));
  EXPECT_FALSE(t_RectReel::ClipSegmentToRect(r, {-3, 0}, {-1, 2}, c1, c2));
  EXPECT_FALSE(t_RectReel::ClipSegmentToRect(r, {-1, 3}, {3, 3}, c1, c2));
  EXPECT_FALSE(t_RectReel::ClipSegmentToRect(r, {-1, 0.5f}, {0.5f, -1}, c1, c2));
}

TEST(RectReel, PolylineAgainstTheEdges) {
  t_RectReel r(0, 0, 2, 2);
  const std::vector<t_vect2> inside = {{0.5f, 0.5f}, {1.5f, 0.5f}, {1, 1.5f}};
  const std::vector<t_vect2> crossing = {{1, 1}, {3, 1}, {3, 3}};
  const std::vector<t_vect2> outside = {{3, 0}, {4, 4}};
  // Only crossings of the border count, so a polyline wholly inside does not intersect.
  EXPECT_FALSE(r.IntersectsWith(inside));
  EXPECT_TRUE(r.IntersectsWith(crossing));
  EXPECT_FALSE(r.IntersectsWith(outside));

  t_liste_vect2 inList;
  for (const t_vect2& p : inside) inList.Ajouter(p);
  EXPECT_FALSE(r.IntersectsWith(inList));
  inList.Ajouter({1, 3});
  EXPECT_TRUE(r.IntersectsWith(inList));

  t_liste_vect2 through;
  for (const t_vect2& p : {t_vect2{-1, 1}, t_vect2{1, 1}, t_vect2{1, 5}, t_vect2{3, 5}})
    through.Ajouter(p);
  // The first two segments are each cut to the part inside, and the third, at y = 5, yields
  // nothing.
  std::vector<t_LineReel> parts = r.Intersected(through);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(VectNear(parts[0].P1.ToVect2(), {0, 1}, 1e-6));
  EXPECT_TRUE(VectNear(parts[0].P2.ToVect2(), {1, 1}, 1e-6));
  EXPECT_TRUE(VectNear(parts[1].P1.ToVect2(), {1, 1}, 1e-6));
  EXPECT_TRUE(VectNear(parts[1].P2.ToVect2(), {1, 2}, 1e-6));
}

TEST(IntersectionDroites, CrossingAndParallelLines) {
  // Each line is a point followed by a direction: (0, 0) + 2 * (1, 1) meets (2, 0) + 2 * (0, 1) at
  // (2, 2).
  EXPECT_TRUE(VectNear(IntersectionDroites({0, 0}, {1, 1}, {2, 0}, {0, 1}), {2, 2}, 1e-6));
  EXPECT_TRUE(VectNear(IntersectionDroites({1, 5}, {0, -2}, {-3, 2}, {4, 0}), {1, 2}, 1e-6));
  try {
    // (-2, -4) is -2 times (1, 2), so opposite directions count as parallel too.
    IntersectionDroites({0, 0}, {1, 2}, {5, 0}, {-2, -4});
    FAIL() << "parallel lines did not raise";
  } catch (const Eintersection_droites_paralleles& e) {
    EXPECT_STREQ(e.what(), "droite : intersection de droites paralleles");
  }
}

TEST(FloatingPointControl, DivisionByZeroGivesInfinityWithoutATrap) {
  // No floating-point exception is unmasked anywhere in the program.
  EXPECT_EQ(fegetexcept(), 0);
  // volatile forces the divisions to happen at run time, where a trap would fire, instead of being
  // folded by the compiler.
  volatile float zero = 0.0f;
  EXPECT_EQ(1.0f / zero, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(zero / zero));
}
