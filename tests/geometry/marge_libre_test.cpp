// Margin clearance along a polyline: free and resume distances in the offset band, the
// second form with its kinds, and the circles resting on a corner.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/vect_expect.h"
#include "geometry/marge_libre.h"

namespace {

constexpr double kTolMargeLibre = 1e-4;
constexpr double kPiMargeLibre = std::numbers::pi;
// cos(asin(0.5)): the disc touching a point half a margin off the offset line.
const double kCos30 = std::sqrt(0.75);

TEST(AngleVecteurUnitaire, CoversTheWholeTurn) {
  struct Case {
    t_vect2 v;
    double expected;
  } cases[] = {
      {{1, 0}, 0}, {{0, 1}, kPiMargeLibre / 2}, {{-1, 0}, kPiMargeLibre}, {{0, -1}, 3 * kPiMargeLibre / 2},
      {{float(std::sqrt(0.5)), -float(std::sqrt(0.5))}, 7 * kPiMargeLibre / 4},
      {{-float(std::sqrt(0.5)), -float(std::sqrt(0.5))}, 5 * kPiMargeLibre / 4},
  };
  for (const Case& c : cases) EXPECT_NEAR(AngleVecteurUnitaire(c.v), c.expected, 1e-6) << c.v[0] << ", " << c.v[1];
}

struct Libre {
  bool ok = false;
  float libre = -1, reprise = -1;
  bool hors = false;
};

Libre Marge(t_vect2 T0, t_vect2 T1, float g = 0, bool correction = true, t_vect2 S0 = {0, 0}, t_vect2 S1 = {10, 0}) {
  Libre r;
  r.ok = DistanceLibreMarge(S0, S1, T0, T1, g, 1, true, correction, r.libre, r.reprise, r.hors);
  return r;
}

TEST(DistanceLibreMarge, CrossingSegmentStopsTheDiscAtItsLine) {
  const Libre r = Marge({5, 3}, {5, -3});
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.libre, 4, kTolMargeLibre);    // the disc about (4, 1) touches x = 5
  EXPECT_NEAR(r.reprise, 2, kTolMargeLibre);  // (5, 1) lies 2 from T0
  EXPECT_FALSE(Marge({20, 3}, {20, -3}).ok);  // beyond the band, which ends at x = 11
  EXPECT_FALSE(Marge({5, -1}, {5, -3}).ok);   // on the other side of S
  EXPECT_FALSE(Marge({5, 5}, {5, 5}).ok);     // a point is no obstacle
}

TEST(DistanceLibreMarge, JoiningSegmentCountsOnlyWhenTurningTowardsTheBand) {
  EXPECT_FALSE(Marge({10, 0}, {12, -3}).ok);
  const Libre towards = Marge({10, 0}, {12, 3});
  ASSERT_TRUE(towards.ok);
  // Offset line y = 1 meets T's line at x = 10 + 2/3; the disc stops 1/sin α before.
  const double alpha = std::atan2(3.0, 2.0);
  EXPECT_NEAR(towards.libre, 10 + 2.0 / 3 - 1 / std::sin(alpha), kTolMargeLibre);
  // Joined by its end the same way.
  EXPECT_FALSE(Marge({12, -3}, {10, 0}).ok);
}

TEST(DistanceLibreMarge, EndCorrectionRollsTheDiscOnToTheEndOfAShortSegment) {
  // T stops half a margin above the offset line: without the correction the disc
  // touches T's line below T's end.
  const Libre plain = Marge({5, 3}, {5, 1.5f}, 0, false);
  const Libre corrected = Marge({5, 3}, {5, 1.5f}, 0, true);
  ASSERT_TRUE(plain.ok && corrected.ok);
  EXPECT_NEAR(plain.libre, 4, kTolMargeLibre);
  EXPECT_NEAR(corrected.libre, 5 - kCos30, kTolMargeLibre);
  EXPECT_NEAR(corrected.reprise, 2, kTolMargeLibre);
}

TEST(DistanceLibreMarge, ParallelSegmentIsMetByItsEndFirstAlongS) {
  const Libre r = Marge({3, 1.5f}, {6, 1.5f});
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.libre, 3 - kCos30, kTolMargeLibre);
  EXPECT_NEAR(Marge({6, 1.5f}, {3, 1.5f}).libre, 3 - kCos30, kTolMargeLibre);
  // S running towards −x, band below: the end met first has the larger x.
  const Libre back = Marge({7, -1.5f}, {4, -1.5f}, 0, true, {10, 0}, {0, 0});
  ASSERT_TRUE(back.ok);
  EXPECT_NEAR(back.libre, 3 - kCos30, kTolMargeLibre);
}

TEST(DistanceLibreMarge, TouchBeforeTheStartDistanceIsOutside) {
  const Libre r = Marge({5.5f, 3}, {5.5f, -3}, 5);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.hors);
  const Libre inside = Marge({8, 3}, {8, -3}, 5);
  EXPECT_TRUE(inside.ok);
  EXPECT_FALSE(inside.hors);
  EXPECT_NEAR(inside.libre, 7, kTolMargeLibre);
}

struct LibreV2 {
  bool ok = false;
  float libre = -1, reprise = -1;
  int32_t type = -1;
};

LibreV2 MargeV2(t_vect2 T0, t_vect2 T1, float t = 0) {
  LibreV2 r;
  r.ok = DistanceLibreMargeV2({0, 0}, {10, 0}, T0, T1, 1, t, true, r.libre, r.reprise, r.type);
  return r;
}

TEST(DistanceLibreMargeV2, ReportsWhichObstacleComesFirst) {
  struct Case {
    const char* name;
    t_vect2 T0, T1;
    float t;
    bool ok;
    double libre, reprise;
    int32_t type;
  } cases[] = {
      {"the circle about T1, half a margin off the offset line", {5, -5}, {5, 0.5f}, 0, true, 5 - kCos30, 5.5, 3},
      {"the circle about T0", {5, 0.5f}, {5, -5}, 0, true, 5 - kCos30, 0, 2},
      {"the line at a margin from T", {5, -5}, {5, 5}, 0, true, 4, 6, 1},
      {"out of reach", {5, 5}, {5, 8}, 0, false, 10, 0, 0},
      {"behind the start distance", {2, -5}, {2, 5}, 4, false, 10, 0, 0},
  };
  for (const Case& c : cases) {
    const LibreV2 r = MargeV2(c.T0, c.T1, c.t);
    EXPECT_EQ(r.ok, c.ok) << c.name;
    EXPECT_NEAR(r.libre, c.libre, kTolMargeLibre) << c.name;
    EXPECT_NEAR(r.reprise, c.reprise, kTolMargeLibre) << c.name;
    EXPECT_EQ(r.type, c.type) << c.name;
  }
}

struct Cercle {
  bool ok = false, coin = true;
  float reprise = 7, angleT0 = 123, balayage = 123;
};

Cercle Tangent(t_vect2 A, t_vect2 B, t_vect2 H, t_vect2 T0, t_vect2 T1, bool droite) {
  Cercle c;
  c.ok = CentresCercleTangentPolyligne(A, B, H, T0, T1, 1, droite, c.coin, c.reprise, c.angleT0, c.balayage);
  return c;
}

TEST(CentresCercleTangentPolyligne, FarSegmentOnlyClearsTheFlagAndResumeDistance) {
  const Cercle c = Tangent({0, 0}, {10, 0}, {10, 10}, {20, -5}, {20, 5}, true);
  EXPECT_FALSE(c.ok);
  EXPECT_FALSE(c.coin);
  EXPECT_EQ(c.reprise, 0);
  EXPECT_EQ(c.angleT0, 123);
  EXPECT_EQ(c.balayage, 123);
}

TEST(CentresCercleTangentPolyligne, SegmentAtTheIncomingOffsetPointIsACorner) {
  // Offset on the right of (0, 0)→(10, 0): the incoming offset point is (10, −1).
  const Cercle c = Tangent({0, 0}, {10, 0}, {10, 10}, {9, -1.5f}, {11, -1.5f}, true);
  EXPECT_FALSE(c.ok);
  EXPECT_TRUE(c.coin);
}

TEST(CentresCercleTangentPolyligne, CircleTurningAboutTheCornerTouchesTheSegment) {
  // A left turn at (10, 0) with the offset on the right: the circle through (10, 0)
  // turns from below towards the right and touches the vertical T at x = 11.5.
  const Cercle c = Tangent({0, 0}, {10, 0}, {10, 10}, {11.5f, -5}, {11.5f, 5}, true);
  ASSERT_TRUE(c.ok);
  EXPECT_FALSE(c.coin);
  // Centre (10.5, −√0.75), 30° round from the incoming offset normal (0, −1); the
  // sweep is minus that turn.
  EXPECT_NEAR(c.balayage, -kPiMargeLibre / 6, kTolMargeLibre);
  EXPECT_NEAR(c.reprise, 5 - std::sqrt(0.75), kTolMargeLibre);
  EXPECT_EQ(c.angleT0, 0);
  // Turning the other way round the same corner finds nothing.
  EXPECT_FALSE(Tangent({0, 0}, {10, 0}, {10, 10}, {11.5f, -5}, {11.5f, 5}, false).ok);
}

TEST(CentresCercleTangentPolyligne, CircleThroughTheStartOfTheSegment) {
  // T starts 1.5 right of the corner and runs away from it: only the circle through B
  // and T0 can rest on both.
  const Cercle c = Tangent({0, 0}, {10, 0}, {10, 10}, {11.5f, 0}, {15, 0}, true);
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.reprise, 0);
  const double h = std::sqrt(1 - 0.75 * 0.75);  // centre (10.75, −h)
  // The sweep is minus the turn from the incoming offset normal (0, −1) to the centre.
  EXPECT_NEAR(c.balayage, -std::atan2(0.75, h), kTolMargeLibre);
  // From T's normal (0, 1) at T0 round to the centre.
  EXPECT_NEAR(c.angleT0, kPiMargeLibre / 2 + std::atan2(h, 0.75), kTolMargeLibre);
}

TEST(CentresCercleTangentPolyligne, SegmentJustWithinReachStaysFinite) {
  // T's line 1.998 from B: just inside the reach of the corner circles.
  for (float x : {11.998f, 11.9f, 10.5f}) {
    const Cercle c = Tangent({0, 0}, {10, 0}, {10, 10}, {x, -5}, {x, 5}, true);
    if (c.ok) {
      EXPECT_TRUE(std::isfinite(c.balayage)) << x;
      EXPECT_TRUE(std::isfinite(c.reprise)) << x;
    }
  }
}

TEST(AccepterCentreCandidat, AcceptsCentresBetweenTheIncomingAndOutgoingNormals) {
  t_vect2 centre{};
  int32_t type = -1;
  // Left turn at (0, 0) from +x to +y, offset on the right: centres below and right of B.
  EXPECT_TRUE(AccepterCentreCandidat({0, -1}, 1, {0, 0}, {1, 0}, {0, 1}, true, centre, type));
  EXPECT_TRUE(VectNear(centre, {0, -1}, 0));
  EXPECT_EQ(type, 1);
  EXPECT_TRUE(AccepterCentreCandidat({0.7f, -0.7f}, 0, {0, 0}, {1, 0}, {0, 1}, true, centre, type));
  EXPECT_EQ(type, 0);
  EXPECT_FALSE(AccepterCentreCandidat({1, 0}, 1, {0, 0}, {1, 0}, {0, 1}, true, centre, type));   // the end is excluded
  EXPECT_FALSE(AccepterCentreCandidat({-0.7f, -0.7f}, 1, {0, 0}, {1, 0}, {0, 1}, true, centre, type));
  EXPECT_EQ(type, 0);  // nothing recorded on refusal
  // Mirrored: right turn, offset on the left.
  EXPECT_TRUE(AccepterCentreCandidat({0.7f, 0.7f}, 1, {0, 0}, {1, 0}, {0, -1}, false, centre, type));
  EXPECT_FALSE(AccepterCentreCandidat({0.7f, -0.7f}, 1, {0, 0}, {1, 0}, {0, -1}, false, centre, type));
}

}  // namespace
