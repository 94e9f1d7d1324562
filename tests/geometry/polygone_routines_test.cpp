// Plain polygon routines: frames, crossing records, line, segment and polyline
// crossings, projection on a polyline.

#include <gtest/gtest.h>

#include <vector>

#include "polygon_fixtures.h"

namespace {

// Absolute tolerance for coordinates and ratios that come out of float arithmetic. Floats near 4
// are less than 1e-6 apart, so 1e-5 absorbs rounding yet still separates neighbouring crossings.
// Values that are copied or exactly representable are compared with EXPECT_EQ instead.
constexpr double kTolPolygoneRoutines = 1e-5;

// A zigzag whose four segments each cross the line y = 1, at x = 0.5, 1.5, 2.5, 3.5.
t_polygone_2d Zigzag() { return Poly({{0, 0}, {1, 2}, {2, 0}, {3, 2}, {4, 0}}); }

// Copies the indices out so that one EXPECT_EQ checks the values, their order and their number
// together.
std::vector<int32_t> ValuesOf(const t_liste_indice& list) { return list.Items(); }

// ---- Frames, segment coordinates and records

TEST(PolygoneRoutinesFrames, ElargirAndPointDansCadre) {
  // The frame starts 2 wide and 1 high. The margin of 0.5 goes on each side, so both sizes grow by
  // 1, to 3 and 2, and must be updated together with the bounds.
  t_cadre c{0, 0, 2, 1, 1, 2};
  ElargirCadre(c, 0.5f);
  EXPECT_EQ(c.minX, -0.5f);
  EXPECT_EQ(c.MaxY, 1.5f);
  EXPECT_EQ(c.largeur, 3.0f);
  EXPECT_EQ(c.hauteur, 2.0f);
  // The bounds belong to the frame. -0.5 and 1.5 have exact float values, so this corner test does
  // not hinge on rounding.
  EXPECT_TRUE(PointDansCadre(c, {-0.5f, 1.5f}));  // a corner
  EXPECT_TRUE(PointDansCadre(c, {1, 0}));
  // The right bound is now 2.5 and the lower one -0.5, so this point and the next each lie 0.1
  // outside, on one axis only.
  EXPECT_FALSE(PointDansCadre(c, {2.6f, 0}));
  EXPECT_FALSE(PointDansCadre(c, {0, -0.6f}));
}

TEST(PolygoneRoutinesFrames, CoordinatesInTheFrameOfASegment) {
  float s = 9, t = 9;
  // t is the position along A→B and s the offset to its left, both in units of the segment's
  // length. Here AB = (2, 0) and AP = (1, 1), so t = 2 / 4 and s = 2 / 4: a distance of 1 over a
  // length of 2 gives 0.5.
  CoordonneesPointDansRepereSegment({1, 1}, {3, 1}, {2, 2}, s, t);
  EXPECT_NEAR(t, 0.5, kTolPolygoneRoutines);
  EXPECT_NEAR(s, 0.5, kTolPolygoneRoutines);  // left of A→B
  // t is not clamped to the segment: AP = (4, -1) gives t = 8 / 4 = 2, past B, and s = -2 / 4,
  // negative on the right.
  CoordonneesPointDansRepereSegment({1, 1}, {3, 1}, {5, 0}, s, t);
  EXPECT_NEAR(t, 2, kTolPolygoneRoutines);
  EXPECT_NEAR(s, -0.5, kTolPolygoneRoutines);
  // A segment of zero length has no direction to divide by, so both results are 0. They held 2 and
  // -0.5 before the call, so the zeros must have been written.
  CoordonneesPointDansRepereSegment({1, 1}, {1, 1}, {5, 0}, s, t);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(t, 0.0f);
}

TEST(PolygoneRoutinesRecords, InverserSwapsOnlyTwoCrossings) {
  t_res_idpoly res;
  res.point = {t_vect2{1, 1}, t_vect2{2, 2}};
  res.indice = {3, 7};
  res.nombre = 2;
  InverserResIdPoly(res);
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{7, 3}));
  EXPECT_EQ(res.point[0], (t_vect2{2, 2}));
  // Both slots are still filled, but nombre decides: with one crossing the call does nothing and
  // the order left by the first swap stays.
  res.nombre = 1;
  InverserResIdPoly(res);
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{7, 3}));
}

TEST(PolygoneRoutinesRecords, TrierIntersectionsParDistance) {
  t_res_idpoly res;
  res.point = {t_vect2{0, 0}, t_vect2{4, 0}};
  res.indice = {1, 5};
  res.nombre = 2;
  res.inter_Ok = true;
  t_vect2 proche{9, 9}, loin{9, 9};
  int32_t idProche = -9, idLoin = -9;
  bool ok = false;

  // Seen from x = 3 the crossings at 0 and 4 are 3 and 1 away, so the second slot becomes the near
  // one.
  TrierIntersectionsParDistance({3, 0}, res, proche, loin, idProche, idLoin, ok);
  EXPECT_EQ(idProche, 5);
  EXPECT_EQ(loin, (t_vect2{0, 0}));
  EXPECT_TRUE(ok);
  TrierIntersectionsParDistance({1, 0}, res, proche, loin, idProche, idLoin, ok);
  EXPECT_EQ(idProche, 1);
  EXPECT_EQ(idLoin, 5);
  // Both crossings have the squared distance 4 + 25 = 29. The first slot is taken as near only
  // when it is strictly nearer, so on a tie the second one wins.
  TrierIntersectionsParDistance({2, 5}, res, proche, loin, idProche, idLoin, ok);  // a tie
  EXPECT_EQ(idProche, 5);
  EXPECT_EQ(idLoin, 1);

  // A single crossing fills both the near and the far outputs from slot 0; ok is copied from
  // inter_Ok rather than worked out from the count.
  res.nombre = 1;
  res.inter_Ok = false;
  TrierIntersectionsParDistance({3, 0}, res, proche, loin, idProche, idLoin, ok);
  EXPECT_EQ(idProche, 1);
  EXPECT_EQ(idLoin, 1);
  EXPECT_FALSE(ok);

  // Without crossings the points and indices keep the caller's values, here the 9 markers, yet ok
  // still takes inter_Ok. A true ok therefore does not prove that the outputs were written.
  res.nombre = 0;
  res.inter_Ok = true;
  proche = {9, 9};
  idProche = -9;
  TrierIntersectionsParDistance({3, 0}, res, proche, loin, idProche, idLoin, ok);
  EXPECT_EQ(proche, (t_vect2{9, 9}));
  EXPECT_EQ(idProche, -9);
  EXPECT_TRUE(ok);
}

// ---- Crossings of a line

TEST(PolygoneRoutinesLine, AVertexOnTheLineCountsForTheSegmentEndingThere) {
  // The apex (1, 1) ends segment 0 and starts segment 1. Counting only segment ends reports it
  // once, with index 0, instead of twice.
  const t_polygone_2d tent = Poly({{0, 0}, {1, 1}, {2, 0}});
  t_liste_vect2 points;
  t_liste_indice indices;
  // The entries with 7 show that the routine empties both lists before it fills them.
  points.Ajouter({7, 7});
  indices.ajouter(7);
  IntersectionDroitePolyTous(tent, {1, 5}, {0, 1}, points, indices);
  EXPECT_EQ(PointsOf(points), (std::vector<t_vect2>{{1, 1}}));
  EXPECT_EQ(ValuesOf(indices), (std::vector<int32_t>{0}));

  IntersectionDroitePolyTous(tent, {0, 5}, {0, 1}, points, indices);  // through the first point only
  EXPECT_EQ(points.Count(), 0);
  EXPECT_EQ(indices.Count(), 0);

  // The direction has length 2, so D need not be a unit vector for the points to come out right.
  IntersectionDroitePolyTous(Zigzag(), {0, 1}, {2, 0}, points, indices);
  EXPECT_EQ(PointsOf(points), (std::vector<t_vect2>{{0.5f, 1}, {1.5f, 1}, {2.5f, 1}, {3.5f, 1}}));
  EXPECT_EQ(ValuesOf(indices), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(PolygoneRoutinesLine, OrienteeOrdersTheTwoCrossingsAlongD) {
  t_res_idpoly res;
  // With D pointing left, the right side (segment 1) is met before the left side (segment 3). That
  // is also the segment order, so only the call with the opposite direction below proves that the
  // crossings are reordered.
  IntersectionDroitePolyOrientee(ClosedUnitSquare(), {0.5f, 0.5f}, {-1, 0}, res);
  EXPECT_EQ(res.nombre, 2);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_TRUE(VectNear(res.point[0], {1, 0.5f}, kTolPolygoneRoutines));
  EXPECT_EQ(res.indice[0], 1);
  EXPECT_TRUE(VectNear(res.point[1], {0, 0.5f}, kTolPolygoneRoutines));
  EXPECT_EQ(res.indice[1], 3);

  IntersectionDroitePolyOrienteePt(ClosedUnitSquare(), {0.5f, 0.5f}, {1, 0}, res);
  EXPECT_EQ(res.indice[0], 3);

  // A line missing the square.
  IntersectionDroitePolyOrientee(ClosedUnitSquare(), {0.5f, 3}, {1, 0}, res);
  // The record still held two crossings from the call before, so a miss has to reset both the
  // count and the flag.
  EXPECT_EQ(res.nombre, 0);
  EXPECT_FALSE(res.inter_Ok);
}

TEST(PolygoneRoutinesLine, DeuxExtremesKeepsTheOuterCrossings) {
  t_res_idpoly res;
  // Of the crossings at x = 0.5, 1.5, 2.5 and 3.5 the outer two are kept. D points left, yet slot
  // 0 holds x = 0.5: the slots follow segment order, not D as in the Orientee form.
  IntersectionDroitePolyDeuxExtremes(Zigzag(), {2, 1}, {-1, 0}, res);
  EXPECT_EQ(res.nombre, 2);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_EQ(res.position, 0.0f);
  EXPECT_TRUE(VectNear(res.point[0], {0.5f, 1}, kTolPolygoneRoutines));
  EXPECT_TRUE(VectNear(res.point[1], {3.5f, 1}, kTolPolygoneRoutines));
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{0, 3}));

  // One crossing: stored as found, not usable.
  IntersectionDroitePolyDeuxExtremes(Poly({{0, 0}, {0, 2}}), {-1, 1}, {1, 0}, res);
  EXPECT_EQ(res.nombre, 1);
  EXPECT_FALSE(res.inter_Ok);
  EXPECT_TRUE(VectNear(res.point[0], {0, 1}, kTolPolygoneRoutines));

  // Below two points nothing is written.
  res.nombre = 5;
  // The 5 is a marker. A caller that reuses a record must check the polyline's size itself,
  // because an early return leaves the old result in place.
  IntersectionDroitePolyDeuxExtremes(Poly({{0, 0}}), {0, 0}, {1, 0}, res);
  EXPECT_EQ(res.nombre, 5);
}

TEST(PolygoneRoutinesLine, DeuxPlusProchesKeepsTheNearestCrossingsInSegmentOrder) {
  t_res_idpoly res;
  // From x = 3.2 the crossings are 2.7, 1.7, 0.7 and 0.3 away. The nearest is on segment 3, but
  // the pair is stored by segment, so segment 2 comes first.
  IntersectionDroitePolyDeuxPlusProches(Zigzag(), {3.2f, 1}, {1, 0}, res);
  EXPECT_EQ(res.nombre, 2);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{2, 3}));
  EXPECT_TRUE(VectNear(res.point[0], {2.5f, 1}, kTolPolygoneRoutines));

  // The same two crossings, now ordered along D: going left, x = 3.5 is reached before x = 2.5.
  IntersectionDroitePolyProchesOrientee(Zigzag(), {3.2f, 1}, {-1, 0}, res);
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{3, 2}));
  EXPECT_TRUE(VectNear(res.point[0], {3.5f, 1}, kTolPolygoneRoutines));
}

// ---- Crossings of a segment

TEST(PolygoneRoutinesSegment, FirstCrossingWithoutMargin) {
  const t_polygone_2d line = Poly({{0, 0}, {2, 0}, {2, 2}});
  int32_t indice = -1;
  t_vect2 point{};
  bool trouve = true;
  // B stops 0.001 above the first segment, so nothing is crossed. trouve starts as true to show
  // that a miss writes false.
  IntersectionSegmentPoly(line, {1, 1}, {1, 0.001f}, indice, point, trouve, 0, 0);
  EXPECT_FALSE(trouve);
  // An end lying exactly on the polyline counts as a crossing.
  IntersectionSegmentPoly(line, {1, 1}, {1, 0}, indice, point, trouve, 0, 0);
  EXPECT_TRUE(trouve);
  EXPECT_EQ(indice, 0);
  EXPECT_TRUE(VectNear(point, {1, 0}, kTolPolygoneRoutines));
  // The margin widens the search, not the segment: A and B still lie on one side.
  IntersectionSegmentPoly(line, {1, 1}, {1, 0.001f}, indice, point, trouve, 0, 0.01f);
  EXPECT_FALSE(trouve);

  // Two crossings: the first in polyline order, or the next from a later start.
  IntersectionSegmentPoly(line, {0.5f, -1}, {3, 1.5f}, indice, point, trouve, 0, 0);
  // The segment follows y = x - 1.5, so it meets y = 0 at x = 1.5 on segment 0 and x = 2 at y =
  // 0.5 on segment 1.
  EXPECT_TRUE(trouve);
  EXPECT_EQ(indice, 0);
  EXPECT_TRUE(VectNear(point, {1.5f, 0}, kTolPolygoneRoutines));
  IntersectionSegmentPoly(line, {0.5f, -1}, {3, 1.5f}, indice, point, trouve, 1, 0);
  EXPECT_EQ(indice, 1);
  EXPECT_TRUE(VectNear(point, {2, 0.5f}, kTolPolygoneRoutines));
  IntersectionSegmentPolySimple(line, {0.5f, -1}, {3, 1.5f}, indice, point, trouve, true);
  EXPECT_EQ(indice, 0);
  // A segment along the polyline is parallel: no crossing.
  IntersectionSegmentPoly(line, {0.5f, 0}, {1.5f, 0}, indice, point, trouve, 0, 0);
  EXPECT_FALSE(trouve);
}

TEST(PolygoneRoutinesSegment, ListerOrdersTheCrossingsFromAToB) {
  t_liste_vect2 liste;
  ListerIntersectionsSegmentPoly(Zigzag(), {0, 1}, {4, 1}, liste, 0, 0.1f);
  EXPECT_EQ(PointsOf(liste), (std::vector<t_vect2>{{0.5f, 1}, {1.5f, 1}, {2.5f, 1}, {3.5f, 1}}));

  t_liste_vect2 backwards;
  ListerIntersectionsSegmentPoly(Zigzag(), {4, 1}, {0, 1}, backwards, 0, 0.1f);
  // The order follows the direction from A to B, not that of the polyline, so swapping the ends
  // reverses the list.
  EXPECT_EQ(PointsOf(backwards), (std::vector<t_vect2>{{3.5f, 1}, {2.5f, 1}, {1.5f, 1}, {0.5f, 1}}));

  // Crossings within ecart of an end are left out.
  t_liste_vect2 inner;
  // The outer crossings lie 0.05 from A and B, inside the gap of 0.1; the inner two are 1.05 or
  // more away and stay.
  ListerIntersectionsSegmentPoly(Zigzag(), {0.45f, 1}, {3.55f, 1}, inner, 0, 0.1f);
  EXPECT_EQ(PointsOf(inner), (std::vector<t_vect2>{{1.5f, 1}, {2.5f, 1}}));

  t_liste_vect2 none;
  // A gap of 5 is longer than the whole segment of 4, so no crossing can be far enough from both
  // ends.
  ListerIntersectionsSegmentPoly(Zigzag(), {0, 1}, {4, 1}, none, 0, 5);
  EXPECT_EQ(none.Count(), 0);
}

TEST(PolygoneRoutinesSegment, ListerWithoutAGapStopsAtTheFirstCrossing) {
  t_liste_vect2 liste;
  // Four crossings exist, but a gap of zero or less yields just one. A caller that wants them all
  // must pass a positive gap.
  ListerIntersectionsSegmentPoly(Zigzag(), {0, 1}, {4, 1}, liste, 0, 0);
  EXPECT_EQ(PointsOf(liste), (std::vector<t_vect2>{{0.5f, 1}}));
  t_liste_vect2 negative;
  ListerIntersectionsSegmentPoly(Zigzag(), {0, 1}, {4, 1}, negative, 0, -0.1f);
  EXPECT_EQ(PointsOf(negative), (std::vector<t_vect2>{{0.5f, 1}}));
}

// ---- Crossings of two polylines

TEST(PolygoneRoutinesPolyPoly, ListerOrdersEachSegmentsCrossingsFromItsStart) {
  // Leftwards along y = 1, down, then rightwards along y = 0.5.
  const t_polygone_2d polyB = Poly({{4, 1}, {0, 1}, {0, 0.5f}, {4, 0.5f}});
  // One list starts null and the other already holds 42. Both must come back holding the results
  // alone, so callers may pass either state.
  std::unique_ptr<t_liste_indice> indicesA, indicesB = std::make_unique<t_liste_indice>();
  std::unique_ptr<t_liste_vect2> points;
  indicesB->ajouter(42);
  ListerIntersectionsPolyPoly(Zigzag(), polyB, indicesA, indicesB, points);
  ASSERT_NE(indicesA, nullptr);
  ASSERT_NE(points, nullptr);
  // On y = 1 polyB runs left, so x falls; on y = 0.5 it runs right, so x rises. The zigzag's
  // slopes of 2 and -2 put the lower crossings 0.25 from its points on y = 0.
  const std::vector<t_vect2> expected{{3.5f, 1},    {2.5f, 1},    {1.5f, 1},    {0.5f, 1},
                                      {0.25f, 0.5f}, {1.75f, 0.5f}, {2.25f, 0.5f}, {3.75f, 0.5f}};
  ASSERT_EQ(points->Count(), 8);
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_TRUE(VectNear(points->Items()[k], expected[k], kTolPolygoneRoutines)) << k;
  // The three lists run in parallel: entry 4 is the point (0.25, 0.5), on segment 0 of the zigzag
  // and segment 2 of polyB. Segment 1 of polyB, along x = 0, meets nothing, hence the jump from 0
  // to 2.
  EXPECT_EQ(ValuesOf(*indicesA), (std::vector<int32_t>{3, 2, 1, 0, 0, 1, 2, 3}));
  EXPECT_EQ(ValuesOf(*indicesB), (std::vector<int32_t>{0, 0, 0, 0, 2, 2, 2, 2}));
}

TEST(PolygoneRoutinesPolyPoly, DetailTouchingAtOnePoint) {
  // Both apexes sit at (1, 1), where all four segment pairs meet, yet the point is stored once.
  // One crossing is not enough for inter_Ok.
  t_polygone_2d polyA = Poly({{0, 0}, {1, 1}, {2, 0}});
  t_polygone_2d polyB = Poly({{0, 2}, {1, 1}, {2, 2}});
  t_res_idpoly resA, resB;
  IntersectionPolyPolyDetail(polyA, polyB, resA, resB);
  for (const t_res_idpoly* r : {&resA, &resB}) {
    EXPECT_EQ(r->nombre, 1);
    EXPECT_FALSE(r->inter_Ok);
    EXPECT_EQ(r->position, -1.0f);
    EXPECT_EQ(r->indice[1], -1);
    EXPECT_TRUE(VectNear(r->point[0], {1, 1}, kTolPolygoneRoutines));
  }
}

TEST(PolygoneRoutinesPolyPoly, DetailKeepsTheCrossingsFarthestApart) {
  t_polygone_2d square = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  // Three crossings with the square: x = 2 on the way out, x = 2 and x = 0 on the way back.
  t_polygone_2d polyB = Poly({{1, 1}, {3, 1}, {3, 1.5f}, {-1, 1.5f}});
  // The crossings are (2, 1), (2, 1.5) and (0, 1.5). The first and last are about 2.06 apart,
  // against 2 and 0.5 for the other pairs, so those two are kept.
  t_res_idpoly resA, resB;
  IntersectionPolyPolyDetail(square, polyB, resA, resB);
  EXPECT_EQ(resA.nombre, 2);
  EXPECT_TRUE(resA.inter_Ok);
  EXPECT_TRUE(resB.inter_Ok);
  EXPECT_TRUE(VectNear(resA.point[0], {2, 1}, kTolPolygoneRoutines));
  EXPECT_TRUE(VectNear(resA.point[1], {0, 1.5f}, kTolPolygoneRoutines));
  EXPECT_EQ(resA.point, resB.point);
  // Both records share their points, but each holds the segment numbers of its own polyline: sides
  // 1 and 3 of the square, segments 0 and 2 of polyB.
  EXPECT_EQ(resA.indice, (std::array<int32_t, 2>{1, 3}));
  EXPECT_EQ(resB.indice, (std::array<int32_t, 2>{0, 2}));
  EXPECT_EQ(IntersectionPolyPoly(square, polyB).indice, resA.indice);
}

TEST(PolygoneRoutinesPolyPoly, DetailReturningEarlyLeavesResBAlone) {
  t_res_idpoly filled;
  filled.point = {t_vect2{5, 6}, t_vect2{7, 8}};
  filled.indice = {11, 12};
  filled.nombre = 2;
  filled.inter_Ok = true;
  filled.position = 0.25f;

  // Each case stops before the search for crossings. In the first the polylines do meet, at (1,
  // 1), but a polyA of two points is turned down all the same.
  struct Case {
    const char* name;
    t_polygone_2d polyA, polyB;
  } cases[] = {
      {"polyA of 2 points", Poly({{0, 0}, {2, 2}}), Poly({{0, 2}, {2, 0}})},
      {"polyB of 1 point", Zigzag(), Poly({{1, 1}})},
      {"frames apart", Zigzag(), Poly({{0, 3}, {4, 3}})},
  };
  for (auto& c : cases) {
    t_res_idpoly resA = filled, resB = filled;
    IntersectionPolyPolyDetail(c.polyA, c.polyB, resA, resB);
    EXPECT_EQ(resA.nombre, 0) << c.name;
    EXPECT_FALSE(resA.inter_Ok) << c.name;
    EXPECT_EQ(resA.position, -1.0f) << c.name;
    EXPECT_EQ(resA.indice, (std::array<int32_t, 2>{-1, -1})) << c.name;
    EXPECT_EQ(resA.point[0], (t_vect2{0, 0})) << c.name;
    // resB still claims two usable crossings here, so a caller that reuses its records must look
    // at resA.nombre before reading resB.
    EXPECT_EQ(resB.point, filled.point) << c.name;
    EXPECT_EQ(resB.indice, filled.indice) << c.name;
    EXPECT_EQ(resB.nombre, 2) << c.name;
    EXPECT_TRUE(resB.inter_Ok) << c.name;
    EXPECT_EQ(resB.position, 0.25f) << c.name;
  }
  // Overlapping frames without a crossing reset both records.
  t_polygone_2d tent = Poly({{0, 0}, {1, 1}, {2, 0}});
  // At height 0.9 the tent is crossed at x = 0.9 and 1.1, but the stub ends at 0.2. It lies within
  // the tent's frame, so the full search runs.
  t_polygone_2d stub = Poly({{0, 0.9f}, {0.2f, 0.9f}});
  t_res_idpoly resA = filled, resB = filled;
  IntersectionPolyPolyDetail(tent, stub, resA, resB);
  for (const t_res_idpoly* r : {&resA, &resB}) {
    EXPECT_EQ(r->nombre, 0);
    EXPECT_EQ(r->indice, (std::array<int32_t, 2>{-1, -1}));
    EXPECT_EQ(r->point[1], (t_vect2{0, 0}));
    EXPECT_EQ(r->position, -1.0f);
  }
}

TEST(PolygoneRoutinesPolyPoly, PremiereWalksPolyABackwards) {
  // The line x = 1 crosses the bottom (segment 0) and the top (segment 2). Walking back from the
  // last segment finds the top first.
  const t_polygone_2d u = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
  t_res_idpoly res;
  PremiereIntersectionPolyPoly(u, Poly({{1, -1}, {1, 3}}), res);
  // Here one crossing is enough for inter_Ok, unlike in the records that need a pair.
  EXPECT_EQ(res.nombre, 1);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_TRUE(VectNear(res.point[0], {1, 2}, kTolPolygoneRoutines));
  // This record mixes the two polylines: slot 0 is the segment of polyA, slot 1 that of polyB.
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{2, 0}));
  // position is the fraction along polyA's segment: (1, 2) is halfway from (2, 2) to (0, 2),
  // whereas along polyB it would be 0.75.
  EXPECT_NEAR(res.position, 0.5, kTolPolygoneRoutines);

  PremiereIntersectionPolyPoly(u, Poly({{5, -1}, {5, 3}}), res);
  EXPECT_EQ(res.nombre, 0);
  EXPECT_FALSE(res.inter_Ok);
  EXPECT_EQ(res.position, -1.0f);
}

TEST(PolygoneRoutinesPolyPoly, PremierePrefersAnUnmergedSegment) {
  const t_polygone_2d polyA = Poly({{0, 0}, {4, 0}});
  // Segment 0 starts with a piece shorter than the point tolerance and is merged.
  const t_polygone_2d polyB = Poly({{1, -1}, {1, -0.999995f}, {3, 1}});
  t_res_idpoly res;
  PremiereIntersectionPolyPoly(polyA, polyB, res);
  EXPECT_EQ(res.nombre, 1);
  // Segment 1 runs from (1, -0.999995) to (3, 1) and meets y = 0 at x of about 1.9999975. Its
  // index, not 0, shows that the merged segment gave way.
  EXPECT_EQ(res.indice[1], 1);
  EXPECT_TRUE(VectNear(res.point[0], {2, 0}, 1e-4));

  // When only the merged segment crosses, its deferred crossing is the answer: segment 1
  // starts on polyA's line, which does not count as crossing it.
  const t_polygone_2d level = Poly({{0, -0.999995f}, {4, -0.999995f}});
  PremiereIntersectionPolyPoly(level, Poly({{1, -1}, {1, -0.999995f}, {1, 1}}), res);
  EXPECT_EQ(res.nombre, 1);
  EXPECT_TRUE(res.inter_Ok);
  EXPECT_EQ(res.indice, (std::array<int32_t, 2>{0, 0}));
}

// ---- Projection

TEST(PolygoneRoutinesProjection, NearestPointAndSegment) {
  const t_polygone_2d line = Poly({{0, 0}, {1, 0}, {2, 0}});
  int32_t indice = 9;
  t_vect2 point{};
  // P lies beyond the end of the polyline, so the projection is clamped to the last point instead
  // of falling at (3, 0).
  ProjeterPointSurPolyIndice({3, 1}, line, indice, point);
  EXPECT_EQ(indice, 1);
  EXPECT_EQ(point, (t_vect2{2, 0}));
  ProjeterPointSurPolyIndice({0.5f, -1}, line, indice, point);
  EXPECT_EQ(indice, 0);
  EXPECT_TRUE(VectNear(point, {0.5f, 0}, kTolPolygoneRoutines));
  ProjeterPointSurPoly({1.5f, 2}, line, point);
  EXPECT_TRUE(VectNear(point, {1.5f, 0}, kTolPolygoneRoutines));
  // Farther than 1e4 from every segment, or fewer than 2 points: P itself.
  ProjeterPointSurPolyIndice({0, 2e4f}, line, indice, point);
  // The index -1 is the only sign of failure, since the point is still written, as a copy of P.
  EXPECT_EQ(indice, -1);
  EXPECT_EQ(point, (t_vect2{0, 2e4f}));
  // The lone point is only about 4.2 away, but without a segment there is nothing to project on.
  ProjeterPointSurPolyIndice({3, 3}, Poly({{0, 0}}), indice, point);
  EXPECT_EQ(indice, -1);
  EXPECT_EQ(point, (t_vect2{3, 3}));
}

}  // namespace
