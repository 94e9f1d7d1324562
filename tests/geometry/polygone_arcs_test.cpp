/*
 * Checks the functions that turn arcs, circles and ellipses in space into lists of points. Each
 * test builds a curve or two, checks the point count before reading points by index, and compares
 * computed points within a tolerance. An angle gives about one piece per degree, with at least
 * four pieces, and n pieces give n + 1 points; a zero bulge is the exception, with just its two
 * ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/vect_expect.h"
#include "geometry/ke_polygones_routines_3d.h"

namespace {

// Coordinates are single precision, about 1e-7 apart near 1, so this allows for rounding but still
// catches a point that is off by a degree.
constexpr double kTolPolygoneArcs = 1e-5;
const t_vect3 kZ{0, 0, 1};
const t_vect3 kO{0, 0, 0};

float distance(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(ArcCentreDebutFin3d, QuarterCircleHasOnePiecePerDegree) {
  auto arc = ArcCentreDebutFin3d(kO, {1, 0, 0}, {0, 1, 0}, kZ);
  ASSERT_EQ(arc->Count(), 91);
  EXPECT_EQ(arc->premier(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(arc->dernier(), (t_vect3{0, 1, 0}));
  const float r = float(std::sqrt(0.5));
  EXPECT_TRUE(VectNear(arc->get_element(45), {r, r, 0}, kTolPolygoneArcs));
  for (const t_vect3& p : arc->Items()) EXPECT_NEAR(distance(p, kO), 1, kTolPolygoneArcs);
}

TEST(ArcCentreDebutFin3d, RunsCounterclockwiseAboutTheNormal) {
  // From +y to +x the short way is clockwise: the arc takes the long way round.
  auto arc = ArcCentreDebutFin3d(kO, {0, 1, 0}, {1, 0, 0}, kZ);
  // 360 − 90 = 270 degrees, hence 271 points; index 90 is a quarter turn on from +y, at −x.
  ASSERT_EQ(arc->Count(), 271);
  EXPECT_TRUE(VectNear(arc->get_element(90), {-1, 0, 0}, kTolPolygoneArcs));
  // About −z the same ends give the short way.
  auto court = ArcCentreDebutFin3d(kO, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
  EXPECT_EQ(court->Count(), 91);
}

TEST(ArcCentreDebutFin3d, SameDirectionGivesFourPiecesOfNothing) {
  auto arc = ArcCentreDebutFin3d(kO, {1, 0, 0}, {2, 0, 0}, kZ);
  // The angle is 0, so the minimum of four pieces applies. The last point is the given end itself,
  // though it lies at radius 2 while the others keep the radius of the start.
  EXPECT_EQ(arc->Items(), (std::vector<t_vect3>{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
}

TEST(Cercle3dCentrePoint, IsClosedWith361PointsInThePlaneOfTheNormal) {
  const t_vect3 c{1, 2, 3}, s{1, 2, 5};
  auto cercle = Cercle3dCentrePoint(c, s, {2, 0, 0});  // the normal need not be unit
  ASSERT_EQ(cercle->Count(), 361);
  EXPECT_EQ(cercle->premier(), s);
  EXPECT_EQ(cercle->dernier(), s);
  for (const t_vect3& p : cercle->Items()) {
    EXPECT_NEAR(distance(p, c), 2, kTolPolygoneArcs);
    EXPECT_FLOAT_EQ(p[0], 1);
  }
  // A quarter turn about +x takes +z to −y.
  EXPECT_TRUE(VectNear(cercle->get_element(90), {1, 0, 3}, kTolPolygoneArcs));
}

TEST(ArcDepuisBulge3d, BulgeOneIsAHalfCircleOnTheSideOfItsSign) {
  const t_vect3 a{0, 0, 0}, b{2, 0, 0};
  auto positif = ArcDepuisBulge3d(a, b, kZ, 1);
  ASSERT_EQ(positif->Count(), 181);
  EXPECT_EQ(positif->premier(), a);
  EXPECT_EQ(positif->dernier(), b);
  EXPECT_TRUE(VectNear(positif->get_element(90), {1, -1, 0}, kTolPolygoneArcs));

  auto negatif = ArcDepuisBulge3d(a, b, kZ, -1);
  ASSERT_EQ(negatif->Count(), 181);
  EXPECT_EQ(negatif->premier(), a);
  EXPECT_EQ(negatif->dernier(), b);
  EXPECT_TRUE(VectNear(negatif->get_element(90), {1, 1, 0}, kTolPolygoneArcs));
}

TEST(ArcDepuisBulge3d, BulgeZeroIsTheStraightSegment) {
  auto segment = ArcDepuisBulge3d({0, 0, 0}, {2, 0, 1}, kZ, 0);
  EXPECT_EQ(segment->Items(), (std::vector<t_vect3>{{0, 0, 0}, {2, 0, 1}}));
}

TEST(ArcDepuisBulge3d, SmallBulgeGivesTheMinorArcWithItsSagitta) {
  // bulge = sagitta / half chord; the included angle is 4·atan(0.5), 106 degrees.
  auto arc = ArcDepuisBulge3d({0, 0, 0}, {2, 0, 0}, kZ, 0.5f);
  // 106.26 degrees rounds to 106 pieces, so index 53 is the middle of the arc, 0.5 × half chord 1
  // = 0.5 away from the chord.
  ASSERT_EQ(arc->Count(), 107);
  EXPECT_TRUE(VectNear(arc->get_element(53), {1, -0.5f, 0}, kTolPolygoneArcs));
}

TEST(Ellipse3dDxf, FullTurnOfRatioOneIsTheCircle) {
  auto e = Ellipse3dDxf(kO, {3, 0, 0}, kZ, 1, 0, 6.2831855f);
  ASSERT_EQ(e->Count(), 361);
  for (const t_vect3& p : e->Items()) EXPECT_NEAR(distance(p, kO), 3, 1e-5 * 3);
  EXPECT_TRUE(VectNear(e->dernier(), {3, 0, 0}, 1e-5));
}

TEST(Ellipse3dDxf, MinorAxisLiesAlongNormalCrossMajor) {
  // The second argument is the end point of the major axis, not a vector from the centre: the half
  // axis is (2, 0, 0), and the ratio 0.5 makes the other one (0, 1, 0).
  auto e = Ellipse3dDxf({1, 1, 0}, {3, 1, 0}, kZ, 0.5f, 0, 3.1415927f);
  ASSERT_EQ(e->Count(), 181);
  EXPECT_TRUE(VectNear(e->premier(), {3, 1, 0}, kTolPolygoneArcs));
  EXPECT_TRUE(VectNear(e->get_element(90), {1, 2, 0}, kTolPolygoneArcs));
  EXPECT_TRUE(VectNear(e->dernier(), {-1, 1, 0}, kTolPolygoneArcs));
  // A backward sweep keeps the minimum of four pieces.
  EXPECT_EQ(Ellipse3dDxf(kO, {1, 0, 0}, kZ, 1, 1, 0)->Count(), 5);
}

TEST(Ellipse3dDxf, AbsurdParametersCannotAskForBillionsOfPoints) {
  // The sweep is cut to 36000 pieces, a hundred turns; an infinite one falls back to four pieces.
  EXPECT_EQ(Ellipse3dDxf(kO, {1, 0, 0}, kZ, 1, 0, 1e9f)->Count(), 36001);
  EXPECT_EQ(Ellipse3dDxf(kO, {1, 0, 0}, kZ, 1, 0, INFINITY)->Count(), 5);
}

}  // namespace
