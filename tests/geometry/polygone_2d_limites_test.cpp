// The 2D polygon fitted to outlines and polylines: end moves, extension to an outline,
// limiting with and without extension, reshaping onto a model, fitting between two
// points and concatenation.

#include <gtest/gtest.h>

#include <cmath>

#include "polyline_processing_fixtures.h"

namespace {

// Coordinates near 10 are stored in steps of about 1e-6 if held as floats, so this leaves room for
// a few roundings. Tests that expect points to come through untouched pass a tolerance of 0
// instead.
constexpr double kTol2dLimites = 1e-5;

// The outline is closed by repeating its first point, so five points make four sides. Side i runs
// from point i to point i + 1: 0 is the bottom, 1 the right, 2 the top and 3 the left. The side
// indices expected below rest on this order.
t_polygone_2d Square10() { return Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}); }

// ---- End moves

TEST(Polygone2dEnds, SmallMovesOutAndIn) {
  t_polygone_2d poly = Poly({{0, 0}, {10, 0}});
  poly.prolongerLegerement();
  EXPECT_TRUE(PointsNear(poly, {{-1, 0}, {11, 0}}, kTol2dLimites));
  t_polygone_2d shorter = Poly({{0, 0}, {10, 0}});
  shorter.racourcirLegerement(0.5f);
  EXPECT_TRUE(PointsNear(shorter, {{0.5f, 0}, {9.5f, 0}}, kTol2dLimites));
  // An argument of 0 selects a relative cut. The polyline now runs from 0.5 to 9.5, so a tenth of
  // its current length of 9 takes 0.9 off each end and gives 1.4 and 8.6.
  shorter.racourcirLegerement(0);
  EXPECT_TRUE(PointsNear(shorter, {{1.4f, 0}, {8.6f, 0}}, kTol2dLimites));
}

TEST(Polygone2dEnds, ProlongerDeExtendsOrCutsBack) {
  struct Case {
    const char* name;
    // The sign picks the operation: negative cuts back along the polyline, positive extends.
    // Extending moves the end point itself and adds none, so (0, 0) becomes (-2, 0). A cut drops
    // the points it passes: 1.5 off the end removes x = 4 and pulls x = 3 back to 2.5. A cut that
    // lands on a point keeps that point once.
    float distance;
    bool start, end;
    std::vector<t_vect2> expected;
  } cases[] = {
      {"cut one off the start", -1, true, false, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"cut 1.5 off the end", -1.5f, false, true, {{0, 0}, {1, 0}, {2, 0}, {2.5f, 0}}},
      {"cut both", -1, true, true, {{1, 0}, {2, 0}, {3, 0}}},
      {"extend both", 2, true, true, {{-2, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}}},
      {"a cut longer than the polyline leaves its end", -5, true, false, {{4, 0}}},
  };
  for (const Case& c : cases) {
    t_polygone_2d poly = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    poly.prolongerDe(c.distance, c.start, c.end);
    EXPECT_TRUE(PointsNear(poly, c.expected, kTol2dLimites)) << c.name;
  }
}

TEST(Polygone2dEnds, ProlongerJusquAuContourAddsTheCrossingAhead) {
  const t_polygone_2d square = Square10();
  // Unlike prolongerDe, this keeps the old end points and adds the crossing as a new one, so two
  // points become four. The first argument picks the start (true) or the end (false), and the
  // result must not depend on the last flag.
  for (bool extremes : {false, true}) {
    t_polygone_2d seam = Poly({{2, 5}, {5, 5}});
    seam.ProlongerJusquAuContour(true, square, extremes);
    seam.ProlongerJusquAuContour(false, square, extremes);
    EXPECT_TRUE(PointsNear(seam, {{0, 5}, {2, 5}, {5, 5}, {10, 5}}, kTol2dLimites)) << extremes;
  }
  // Nothing ahead: the outline lies behind the end.
  t_polygone_2d outside = Poly({{20, 5}, {30, 5}});
  // The end heads towards +x from x = 30. Its line does meet the square, but only backwards at x =
  // 10, so no point may be added.
  outside.ProlongerJusquAuContour(false, square, true);
  EXPECT_EQ(outside.Count(), 2);
}

// ---- Limiting to an outline

TEST(Polygone2dLimit, StraightSeamInsideEndsOnTwoSides) {
  for (bool extremes : {false, true}) {
    t_polygone_2d seam = Poly({{2, 5}, {8, 5}});
    // Starting from -1, which is no valid side, shows that the call really writes both indices.
    int32_t ip1 = -1, ip2 = -1;
    seam.LimiterAuContour(Square10(), ip1, ip2, extremes, false, false, true);
    // Stops the test before the ends are read if too few points are left.
    ASSERT_GE(seam.Count(), 2);
    EXPECT_TRUE(VectNear(seam.premier(), {0, 5}, kTol2dLimites)) << extremes;
    EXPECT_TRUE(VectNear(seam.dernier(), {10, 5}, kTol2dLimites)) << extremes;
    EXPECT_EQ(ip1, 3);  // the side from (0, 10) to (0, 0)
    EXPECT_EQ(ip2, 1);  // the side from (10, 0) to (10, 10)
    // The number of points along the seam is left open; they only have to stay on its line.
    for (const t_vect2& p : seam.Items()) EXPECT_NEAR(p[1], 5, kTol2dLimites);
  }
}

TEST(Polygone2dLimit, SeamEndingOnOutlineVerticesIsUnchanged) {
  const std::vector<t_vect2> points{{0, 0}, {5, 3}, {10, 10}};
  t_polygone_2d seam = Poly({{0, 0}, {5, 3}, {10, 10}});
  int32_t ip1 = -1, ip2 = -1;
  seam.LimiterAuContour(Square10(), ip1, ip2, false, true, true, true);
  EXPECT_TRUE(PointsNear(seam, points, 0));
  // A corner shared by two sides is reported as the side that begins there: (0, 0) gives side 0
  // rather than 3, and (10, 10) gives side 2 rather than 1.
  EXPECT_EQ(ip1, 0);
  EXPECT_EQ(ip2, 2);
}

TEST(Polygone2dLimit, NoCrossingGivesBackThePolylinesOwnPoints) {
  // Far from the square: every extension misses it.
  const std::vector<t_vect2> arc{{100, 100}, {101, 100.2f}, {102, 100.3f}, {103, 100.3f}, {104, 100.2f}, {105, 100}};
  t_polygone_2d curved = Poly({{100, 100}, {101, 100.2f}, {102, 100.3f}, {103, 100.3f}, {104, 100.2f}, {105, 100}});
  int32_t ip1 = -1, ip2 = -1;
  curved.LimiterAuContour(Square10(), ip1, ip2, false, true, true, true);
  EXPECT_TRUE(PointsNear(curved, arc, 0));
  // With no side found, both indices are set to 0, not left at -1, so 0 alone does not tell a hit
  // on the first side from a miss.
  EXPECT_EQ(ip1, 0);
  EXPECT_EQ(ip2, 0);

  // The start kept its curvature and comes back exactly; the straight end moved out along
  // its end segment by at most 1e-6.
  t_polygone_2d mixed = Poly({{100, 100}, {101, 100.2f}, {102, 100.3f}, {103, 100.3f}, {104, 100.2f}, {105, 100}});
  // The fifth and sixth arguments choose, for the start and for the end, whether the extension
  // follows the curvature. Here only the start does.
  mixed.LimiterAuContour(Square10(), ip1, ip2, false, true, false, true);
  ASSERT_EQ(mixed.Count(), 6);
  EXPECT_EQ(mixed.premier(), arc.front());
  const t_vect2 end = mixed.dernier();
  const double moved = std::hypot(double(end[0]) - 105, double(end[1]) - 100);
  EXPECT_LE(moved, 1.5e-6);
  // The end segment runs from x = 104 to 105, so a move outwards can only raise x.
  EXPECT_GE(end[0], 105.0f);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(mixed.get_element(i), arc[size_t(i)]);
}

TEST(Polygone2dLimit, CurvedSeamExtendedKeepingItsCurvatureEndsOnTheOutline) {
  const t_polygone_2d band = Poly({{1.5f, 0}, {8.5f, 0}, {8.5f, 10}, {1.5f, 10}, {1.5f, 0}});
  t_polygone_2d seam = Poly({{3, 5}, {4, 5.5f}, {5, 5.7f}, {6, 5.5f}, {7, 5}});
  int32_t ip1 = -1, ip2 = -1;
  // Both ends follow their curvature. In the band, side 3 is the left one at x = 1.5 and side 1
  // the right one at x = 8.5.
  seam.LimiterAuContour(band, ip1, ip2, false, true, true, false);
  EXPECT_NEAR(seam.premier()[0], 1.5, kTol2dLimites);
  EXPECT_NEAR(seam.dernier()[0], 8.5, kTol2dLimites);
  EXPECT_EQ(ip1, 3);
  EXPECT_EQ(ip2, 1);
  // The extensions bend on: below the straight continuation of the end segments (y = 4.25).
  EXPECT_LT(seam.premier()[1], 4.2f);
  EXPECT_LT(seam.dernier()[1], 4.2f);
  // The seam is symmetric about x = 5, and so is the band, so both ends must come out at the same
  // height.
  EXPECT_NEAR(seam.premier()[1], seam.dernier()[1], 1e-3);
  EXPECT_TRUE(seam.estBijectif());
}

TEST(Polygone2dLimit, SeamCrossingTheOutlineIsCutToIt) {
  // Crossing the left side at (0, 5) and the right one at (10, 5).
  t_polygone_2d seam = Poly({{-4, 5}, {5, 5}, {14, 5}});
  int32_t ip1 = -1, ip2 = -1;
  // Both ends start outside the square, so each is pulled back to its crossing while the middle
  // point stays.
  seam.LimiterAuContour(Square10(), ip1, ip2, true, false, false, false);
  EXPECT_TRUE(PointsNear(seam, {{0, 5}, {5, 5}, {10, 5}}, kTol2dLimites));
  EXPECT_EQ(ip1, 3);
  EXPECT_EQ(ip2, 1);
}

// One seam segment across a narrow outline crosses it twice: each end is cut at its own
// side's crossing (once both walks took the crossing that comes first in the outline,
// merged them into one and left the seam extended some hundred metres beyond).
TEST(Polygone2dLimit, SegmentAcrossANarrowOutlineIsCutAtBothItsCrossings) {
  // Near x = 3 the outline is only about 0.03 high, from y = 0.01 to y = 0.04, so a single seam
  // segment passes through both long sides.
  const t_polygone_2d needle = Poly({{0, 0}, {6, 0.02f}, {0, 0.06f}, {0, 0}});
  for (bool extremes : {false, true}) {
    SCOPED_TRACE(extremes);
    t_polygone_2d seam = Poly({{2.9f, -1}, {3.1f, 1}});
    int32_t ip1 = -1, ip2 = -1;
    seam.LimiterAuContour(needle, ip1, ip2, extremes, false, false, true);
    ASSERT_EQ(seam.Count(), 2);
    // The foot side y = x / 300 and the upper side y = 0.06 - x / 150.
    const double xBas = 2.9 + 0.2 * (1 + seam.premier()[1]) / 2, xHaut = 2.9 + 0.2 * (1 + seam.dernier()[1]) / 2;
    // Each end is checked twice: x against the seam line at the end's own height, and y against
    // the side it was cut by. The expected ends are about (3.001, 0.010) and (3.004, 0.040).
    EXPECT_NEAR(seam.premier()[0], xBas, kTol2dLimites);
    EXPECT_NEAR(seam.premier()[1], xBas / 300, kTol2dLimites);
    EXPECT_NEAR(seam.dernier()[0], xHaut, kTol2dLimites);
    EXPECT_NEAR(seam.dernier()[1], 0.06 - xHaut / 150, kTol2dLimites);
    EXPECT_EQ(ip1, 0);
    EXPECT_EQ(ip2, 1);
  }
}

TEST(Polygone2dLimit, SansProlongerKeepsTheInnerPartBetweenTheCrossings) {
  t_polygone_2d seam = Poly({{-5, 5}, {5, 5}, {15, 5}});
  seam.LimiterAuContourSansProlonger(Square10(), 1e-3f, true, true);
  EXPECT_TRUE(PointsNear(seam, {{0, 5}, {5, 5}, {10, 5}}, kTol2dLimites));

  t_polygone_2d startOnly = Poly({{-5, 5}, {-3, 5}, {5, 5}, {15, 5}});
  // Both leading points, -5 and -3, lie outside and give way to one crossing at x = 0. The other
  // end was not asked for, so 15 stays although it is outside too.
  startOnly.LimiterAuContourSansProlonger(Square10(), 1e-3f, true, false);
  EXPECT_TRUE(PointsNear(startOnly, {{0, 5}, {5, 5}, {15, 5}}, kTol2dLimites));

  t_polygone_2d endOnly = Poly({{-5, 5}, {5, 5}, {15, 5}, {16, 5}});
  endOnly.LimiterAuContourSansProlonger(Square10(), 1e-3f, false, true);
  EXPECT_TRUE(PointsNear(endOnly, {{-5, 5}, {5, 5}, {10, 5}}, kTol2dLimites));

  // A crossing within the gap of the inner point replaces nothing: the outer point goes.
  t_polygone_2d close = Poly({{-5, 5}, {0.0005f, 5}, {5, 5}});
  // The crossing at (0, 5) is 0.0005 from the inner point, half the gap of 1e-3, so adding it
  // would leave a tiny segment.
  close.LimiterAuContourSansProlonger(Square10(), 1e-3f, true, false);
  EXPECT_TRUE(PointsNear(close, {{0.0005f, 5}, {5, 5}}, kTol2dLimites));

  t_polygone_2d inside = Poly({{2, 5}, {5, 5}});
  // Without a crossing nothing changes: this method does not reach out to the outline as
  // LimiterAuContour does.
  inside.LimiterAuContourSansProlonger(Square10(), 1e-3f, true, false);
  EXPECT_EQ(inside.Count(), 2);
}

// ---- Reshaping

TEST(Polygone2dReshape, ProjetePolySurModeleSplitsAtTheMatchingCorner) {
  const t_polygone_2d model = Poly({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}});
  t_polygone_2d poly = Poly({{0, 0}, {5, 1}, {9, 1}, {9, 5}, {10, 10}});
  // The number pairs are inclusive index ranges, first in the polyline, then in the model; here
  // both cover all five points.
  poly.ProjetePolySurModele(0, 4, model, 0, 4, -1);
  ASSERT_EQ(poly.Count(), 5);
  // The middle point (9, 1) lands on the model's corner. Its neighbours go to the side on their
  // part of the corner: (5, 1) down to y = 0 and (9, 5) across to x = 10.
  EXPECT_TRUE(VectNear(poly.get_element(2), {10, 0}, kTol2dLimites));
  EXPECT_NEAR(poly.get_element(1)[1], 0, kTol2dLimites);
  EXPECT_NEAR(poly.get_element(3)[0], 10, kTol2dLimites);
  EXPECT_TRUE(VectNear(poly.premier(), {0, 0}, kTol2dLimites));
  EXPECT_TRUE(VectNear(poly.dernier(), {10, 10}, kTol2dLimites));
}

TEST(Polygone2dReshape, ProjetePolySurModeleMovesAcrossADeepModel) {
  // A deep arc as model: the points move across its chord onto it.
  t_polygone_2d model;
  // The arc starts at (0, 0), peaks at (5, 2) and ends at (10, 0), so its chord lies on the
  // polyline being moved.
  for (int i = 0; i <= 10; ++i) model.Ajouter({float(i), float(2 - 0.08 * (i - 5) * (i - 5))});
  t_polygone_2d poly = Poly({{0, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}, {10, 0}});
  poly.ProjetePolySurModele(0, 4, model, 0, 10, -1);
  EXPECT_NEAR(poly.get_element(2)[0], 5, kTol2dLimites);
  EXPECT_NEAR(poly.get_element(2)[1], 2, kTol2dLimites);
  // The point keeps its x, which shows it moves at right angles to the chord and not to the
  // nearest point of the arc.
  EXPECT_NEAR(poly.get_element(1)[0], 2.5, kTol2dLimites);
}

TEST(Polygone2dReshape, AccrochePolyOuvertSurPointsMapsTheEnds) {
  t_polygone_2d poly = Poly({{0, 0}, {1, 1}, {2, 0}});
  poly.AccrochePolyOuvertSurPoints({5, 5}, {5, 9});
  // The chord from (0, 0) to (2, 0) becomes the one from (5, 5) to (5, 9): twice as long and
  // turned a quarter. The offset (1, 1) thus becomes (-2, 2), and the middle point lands on (3,
  // 7).
  EXPECT_TRUE(PointsNear(poly, {{5, 5}, {3, 7}, {5, 9}}, 1e-6));
  EXPECT_EQ(poly.premier(), (t_vect2{5, 5}));

  t_polygone_2d two = Poly({{0, 0}, {1, 0}});
  two.AccrochePolyOuvertSurPoints({3, 3}, {4, 4});
  EXPECT_TRUE(PointsNear(two, {{3, 3}, {4, 4}}, 0));
  t_polygone_2d loop = Poly({{0, 0}, {1, 1}, {0, 0}});
  loop.AccrochePolyOuvertSurPoints({3, 3}, {4, 4});
  // A closed polyline has no chord to scale or turn by. The result is a plain shift by (3, 3) that
  // stays closed, so the requested end (4, 4) is not used for the last point.
  EXPECT_TRUE(PointsNear(loop, {{3, 3}, {4, 4}, {3, 3}}, 0));
}

TEST(Polygone2dReshape, AjouterPolyPutsTheBlockInTheAskedOrder) {
  const t_polygone_2d B = Poly({{5, 5}, {6, 6}, {7, 7}});
  t_polygone_2d A = Poly({{0, 0}, {1, 0}});
  // As the calls here show, the flags mean: take the block's first point, take its last point, put
  // it at the end rather than in front, and reverse it.
  EXPECT_TRUE(A.AjouterPoly(B, true, true, false, true));
  EXPECT_TRUE(PointsNear(A, {{7, 7}, {6, 6}, {5, 5}, {0, 0}, {1, 0}}, 0));

  t_polygone_2d C = Poly({{0, 0}});
  C.AjouterPoly(B, false, true, true, false);
  EXPECT_TRUE(PointsNear(C, {{0, 0}, {6, 6}, {7, 7}}, 0));
  // Leaving out both the first and the last of two points leaves nothing to add.
  C.AjouterPoly(Poly({{1, 1}, {2, 2}}), false, false, true, false);
  EXPECT_EQ(C.Count(), 3);
  // The source is the polyline being grown, so exactly its three original points must be added.
  C.AjouterPoly(C, true, true, true, false);
  EXPECT_EQ(C.Count(), 6);
}

// ---- Degenerate input

TEST(Polygone2dLimitBadInput, DegeneratePolylinesStayFinite) {
  const t_polygone_2d square = Square10();
  const std::vector<std::vector<t_vect2>> inputs{
      {},
      {{5, 5}},
      {{5, 5}, {5, 5}},
      {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
      {{2, 5}, {4, 5}, {4, 5}, {6, 5}, {8, 5}},
      {{2, 5}, {8, 5}, {3, 5}, {7, 5}},  // folding back
  };
  for (size_t k = 0; k < inputs.size(); ++k) {
    // The methods change the polyline in place, so each run needs a fresh copy of the input.
    auto make = [&] {
      t_polygone_2d p;
      p.AssignValues(inputs[k]);
      return p;
    };
    int32_t ip1 = -1, ip2 = -1;
    for (bool courbe : {false, true}) {
      t_polygone_2d p = make();
      p.LimiterAuContour(square, ip1, ip2, false, courbe, courbe, true);
      EXPECT_TRUE(AllFinite(p)) << k;
      // Limiting may add at most one point at each end.
      EXPECT_LE(p.Count(), int32_t(inputs[k].size()) + 2) << k;
    }
    // One polyline goes through the whole chain, so the later calls also meet whatever the earlier
    // ones left, including very short or empty results.
    t_polygone_2d p = make();
    p.LimiterAuContourSansProlonger(square, 1e-3f, true, true);
    p.LimiterAuContourSansProlonger(square, 1e-3f, true, false);
    p.LimiterAuContourSansProlonger(square, 1e-3f, false, true);
    p.ProlongerJusquAuContour(true, square, true);
    p.prolongerDe(-1, true, true);
    p.prolongerDe(1, true, true);
    p.prolongerLegerement();
    p.racourcirLegerement(0.1f);
    p.AccrochePolyOuvertSurPoints({0, 0}, {1, 1});
    EXPECT_TRUE(AllFinite(p)) << k;
    t_polygone_2d q = make();
    // An empty polyline has no valid last index, as Count() - 1 would be -1. The whole closed
    // square serves as model, so the model's first and last points coincide and its chord has no
    // length.
    if (q.Count() > 0) q.ProjetePolySurModele(0, q.Count() - 1, square, 0, 4, -1);
    EXPECT_TRUE(AllFinite(q)) << k;
  }
}

}  // namespace
