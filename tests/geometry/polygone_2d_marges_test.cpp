// The 2D polygon's offsets: the point-by-point overlap copy, the outline of a thick line
// and the two offset walks that build margins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/vx_droite2d.h"
#include "polyline_processing_fixtures.h"

namespace {

// Checks the outlines that t_polygone_2d builds at a distance from its own points: the thick-line
// contour, the point-by-point copy and the two margin walks. For closed outlines MitredOffset
// computes the expected corners independently, and the results are compared both ways: margin
// points must lie where the offset puts them, and expected corners must turn up among the margin
// points. Outlines() feeds the same shapes to both walks, and its ccw flag turns the asked side
// into the sign of the offset. The remaining tests take arc precision, open ends and degenerate
// input one at a time.
constexpr double kTol2dMarges = 1e-4;

// ---- Point-by-point offsets

TEST(Polygone2dOffset, ThickLineOutlineRunsRoundThroughBothEnds) {
  // A thickness of 2 puts each side 1 away from the line. The contour leaves the first point,
  // follows the left side, passes through the end point and comes back along the right side to
  // where it began.
  const auto contour = Poly({{0, 0}, {10, 0}}).CalcContourPolyOuvertAvecEpaisseur(2);
  EXPECT_TRUE(PointsNear(*contour, {{0, 0}, {0, 1}, {10, 1}, {10, 0}, {10, -1}, {0, -1}, {0, 0}}, 1e-6));
  EXPECT_EQ(Poly({}).CalcContourPolyOuvertAvecEpaisseur(2)->Count(), 0);
}

TEST(Polygone2dOffset, RecupererPolyRecouvrementKeepsTheCountAndMitresTheInnerCorner) {
  // The initial (7, 7) shows that the destination is overwritten, not extended. With true the copy
  // goes to the left, so the corner (10, 0) moves to (9, 1), where the lines y = 1 and x = 9
  // cross; false gives (11, -1).
  t_polygone_2d dest = Poly({{7, 7}});
  Poly({{0, 0}, {10, 0}, {10, 10}}).RecupererPolyRecouvrement(1, true, &dest);
  EXPECT_TRUE(PointsNear(dest, {{0, 1}, {9, 1}, {9, 10}}, 1e-5));
  Poly({{0, 0}, {10, 0}, {10, 10}}).RecupererPolyRecouvrement(1, false, &dest);
  EXPECT_TRUE(PointsNear(dest, {{0, -1}, {11, -1}, {11, 10}}, 1e-5));
  // Repeated points are offset like their neighbours.
  Poly({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}}).RecupererPolyRecouvrement(1, true, &dest);
  EXPECT_TRUE(PointsNear(dest, {{0, 1}, {0, 1}, {9, 1}, {9, 1}, {9, 10}}, 1e-5));
  // A single point has no direction to be offset along, so it is copied unchanged.
  Poly({{3, 3}}).RecupererPolyRecouvrement(1, true, &dest);
  EXPECT_TRUE(PointsNear(dest, {{3, 3}}, 0));
  // A null destination only has to be tolerated; there is no result to compare.
  Poly({{0, 0}, {1, 0}}).RecupererPolyRecouvrement(1, true, nullptr);
}

// ---- Margins

// The outline offset by d (positive on the left of its segments) with mitred corners:
// the crossings of consecutive offset lines. The outline is closed (last = first).
std::vector<t_vect2> MitredOffset(const t_polygone_2d& outline, double d) {
  // The closing point repeats the first, so it is left out and the modulo wraps the last segment
  // back to point 0.
  const int32_t n = outline.Count() - 1;
  auto line = [&](int32_t k, t_vect2& P, t_vect2& dir) {
    const t_vect2 a = outline.get_element(k), b = outline.get_element((k + 1) % n);
    dir = {b[0] - a[0], b[1] - a[1]};
    const double len = std::hypot(dir[0], dir[1]);
    // (-dy, dx) / len is the unit normal on the left. The square's bottom side, from (0, 0) to
    // (10, 0), with d = 1 gives P = (0, 1). A segment of length zero would divide by zero, so the
    // outlines passed here must not repeat neighbouring points.
    P = {float(a[0] - d * dir[1] / len), float(a[1] + d * dir[0] / len)};
  };
  std::vector<t_vect2> corners;
  for (int32_t k = 0; k < n; ++k) {
    t_vect2 P1, d1, P2, d2;
    // Corner k is where the offset line arriving at point k crosses the one leaving it, so
    // consecutive segments must not be parallel.
    line((k + n - 1) % n, P1, d1);
    line(k, P2, d2);
    corners.push_back(IntersectionDroites(P1, d1, P2, d2));
  }
  return corners;
}

double DistanceToPolygon(const std::vector<t_vect2>& corners, const t_vect2& P) {
  t_polygone_2d ring;
  ring.AssignValues(corners);
  // The corners come as an open list; without this repeat the side from the last corner to the
  // first would be missing from the distance.
  ring.ajouter(corners.front());
  return ring.distanceSegmentLePlusProche(P);
}

bool Matched(const t_liste_vect2& points, const t_vect2& P) {
  for (const t_vect2& q : points.Items())
    if (std::hypot(double(q[0]) - P[0], double(q[1]) - P[1]) < kTol2dMarges) return true;
  return false;
}

struct Outline {
  const char* name;
  t_polygone_2d poly;
  bool ccw;
};

// A margin of 1 must fit each shape on both sides, or the mitred corners would cross over and no
// longer describe it. The U is the tightest: its arms are 3 wide, which leaves 1 inside, and its
// notch is 4 wide, which leaves 2 outside.
std::vector<Outline> Outlines() {
  std::vector<Outline> outlines;
  outlines.push_back({"square", Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), true});
  outlines.push_back({"square listed clockwise", Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}), false});
  outlines.push_back({"triangle", Poly({{0, 0}, {10, 0}, {5, 8}, {0, 0}}), true});
  outlines.push_back({"L", Poly({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}, {0, 0}}), true});
  outlines.push_back(
      {"U", Poly({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 4}, {3, 4}, {3, 10}, {0, 10}, {0, 0}}), true});
  return outlines;
}

TEST(Polygone2dMargin, MitredWalkFollowsTheOffsetOutlineOnTheAskedSide) {
  for (Outline& o : Outlines()) {
    for (bool interieur : {true, false}) {
      const std::string name = std::string(o.name) + (interieur ? " inside" : " outside");
      const double d = (interieur == o.ccw) ? 1 : -1;  // the inside lies left of a counterclockwise outline
      const std::vector<t_vect2> expected = MitredOffset(o.poly, d);
      const auto marge = o.poly.get_polygone_marge(1, interieur, true);
      // The smallest valid result is the triangle's: three corners and the closing point.
      ASSERT_GE(marge->Count(), 4) << name;
      EXPECT_EQ(marge->premier(), marge->dernier()) << name;
      for (const t_vect2& p : marge->Items()) {
        EXPECT_LT(DistanceToPolygon(expected, p), kTol2dMarges) << name << " (" << p[0] << ", " << p[1] << ")";
        EXPECT_EQ(o.poly.est_interieur(p), interieur) << name;
      }
      // The loop above would accept a margin covering only part of the outline; this one demands
      // each corner.
      for (const t_vect2& c : expected) EXPECT_TRUE(Matched(*marge, c)) << name << " corner " << c[0] << ", " << c[1];
    }
  }
}

TEST(Polygone2dMargin, ArcWalkStaysAtTheMarginOnTheAskedSide) {
  for (Outline& o : Outlines()) {
    for (bool interieur : {true, false}) {
      const std::string name = std::string(o.name) + (interieur ? " inside" : " outside");
      const double d = (interieur == o.ccw) ? 1 : -1;
      const auto marge = o.poly.get_polygone_marge2(1, interieur, true, false, false, 0, 0, 0.2f, 0.3f);
      ASSERT_GE(marge->Count(), 4) << name;
      EXPECT_EQ(marge->premier(), marge->dernier()) << name;
      for (const t_vect2& p : marge->Items()) {
        // Rounding keeps arc points at the margin too. A mitred outer corner of the square, such
        // as (11, 11), would be 1.414 away.
        EXPECT_NEAR(o.poly.distanceSegmentLePlusProche(p), 1, kTol2dMarges) << name << " (" << p[0] << ", " << p[1] << ")";
        EXPECT_EQ(o.poly.est_interieur(p), interieur) << name;
      }
      // The corners turning towards the offset are mitred, the others rounded.
      for (const t_vect2& c : MitredOffset(o.poly, d)) {
        // Only mitred corners that are themselves 1 away must appear. Inside the square (1, 1)
        // qualifies; outside, (-1, -1) is 1.414 away and an arc replaces it.
        if (std::abs(o.poly.distanceSegmentLePlusProche(c) - 1) < kTol2dMarges) {
          EXPECT_TRUE(Matched(*marge, c)) << name << " corner " << c[0] << ", " << c[1];
        }
      }
    }
  }
}

TEST(Polygone2dMargin, ReducedArcWalkRoundACircle) {
  t_polygone_2d circle;
  circle.RemplirEllipse(201, 10, 10);  // counterclockwise, closed
  for (bool interieur : {true, false}) {
    const auto marge = circle.get_polygone_marge2(1, interieur, true, true, true, 1e-3f, 0.1f, 0.1f, 0.1f);
    ASSERT_GT(marge->Count(), 50) << interieur;
    for (const t_vect2& p : marge->Items()) {
      // The 200 chords run slightly inside the circle: at mid-chord the radius is 10 * cos(pi /
      // 200) = 9.9988, which is 0.0012 short and too much for kTol2dMarges.
      EXPECT_NEAR(std::hypot(p[0], p[1]), interieur ? 9 : 11, 2e-3) << interieur;
    }
  }
}

TEST(Polygone2dMargin, ArcsAreCutToTheAskedPrecision) {
  const t_polygone_2d square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  // Quarter turns: min(round(1.571 / 0.2), round(1.571 / 0.3)) = 5 pieces per corner.
  EXPECT_EQ(square.get_polygone_marge2(1, false, true, false, false, 0, 0, 0.2f, 0.3f)->Count(), 1 + 4 * 6 + 1);
  // Here round(1.571 / 0.5) = 3 is the smaller number of pieces, so each corner has 4 points; the
  // start and the closing point make 18.
  EXPECT_EQ(square.get_polygone_marge2(1, false, true, false, false, 0, 0, 0.5f, 0.1f)->Count(), 1 + 4 * 4 + 1);
  // A negative distance precision draws each arc as its two tangents.
  const auto tangents = square.get_polygone_marge2(1, false, true, false, false, 0, 0, -1, 0.3f);
  for (const t_vect2& c : std::vector<t_vect2>{{11, -1}, {11, 11}, {-1, 11}, {-1, -1}})
    EXPECT_TRUE(Matched(*tangents, c)) << c[0] << ", " << c[1];
  // Reducing the margin keeps its corners and the ends of the walk, the last arc's end
  // included.
  const auto reduced = square.get_polygone_marge2(1, false, true, true, true, 0.01f, 0.1f, -1, 0.3f);
  // The walk starts in the middle of the first side. (0, -1), where the last arc ends, is kept
  // although it lies on the straight line from (-1, -1) to (5, -1).
  EXPECT_TRUE(PointsNear(*reduced, {{5, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}, {0, -1}, {5, -1}}, kTol2dMarges));
}

TEST(Polygone2dMargin, OpenPolylineIsOffsetOnItsSide) {
  const t_polygone_2d corner = Poly({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_TRUE(PointsNear(*corner.get_polygone_marge2(1, true, false, false, false, 0, 0, 0.5f, 0.5f),
                         {{0, 1}, {9, 1}, {9, 10}}, kTol2dMarges));
  const auto right = corner.get_polygone_marge2(1, false, false, false, false, 0, 0, -1, 0.5f);
  // On the right the corner turns away from the offset: the arc runs from (10, -1) to (11, 0) and
  // its tangents meet at (11, -1). No closing point is added.
  EXPECT_TRUE(PointsNear(*right, {{0, -1}, {10, -1}, {11, -1}, {11, 0}, {11, 10}}, kTol2dMarges));
}

TEST(Polygone2dMargin, NoFreeStartSegmentGivesAnEmptyResult) {
  // Too thin for an inner margin of 1: every segment's disc meets the other side.
  const t_polygone_2d thin = Poly({{0, 0}, {10, 0}, {10, 0.5f}, {0, 0.5f}, {0, 0}});
  EXPECT_EQ(thin.get_polygone_marge(1, true, true)->Count(), 0);
  EXPECT_GT(thin.get_polygone_marge(1, false, true)->Count(), 0);
}

TEST(Polygone2dMargin, HalfTurnArcDrawnByItsTangentsDoesNotRaise) {
  // The polyline turns right back at (10, 0); the arc round it is half a turn.
  const std::vector<t_vect2> expected{{0, -1}, {10, -1}, {11, -1}, {11, 0}, {11, 1}, {10, 1}, {0, 1}};
  const t_polygone_2d back = Poly({{0, 0}, {10, 0}, {0, 0}});
  std::unique_ptr<t_polygone_2d> marge;
  ASSERT_NO_THROW(marge = back.get_polygone_marge2(1, false, false, false, false, 0, 0, -1, 0.3f));
  EXPECT_TRUE(PointsNear(*marge, expected, kTol2dMarges));
  ASSERT_NO_THROW(marge = back.get_polygone_marge2(1, false, true, false, false, 0, 0, -1, 0.3f));
  EXPECT_TRUE(Matched(*marge, {11, 1}));
  EXPECT_TRUE(Matched(*marge, {11, -1}));
}

// ---- Degenerate input

TEST(Polygone2dMarginBadInput, DegenerateOutlinesGiveFiniteResults) {
  const std::vector<std::pair<const char*, std::vector<t_vect2>>> cases{
      {"empty", {}},
      {"one point", {{1, 1}}},
      {"zero length", {{1, 1}, {1, 1}, {1, 1}}},
      {"repeated points",
       {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}},
      {"collinear runs", {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}}},
      {"a spike", {{0, 0}, {10, 0}, {10, 5}, {20, 5.01f}, {10, 5.02f}, {10, 10}, {0, 10}, {0, 0}}},
      {"a needle", {{0, 0}, {10, 0}, {0, 0}}},
  };
  for (const auto& [name, points] : cases) {
    t_polygone_2d poly;
    poly.AssignValues(points);
    for (bool interieur : {true, false}) {
      for (bool ferme : {true, false}) {
        EXPECT_NO_THROW({
          EXPECT_TRUE(AllFinite(*poly.get_polygone_marge(1, interieur, ferme))) << name;
          EXPECT_TRUE(AllFinite(*poly.get_polygone_marge2(1, interieur, ferme, false, false, 0, 0, 0.2f, 0.3f)))
              << name;
          EXPECT_TRUE(AllFinite(*poly.get_polygone_marge2(1, interieur, ferme, true, true, 0.01f, 0.1f, -1, 0.3f)))
              << name;
        }) << name;
      }
    }
    t_polygone_2d dest;
    poly.RecupererPolyRecouvrement(1, true, &dest);
    // The copy stays point for point even where no direction exists, so indices into both lists
    // still correspond.
    EXPECT_EQ(dest.Count(), poly.Count()) << name;
    EXPECT_TRUE(AllFinite(*poly.CalcContourPolyOuvertAvecEpaisseur(1))) << name;
    // A margin of zero gives an empty polygon, not a copy of the outline.
    EXPECT_EQ(poly.get_polygone_marge(0, true, true)->Count(), 0) << name;
  }
}

}  // namespace
