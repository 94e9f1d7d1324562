// The 3D polygon: navigation, barycentres, lengths, positions, nearest points and
// distances, and the conversions to and from 2D.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/exceptions.h"
#include "polygon_fixtures.h"

namespace {

// Absolute tolerance for values computed in float. Results that are copies of stored points are
// compared exactly.
constexpr double kTol3dModel = 1e-5;
constexpr float kPi3dModel = std::numbers::pi_v<float>;

// ---- Navigation

TEST(Polygone3dNavigation, IndicesAtTheEnds) {
  const t_polygone_3d poly = Steps3();  // 5 points
  struct Case {
    int32_t id;
    // polyFerme lets the index wrap, while an open polyline stays put at its ends. sauteFin also
    // passes over the last point, which repeats the first on a closed contour: from 3 the next is
    // 0, and from 0 the previous is 3. The flags decide this alone, since Steps3 is not closed
    // itself.
    bool sauteFin, polyFerme;
    int32_t suivant, precedent;
  } cases[] = {
      {4, false, false, 4, 3}, {4, false, true, 0, 3}, {3, true, true, 0, 2},
      {2, true, false, 3, 1},  {0, false, false, 1, 0}, {0, false, true, 1, 4},
      {0, true, true, 1, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(poly.IndiceSuivant(c.id, c.sauteFin, c.polyFerme), c.suivant) << c.id << c.sauteFin << c.polyFerme;
    EXPECT_EQ(poly.IndicePrecedent(c.id, c.sauteFin, c.polyFerme), c.precedent) << c.id << c.sauteFin << c.polyFerme;
  }
}

TEST(Polygone3dNavigation, NonCoincidentNeighboursSkipRepeatsAndStop) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  // Point 1 coincides with point 0 and is passed over. Walking back from 3 stops at 1, the first
  // point found elsewhere, and does not go on to 0.
  EXPECT_EQ(poly.IndicePointSuivantNonConfondu(0, false, false), 2);
  EXPECT_EQ(poly.IndicePointPrecedentNonConfondu(3, false, false), 1);
  // An open end does not move.
  EXPECT_EQ(poly.IndicePointSuivantNonConfondu(3, false, false), 3);
  EXPECT_EQ(poly.IndicePointPrecedentNonConfondu(0, false, false), 0);

  // All points together: the walk gives up after Count steps, back where it began.
  const t_polygone_3d same = Poly3({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
  EXPECT_EQ(same.IndicePointSuivantNonConfondu(1, false, true), 1);
  EXPECT_EQ(same.IndicePointPrecedentNonConfondu(1, false, true), 1);
  EXPECT_EQ(same.PointSuivantNonConfondu(2, true, true), (t_vect3{5, 5, 5}));
}

TEST(Polygone3dNavigation, PointSuivantAndPrecedentAlwaysWrap) {
  const t_polygone_3d poly = Steps3();
  // The index is passed by reference and moved by the call, so the second call starts from where
  // the first one left it. No flag is needed to wrap, even though this polyline is open.
  int32_t i = 4;
  EXPECT_EQ(poly.Point_suivant(i), (t_vect3{0, 0, 0}));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(poly.Point_precedent(i), (t_vect3{4, 0, 0}));
  EXPECT_EQ(i, 4);
}

TEST(Polygone3dNavigation, AngleAuPointIsUnsigned) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {2, 1, 0}});
  // The angle is the one between the incoming and the outgoing direction, not the interior angle:
  // going straight on gives 0 and turning back gives π.
  EXPECT_NEAR(poly.AngleAuPoint(1, true, false), 0, kTol3dModel);             // straight on
  EXPECT_NEAR(poly.AngleAuPoint(2, true, false), kPi3dModel / 2, kTol3dModel);       // left turn
  EXPECT_NEAR(poly.AngleAuPoint(3, true, false), kPi3dModel / 2, kTol3dModel);       // right turn, same sign
  EXPECT_NEAR(poly.AngleAuPoint(4, true, false), kPi3dModel, kTol3dModel);           // turning back
}

TEST(Polygone3dNavigation, AngleAuPointWithoutSkippingWrapsAndSeesRepeats) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  // The first point of an open polyline takes the last point as its predecessor:
  // in (−1, −1, 0), out (1, 0, 0).
  EXPECT_NEAR(poly.AngleAuPoint(0, false, false), 3 * kPi3dModel / 4, kTol3dModel);
  // A repeated point is skipped only when asked.
  EXPECT_NEAR(poly.AngleAuPoint(1, true, false), kPi3dModel / 2, kTol3dModel);
  // Either copy of the repeated point gives the same corner, because both neighbours are searched
  // for at a different position.
  EXPECT_NEAR(poly.AngleAuPoint(2, true, false), kPi3dModel / 2, kTol3dModel);
  const t_polygone_3d straight = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // The segment of zero length between the copies has no direction, and skipping it leaves a
  // straight passage with an angle of 0.
  EXPECT_NEAR(straight.AngleAuPoint(1, true, false), 0, kTol3dModel);
}

TEST(Polygone3dNavigation, IsFermeAndFermer) {
  // With no points or just one there is no gap between the first and last, so the polygon counts
  // as closed.
  EXPECT_TRUE(Poly3({}).IsFerme(1e-3f));
  EXPECT_TRUE(Poly3({{1, 2, 3}}).IsFerme(1e-3f));
  EXPECT_TRUE(ClosedSquare3().IsFerme(1e-3f));
  EXPECT_FALSE(Steps3().IsFerme(1e-3f));
  // Strictly below the threshold.
  EXPECT_FALSE(Poly3({{0, 0, 0}, {1, 0, 0}, {0, 0, 0.5f}}).IsFerme(0.5f));

  t_polygone_3d open = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  open.fermer();
  EXPECT_EQ(open.Count(), 4);
  // Closing appends a copy of the first point, so the count grows by one and the existing points
  // keep their indices.
  EXPECT_EQ(open.dernier(), (t_vect3{0, 0, 0}));
  t_polygone_3d single = Poly3({{1, 1, 1}});
  single.fermer();
  // A single point already counts as closed, and no second copy is added.
  EXPECT_EQ(single.Count(), 1);
}

// ---- Barycentres

TEST(Polygone3dBarycentres, BaryCentreCases) {
  // Given three or more points that enclose an area, the result is the barycentre of that area, so
  // the repeated closing point has no weight. Without area it falls back to the mean of the
  // points: (0 + 1 + 5) / 3 = 2, where weighting by segment length would give 2.5.
  struct Case {
    const char* name;
    t_polygone_3d poly;
    t_vect3 expected;
  } cases[] = {
      {"closed square", Poly3({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {0, 0, 1}}), {1, 1, 1}},
      {"triangle", Poly3({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}), {1, 1, 0}},
      {"rectangle in the xz plane", Poly3({{0, 0, 0}, {4, 0, 0}, {4, 0, 2}, {0, 0, 2}}), {2, 0, 1}},
      {"two points: their midpoint", Poly3({{0, 0, 0}, {2, 4, 6}}), {1, 2, 3}},
      {"collinear: mean of points", Poly3({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}}), {2, 0, 0}},
      {"one point", Poly3({{7, -1, 2}}), {7, -1, 2}},
      {"empty", Poly3({}), {0, 0, 0}},
  };
  for (auto& c : cases) EXPECT_TRUE(VectNear(c.poly.BaryCentre(), c.expected, kTol3dModel)) << c.name;
}

TEST(Polygone3dBarycentres, BaryCentreFollowsChangesOfThePoints) {
  t_polygone_3d poly = ClosedSquare3();
  EXPECT_TRUE(VectNear(poly.BaryCentre(), {1, 1, 0}, kTol3dModel));
  // The flag tells that a barycentre is stored. Whatever changes the points has to clear it, or
  // the next call could return the old place.
  EXPECT_TRUE(poly.f_Barycentre_ok);
  poly.translate({1, 0, 3});
  EXPECT_FALSE(poly.f_Barycentre_ok);
  EXPECT_TRUE(VectNear(poly.BaryCentre(), {2, 1, 3}, kTol3dModel));
  // Down to two points, the old area barycentre does not come back.
  poly.vider();
  // Two points enclose no area, so this takes a different path from the square and must give the
  // midpoint 11, not the stored (2, 1, 3).
  poly.ajouter({10, 0, 0});
  poly.ajouter({12, 0, 0});
  EXPECT_TRUE(VectNear(poly.BaryCentre(), {11, 0, 0}, kTol3dModel));
}

TEST(Polygone3dBarycentres, PointMeans) {
  // Leaving out the closing point gives each corner the same weight.
  EXPECT_TRUE(VectNear(ClosedSquare3().BaryPointsSaufDernier(), {1, 1, 0}, kTol3dModel));
  // The closing point pulls the plain mean towards the first point.
  EXPECT_TRUE(VectNear(ClosedSquare3().BaryPoints(), {0.8f, 0.8f, 0}, kTol3dModel));
  // Leaving out the last of these two points would give (0, 0, 0), so the expected (1, 1, 1) shows
  // that both are counted.
  EXPECT_TRUE(VectNear(Poly3({{0, 0, 0}, {2, 2, 2}}).BaryPointsSaufDernier(), {1, 1, 1}, kTol3dModel));
  // No points means nothing to divide by, and the origin is returned.
  EXPECT_EQ(Poly3({}).BaryPoints(), origine_3d);
  EXPECT_EQ(Poly3({}).BaryPointsSaufDernier(), origine_3d);
}

TEST(Polygone3dBarycentres, WireBarycentreWeighsSegmentsByLength) {
  // Legs 1 and 3: (0.5, 0, 0)·1 + (1, 1.5, 0)·3, over 4.
  EXPECT_TRUE(VectNear(Poly3({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}).BaryCentrePolyOuvert(), {0.875f, 1.125f, 0}, kTol3dModel));
  EXPECT_EQ(Poly3({}).BaryCentrePolyOuvert(), origine_3d);
  EXPECT_EQ(Poly3({{3, 4, 5}}).BaryCentrePolyOuvert(), (t_vect3{3, 4, 5}));
  // No length: the undivided sum, which is zero.
  EXPECT_EQ(Poly3({{3, 4, 5}, {3, 4, 5}}).BaryCentrePolyOuvert(), origine_3d);
}

// ---- Lengths and conversions

TEST(Polygone3dLengths, DevelopedChordAndParts) {
  // The legs measure 5, 2 and 4, which makes 11 in all and 6 from point 1 to point 3.
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {3, 4, 0}, {3, 4, 2}, {3, 0, 2}});
  EXPECT_FLOAT_EQ(poly.longueur_dev(), 11);
  EXPECT_FLOAT_EQ(poly.longueur_dev_entre(1, 3), 6);
  // The bounds are point indices in increasing order. Reversed bounds cover no segment and give 0,
  // not the length going the other way.
  EXPECT_FLOAT_EQ(poly.longueur_dev_entre(2, 1), 0);
  EXPECT_FLOAT_EQ(poly.longueur_corde(), std::sqrt(13.0f));
  EXPECT_EQ(poly.vectCorde(), (t_vect3{3, 0, 2}));
  // Index 4 is one past the last point. It is rejected with an exception and not cut back to 3.
  EXPECT_THROW(poly.longueur_dev_entre(0, 4), EListError);
  for (const t_polygone_3d& small : {Poly3({}), Poly3({{1, 2, 3}})}) {
    EXPECT_EQ(small.longueur_dev(), 0);
    EXPECT_EQ(small.longueur_corde(), 0);
    EXPECT_EQ(small.vectCorde(), origine_3d);
  }
}

TEST(Polygone3dConversions, RoundTripThroughTwoD) {
  t_polygone_3d poly3 = Poly3({{1, 2, 3}, {4, 5, 6}, {-1, 0, 9}});
  // The target starts with a point of its own to show that the copy replaces the contents and does
  // not append to them.
  t_polygone_2d poly2 = Poly({{7, 7}});
  poly2.CopyFromPoly3D(poly3);
  EXPECT_EQ(PointsOf(poly2), (std::vector<t_vect2>{{1, 2}, {4, 5}, {-1, 0}}));
  EXPECT_TRUE(VectNear(poly2.BaryPoints(), {4.0f / 3, 7.0f / 3}, kTol3dModel));
  t_polygone_3d back = Poly3({{9, 9, 9}});
  back.CopyFromPoly2D(poly2);
  // The heights 3, 6 and 9 were lost on the way into 2D, and z comes back as 0.
  EXPECT_EQ(PointsOf(back), (std::vector<t_vect3>{{1, 2, 0}, {4, 5, 0}, {-1, 0, 0}}));
}

TEST(Polygone3dConversions, CopyKeepsThePointsOnly) {
  t_polygone_3d poly = ClosedSquare3();
  // The source now has a stored barycentre. Neither way of copying carries the flag over, so a
  // copy works out its own when asked.
  poly.BaryCentre();
  auto copy = t_polygone_3d::copie(poly);
  EXPECT_EQ(PointsOf(*copy), PointsOf(poly));
  EXPECT_FALSE(copy->f_Barycentre_ok);
  t_polygone_3d constructed(poly);
  EXPECT_FALSE(constructed.f_Barycentre_ok);
  EXPECT_EQ(PointsOf(constructed), PointsOf(poly));
}

// ---- Positions

TEST(Polygone3dPositions, PointaPosAlongTheChord) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 1, 0}, {3, 1, 0}, {4, 0, 0}});
  struct Case {
    // pos is an abscissa along the straight line from first to last point, here 4 long, and not a
    // length along the path. As a fraction, 0.5 means x = 2, where the polyline is at height 1. As
    // a distance, 0.5 falls on the first sloping segment.
    float pos;
    bool relative;
    t_vect3 expected;
  } cases[] = {
      {0.5f, true, {2, 1, 0}},  {2, false, {2, 1, 0}},   {0.5f, false, {0.5f, 0.5f, 0}},
      {-1, false, {-1, -1, 0}},  // extrapolated along the first segment
      {5, false, {5, -1, 0}},    // and along the last
  };
  for (const auto& c : cases) EXPECT_TRUE(VectNear(poly.PointaPos(c.pos, c.relative), c.expected, kTol3dModel)) << c.pos;
  // No chord on a closed contour: the first point.
  EXPECT_EQ(ClosedSquare3().PointaPos(0.5f, true), (t_vect3{0, 0, 0}));
  // A segment square to the chord has no abscissa range: its first point.
  EXPECT_EQ(Poly3({{0, 0, 0}, {2, 1, 0}, {2, 0, 0}}).PointaPos(3, false), (t_vect3{2, 1, 0}));
  EXPECT_EQ(Poly3({{0, 0, 0}, {0, 1, 0}, {2, 0, 0}}).PointaPos(-1, false), (t_vect3{0, 0, 0}));
}

TEST(Polygone3dPositions, PointaDevLimits) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  // No point has the index −7, so a call that failed to write the index would be noticed. Later
  // tests use the same device.
  int32_t index = -7;
  // Of the 3 units, 2 cover the first leg and 1 falls on the second, so the index is that of
  // segment 1. The first flag holds the result at the start and the second holds it at the end.
  EXPECT_TRUE(VectNear(poly.PointaDev(3, index, true, true), {2, 1, 0}, kTol3dModel));
  EXPECT_EQ(index, 1);
  // Before the start on the first segment's line, or held at the first point.
  EXPECT_TRUE(VectNear(poly.PointaDev(-1, index, false, true), {-1, 0, 0}, kTol3dModel));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(poly.PointaDev(-1, index, true, true), (t_vect3{0, 0, 0}));
  // Past the end: the last point with the last segment's index, or extrapolated.
  index = -7;
  EXPECT_EQ(poly.PointaDev(10, index, true, true), (t_vect3{2, 2, 0}));
  EXPECT_EQ(index, 1);
  // The polyline is 4 long, so the remaining 6 continue upwards from (2, 2, 0) along the last
  // segment.
  EXPECT_TRUE(VectNear(poly.PointaDev(10, false, false), {2, 8, 0}, kTol3dModel));
}

TEST(Polygone3dPositions, PointaRelPastTheEnd) {
  // The last segment has no length: the extension follows the one before.
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {2, 2, 0}});
  // The caller supplies the total length, here 4, and positions are fractions of it. 1.5 is
  // therefore 2 past the end and 0.75 is 3 along the path.
  const float length = poly.longueur_dev();
  int32_t index = -7;
  EXPECT_TRUE(VectNear(poly.PointaRel(1.5f, length, index, true), {2, 4, 0}, kTol3dModel));
  // Past the end the index is that of the last point, 3, whereas PointaDev gives the start of the
  // last segment in the same situation.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(poly.PointaRel(1.5f, length, index, false), (t_vect3{2, 2, 0}));
  EXPECT_EQ(index, 3);
  EXPECT_TRUE(VectNear(poly.PointaRel(0.75f, length, index, false), {2, 1, 0}, kTol3dModel));
  EXPECT_EQ(index, 1);
  // The flag governs the far end only: before the start the first segment is extended even when it
  // is false.
  EXPECT_TRUE(VectNear(poly.PointaRel(-0.25f, length, false), {-1, 0, 0}, kTol3dModel));
  // With fewer than two points PointaRel throws, unlike PointaDev, which returns a default.
  EXPECT_THROW(Poly3({{1, 1, 1}}).PointaRel(0.5f, 1, false), EListError);
  EXPECT_THROW(Poly3({}).PointaRel(0.5f, 1, false), EListError);
}

TEST(Polygone3dPositions, TrouvePointAPosClampsOrExtends) {
  const t_polygone_3d poly = Steps3();
  struct Case {
    // pos is a distance counted from point start, not from the beginning of the polyline: 1.5 from
    // point 1 is x = 2.5. Beyond the part, the result stops at its end point, or goes on in a
    // straight line when extend is set: 1 + 5 = 6. A part reduced to one point returns that point
    // in either case.
    float pos;
    int32_t start, stop;
    bool extend;
    t_vect3 expected;
    int32_t index;
  } cases[] = {
      {1.5f, 1, 3, false, {2.5f, 0, 0}, 2}, {5, 1, 3, false, {3, 0, 0}, 3}, {5, 1, 3, true, {6, 0, 0}, 3},
      {-1, 1, 3, false, {1, 0, 0}, 1},      {-1, 1, 3, true, {0, 0, 0}, 1}, {2, 2, 2, true, {2, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    int32_t index = -7;
    EXPECT_TRUE(VectNear(poly.TrouvePointAPos(c.pos, c.start, c.stop, index, c.extend), c.expected, kTol3dModel))
        << c.pos << " " << c.extend;
    EXPECT_EQ(index, c.index) << c.pos << " " << c.extend;
  }
}

TEST(Polygone3dPositions, ChainedWalkMatchesFreshWalks) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {1, 2, 0}, {4, 2, 4}});
  // The distances rise so that the chained walk can always carry on from where it stopped. The
  // last one equals the whole length, 1 + 2 + 0 + 5 = 8, and the walk also has to get past the
  // repeated point.
  const float distances[] = {0.25f, 1.0f, 2.5f, 3.0f, 6.5f, 8.0f};
  for (int32_t incr : {1, -1}) {
    int32_t chainedIndex = incr == 1 ? 0 : poly.Count() - 1;
    float chainedDist = 0;
    for (float d : distances) {
      int32_t freshIndex = incr == 1 ? 0 : poly.Count() - 1;
      float freshDist = 0;
      const t_vect3 fresh = poly.calculerPointIntermediaireSurPoly(freshIndex, incr, d, freshDist);
      // The index and the distance already covered go in and come out of the call. The fresh walk
      // resets both each time, so any error that built up in the chained state would separate the
      // two results.
      const t_vect3 chained = poly.calculerPointIntermediaireSurPoly(chainedIndex, incr, d, chainedDist);
      EXPECT_TRUE(VectNear(chained, fresh, kTol3dModel)) << d << " " << incr;
    }
  }
  int32_t index = 0;
  float dist = 0;
  EXPECT_TRUE(VectNear(poly.calculerPointIntermediaireSurPoly(index, 1, 2, dist), {1, 1, 0}, kTol3dModel));
  // Past the whole length: the end of the walk, the state untouched.
  EXPECT_EQ(poly.calculerPointIntermediaireSurPoly(index, 1, 100, dist), (t_vect3{4, 2, 4}));
  EXPECT_EQ(poly.calculerPointIntermediaireSurPoly(index, -1, 100, dist), (t_vect3{0, 0, 0}));
  // The value 1 was left by the walk of length 2, which passed the first vertex. Neither of the
  // two walks that ran out changed it.
  EXPECT_EQ(index, 1);
}

TEST(Polygone3dPositions, DevelopedPositionOfAPoint) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {5, 3, 0}});
  // The last point has no segment after it, and its position is still the full length, 2 + 3 + 3 =
  // 8.
  EXPECT_NEAR(poly.Longueur_Dev_jusqua_Point(poly.dernier()), poly.longueur_dev(), kTol3dModel);
  EXPECT_NEAR(poly.Longueur_Dev_jusqua_Point({2, 1, 0}), 3, kTol3dModel);
  // Measured along the segment after the nearest vertex, even when the point lies before it.
  EXPECT_NEAR(poly.Longueur_Dev_jusqua_Point({2, 2.5f, 0}), 5, kTol3dModel);
  // The projection on the segment counts, 0.5, and not the straight distance from its start, √0.26
  // or about 0.51.
  EXPECT_NEAR(poly.Longueur_Dev_jusqua_Point({0.5f, 0.1f, 0}), 0.5, kTol3dModel);
  EXPECT_NEAR(poly.PositionLongueurDevPoint({2, 1, 0}), 3, kTol3dModel);
  // Off the segment: the straight distance from its start.
  EXPECT_NEAR(poly.PositionLongueurDevPoint({4, 3.5f, 0}), 5 + std::sqrt(4.25), kTol3dModel);
  EXPECT_EQ(Poly3({{1, 1, 1}}).Longueur_Dev_jusqua_Point({1, 1, 1}), 0);
}

// ---- Nearest points

TEST(Polygone3dNearest, PointSearches) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}});
  // The second argument limits the squared distance, and a negative value means no limit. Points 0
  // and 3 coincide here, so the search must keep the earlier one on a tie.
  EXPECT_EQ(poly.trouveIndicePointPlusProche({0.1f, 0, 0}, -1), 0);  // the first of equals
  EXPECT_EQ(poly.trouveIndicePointPlusProche({2, 1.2f, 0}, -1), 2);
  // A bound below every squared distance leaves nothing.
  EXPECT_EQ(poly.trouveIndicePointPlusProche({2, 1.2f, 0}, 0.5f), -1);
  // The nearest point is 0.8 away, 0.64 squared, which lies between the two limits tried. Compared
  // unsquared, 0.7 would have excluded it.
  EXPECT_EQ(poly.trouveIndicePointPlusProche({2, 1.2f, 0}, 0.7f), 2);
  EXPECT_EQ(Poly3({}).trouveIndicePointPlusProche({0, 0, 0}, -1), -1);

  EXPECT_EQ(poly.trouveIndicePointPlusLoin({0, 0, 0}), 2);
  // A point has to be farther than zero to be chosen, so −1 comes back when all of them lie on the
  // reference point.
  EXPECT_EQ(Poly3({{1, 1, 1}, {1, 1, 1}}).trouveIndicePointPlusLoin({1, 1, 1}), -1);

  const t_polygone_3d steps = Steps3();
  // The search leaves point 1 in the direction given by the flag. Point 3 is exactly 2 away and is
  // accepted, so the distance is a minimum that may be met exactly.
  EXPECT_EQ(steps.trouveIndicePtDistantPt(1, {1, 0, 0}, 2, true), 3);
  EXPECT_EQ(steps.trouveIndicePtDistantPt(1, {1, 0, 0}, 1.5f, false), 4);  // wraps from 0 to 4
  // No point is 10 away, and the search ends with −1 although it can wrap round.
  EXPECT_EQ(steps.trouveIndicePtDistantPt(1, {1, 0, 0}, 10, true), -1);
}

TEST(Polygone3dNearest, NearestSegment) {
  const t_polygone_3d poly = Poly3({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  float distance = 0;
  EXPECT_EQ(poly.trouveIndiceDepSegmentPlusProche({1, -0.5f, 0}, distance), 0);
  EXPECT_NEAR(distance, 0.5, kTol3dModel);
  EXPECT_EQ(poly.trouveIndiceDepSegmentPlusProche({3, 1, 0}, distance), 1);
  EXPECT_NEAR(distance, 1, kTol3dModel);
  // The point lies on the line of segment 0 but outside the segment, so the distance is taken to
  // its end, 1, and not to the line, which would be 0.
  EXPECT_EQ(poly.trouveIndiceDepSegmentPlusProche({-1, 0, 0}, distance), 0);  // before the first point
  EXPECT_NEAR(distance, 1, kTol3dModel);
  EXPECT_EQ(Poly3({{1, 1, 1}}).trouveIndiceDepSegmentPlusProche({0, 0, 0}, distance), -1);
  // With no segment to measure, the distance is still written, as the large starting value 1e10.
  // Callers should test the index first.
  EXPECT_FLOAT_EQ(distance, 1e10f);
}

// Distance from P to segment AB, worked out independently in double.
double BruteDistance(const t_vect3& P, const t_vect3& A, const t_vect3& B) {
  double ab[3], ap[3], len2 = 0, dotp = 0;
  for (int i = 0; i < 3; ++i) {
    ab[i] = double(B[i]) - A[i];
    ap[i] = double(P[i]) - A[i];
    len2 += ab[i] * ab[i];
    dotp += ab[i] * ap[i];
  }
  // Clamping keeps the foot of the perpendicular on the segment. When A and B coincide the
  // division would be by zero, and the distance is then taken to A.
  const double t = len2 > 0 ? std::clamp(dotp / len2, 0.0, 1.0) : 0.0;
  double d2 = 0;
  for (int i = 0; i < 3; ++i) d2 += (ap[i] - t * ab[i]) * (ap[i] - t * ab[i]);
  return std::sqrt(d2);
}

TEST(Polygone3dDistances, PointToPolylineAgreesWithBruteForce) {
  // A fixed seed gives the same generator sequence on each run, so a failing trial can be
  // reproduced.
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> coord(-10, 10);
  for (int trial = 0; trial < 50; ++trial) {
    t_polygone_3d poly;
    // Sizes run from 2 to 13 points, so there is at least one segment for the loop below to
    // measure.
    const int n = 2 + trial % 12;
    for (int i = 0; i < n; ++i) poly.ajouter({coord(rng), coord(rng), coord(rng)});
    for (int q = 0; q < 10; ++q) {
      const t_vect3 P{coord(rng), coord(rng), coord(rng)};
      double brute = 1e30;
      int32_t bruteIndex = -1;
      for (int i = 0; i + 1 < n; ++i) {
        const double d = BruteDistance(P, poly.Items()[size_t(i)], poly.Items()[size_t(i + 1)]);
        if (d < brute) brute = d, bruteIndex = i;
      }
      int32_t index = -7;
      // The bounds 0 and −1 take in the whole polyline, and the last argument chooses between the
      // plain distance and its square.
      const float d = poly.calculerDistanceMinPtPolyEtRetourneIndiceProche(P, index, 0, -1, false);
      // The allowance grows with the distance, because the rounding error of float grows with the
      // values.
      EXPECT_NEAR(d, brute, 1e-4 * (1 + brute)) << trial;
      EXPECT_NEAR(poly.calculerDistanceMinPtPoly(P, true), brute * brute, 1e-3 * (1 + brute * brute)) << trial;
      // The returned index is not compared with bruteIndex: when a vertex is nearest, the two
      // segments sharing it are equally close and either answer is right. What matters is that the
      // segment returned lies at the minimum distance.
      EXPECT_NEAR(BruteDistance(P, poly.Items()[size_t(index)], poly.Items()[size_t(index + 1)]), brute,
                  1e-4 * (1 + brute))
          << trial << " index " << index << " brute index " << bruteIndex;
    }
  }
}

TEST(Polygone3dDistances, PointToAPartOfThePolyline) {
  const t_polygone_3d poly = Steps3();
  int32_t index = -7;
  // Only segments 2 and 3 count.
  EXPECT_NEAR(poly.calculerDistanceMinPtPolyEtRetourneIndiceProche({0, 1, 0}, index, 2, 4, false), std::sqrt(5.0),
              kTol3dModel);
  // Over the whole polyline the distance would be 1, at point 0. Limited to points 2 to 4, the
  // nearest is (2, 0, 0), hence √5, and the index still counts from the start of the polyline.
  EXPECT_EQ(index, 2);
  EXPECT_NEAR(poly.calculerDistanceMinPtPolyEtRetourneIndiceProche({3.5f, 1, 0}, index, 2, 4, true), 1, kTol3dModel);
  EXPECT_EQ(index, 3);
  EXPECT_FLOAT_EQ(Poly3({}).calculerDistanceMinPtPoly({0, 0, 0}, false), 1e10f);
  // A single point has no segment, yet the distance to the point itself is given.
  EXPECT_FLOAT_EQ(Poly3({{0, 0, 3}}).calculerDistanceMinPtPoly({0, 0, 0}, false), 3);
}

TEST(Polygone3dDistances, SkewPolylinesMeetAtTheirCommonPerpendicular) {
  // The lines run along x at height 0 and along y at height 1, and pass each other at x = 0.3, y =
  // 0. That place is inside segment 1 of both, so comparing vertices alone would miss the distance
  // of 1.
  const t_polygone_3d alongX = Poly3({{-2, 0, 0}, {-1, 0, 0}, {0.5f, 0, 0}, {2, 0, 0}});
  const t_polygone_3d alongY = Poly3({{0.3f, -2, 1}, {0.3f, -0.5f, 1}, {0.3f, 1, 1}, {0.3f, 2, 1}});
  int32_t iSelf = -7, iOther = -7;
  t_vect3 onSelf, onOther;
  EXPECT_NEAR(alongX.calculerDistanceMinPolyPoly(alongY, iSelf, iOther, onSelf, onOther), 1, kTol3dModel);
  EXPECT_EQ(iSelf, 1);
  EXPECT_EQ(iOther, 1);
  EXPECT_TRUE(VectNear(onSelf, {0.3f, 0, 0}, kTol3dModel));
  EXPECT_TRUE(VectNear(onOther, {0.3f, 0, 1}, kTol3dModel));
  // Seen from the other side the roles swap.
  EXPECT_NEAR(alongY.calculerDistanceMinPolyPoly(alongX, iSelf, iOther, onSelf, onOther), 1, kTol3dModel);
  EXPECT_TRUE(VectNear(onSelf, {0.3f, 0, 1}, kTol3dModel));
  EXPECT_TRUE(VectNear(onOther, {0.3f, 0, 0}, kTol3dModel));

  // A vertex nearest to a segment: the vertex and the start of that segment.
  const t_polygone_3d tent = Poly3({{0, 3, 0}, {1, 1, 0}, {2, 3, 0}});
  EXPECT_NEAR(tent.calculerDistanceMinPolyPoly(alongX, iSelf, iOther, onSelf, onOther), 1, kTol3dModel);
  EXPECT_EQ(iSelf, 1);
  EXPECT_EQ(onSelf, (t_vect3{1, 1, 0}));
  EXPECT_EQ(iOther, 2);
  // The foot of the perpendicular is (1, 0, 0), but the point given is the start of the segment.
  // The returned distance is 1 while the two points are √1.25 apart, so the distance cannot be
  // worked out again from them.
  EXPECT_EQ(onOther, (t_vect3{0.5f, 0, 0}));

  EXPECT_FLOAT_EQ(Poly3({}).calculerDistanceMinPolyPoly(alongX, iSelf, iOther, onSelf, onOther), 1e10f);
  // Both indices become −1 as soon as one polyline is empty. The two points are not checked in
  // that case.
  EXPECT_EQ(iSelf, -1);
  EXPECT_EQ(iOther, -1);
}

// ---- Small polygons

TEST(Polygone3dSmall, QueriesOnEmptyAndOnePointGiveDefaults) {
  // These queries give plain defaults where others in the class throw, as PointaRel does for the
  // same two polygons.
  for (t_polygone_3d poly : {Poly3({}), Poly3({{1, 2, 3}})}) {
    const bool empty = poly.Count() == 0;
    const t_vect3 expected = empty ? origine_3d : t_vect3{1, 2, 3};
    int32_t index = -7;
    float distance = 0;
    EXPECT_EQ(poly.BaryCentre(), expected);
    EXPECT_EQ(poly.BaryPoints(), expected);
    EXPECT_EQ(poly.BaryCentrePolyOuvert(), expected);
    EXPECT_EQ(poly.PointaPos(0.5f, true), expected);
    EXPECT_EQ(poly.PointaDev(2, index, false, false), expected);
    // The index is 0 even for the empty polygon, where no such point exists, so callers must look
    // at Count before using it.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(poly.Longueur_Dev_jusqua_Point({0, 0, 0}), 0);
    EXPECT_EQ(poly.PositionLongueurDevPoint({0, 0, 0}), 0);
    EXPECT_EQ(poly.trouveIndiceDepSegmentPlusProche({0, 0, 0}, distance), -1);
    // The empty polygon gives the large value 1e10 and the single point a true distance. Both are
    // finite, so comparisons in the caller still work.
    EXPECT_TRUE(std::isfinite(poly.calculerDistanceMinPtPoly({0, 0, 0}, false)));
    // Index 0 does not exist in the empty polygon, so the angle is asked for the single point
    // only. It has no direction in or out, and the test asks for a finite value without fixing
    // which.
    if (!empty) {
      EXPECT_TRUE(std::isfinite(poly.AngleAuPoint(0, true, true)));
    }
  }
}

}  // namespace
