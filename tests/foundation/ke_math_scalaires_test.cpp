/*
 * Checks scalar helpers and the rectangle clipper against values worked out by hand, mostly at the
 * edges of their domains. Input without a valid answer gives a defined result: untouched roots, a
 * zero, a saturated integer or a rejected segment. Outputs are preloaded with wrong values in
 * several places, so that a result left unwritten shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/ke_math.h"
#include "vect_expect.h"

TEST(Quadratic, GivesBothRootsOrNothing) {
  float r1 = 9, r2 = 9;
  EXPECT_EQ(racines_trinome(r1, r2, 1, 0, -4), 1);
  EXPECT_EQ(r1, -2.0f);
  EXPECT_EQ(r2, 2.0f);
  // The discriminant is 36 - 16 * 2 = 4, so the roots are (6 - 2) / 4 = 1 and (6 + 2) / 4 = 2,
  // smaller one first.
  EXPECT_EQ(racines_trinome(r1, r2, 2, -6, 4), 1);
  EXPECT_FLOAT_EQ(r1, 1.0f);
  EXPECT_FLOAT_EQ(r2, 2.0f);
  // Reset to 9 to show that a negative discriminant, here -16, leaves r1 as it was.
  r1 = r2 = 9;
  EXPECT_EQ(racines_trinome(r1, r2, 1, 0, 4), 0);
  EXPECT_EQ(r1, 9.0f);
}

TEST(TolerantIntegerPart, TruncatesUnlessWithinATenBillionth) {
  struct Case {
    double x;
    int64_t expected;
  };
  // 2.99999999999 is 1e-11 from 3 and snaps to it, while 2.9999999 is 1e-7 away and is truncated
  // to 2. Values beyond the int64_t range, such as 1e19, saturate.
  const Case cases[] = {{2.99999999999, 3},
                        {2.7, 2},
                        {-2.7, -2},
                        {-3.00000000001, -3},
                        {2.9999999, 2},
                        {-0.5, 0},
                        {0.5, 0},
                        {2.5, 2},
                        {-2.5, -2},
                        {1e15 + 0.5, 1000000000000000},
                        {NAN, 0},
                        {INFINITY, std::numeric_limits<int64_t>::max()},
                        {-INFINITY, std::numeric_limits<int64_t>::min()},
                        {1e19, std::numeric_limits<int64_t>::max()},
                        {-1e19, std::numeric_limits<int64_t>::min()},
                        {-9223372036854775808.0, std::numeric_limits<int64_t>::min()}};
  for (const Case& c : cases) EXPECT_EQ(partie_entiere_tolerante(c.x), c.expected) << c.x;
}

TEST(RectangleClipping, KeepsInsideSegmentsAndMovesCrossingEndsInsideByTheMargin) {
  const t_vect2 min{0, 0}, max{10, 10};
  EXPECT_EQ(code_region_rectangle(min, max, 0, 10), 0) << "the border is inside";
  EXPECT_EQ(code_region_rectangle(min, max, -1, 5), 1);
  // The region code is a bit set: 1 left, 2 right, 4 below, 8 above. A corner region combines two
  // bits.
  EXPECT_EQ(code_region_rectangle(min, max, 11, -1), 2 | 4);
  EXPECT_EQ(code_region_rectangle(min, max, -1, 11), 1 | 8);
  EXPECT_TRUE(point_dans_rectangle({10, 0}, min, max));
  EXPECT_FALSE(point_dans_rectangle({10, 10.001f}, min, max));

  struct Case {
    const char* what;
    t_vect2 P1, P2;
    float margin;
    int32_t result;
    bool inside1, inside2;
    t_vect2 Q1, Q2;
  };
  // The margin pulls a moved end back inside, from y = 10 to 9.9 in the third row. The last
  // segment lies on y = x + 13 and its ends share no region bit, yet it passes x = 0 at y = 13,
  // above the corner.
  const Case cases[] = {
      {"inside", {1, 2}, {3, 4}, 0, 1, true, true, {1, 2}, {3, 4}},
      {"wholly left", {-5, 1}, {-1, 8}, 0, 0, false, false, {}, {}},
      {"crossing the top, margin", {5, 5}, {5, 20}, 0.1f, 1, true, false, {5, 5}, {5, 9.9f}},
      {"through a corner", {5, 5}, {15, 15}, 0, 1, true, false, {5, 5}, {10, 10}},
      {"across", {-5, 5}, {15, 5}, 0, 1, false, false, {0, 5}, {10, 5}},
      {"across with margin", {-5, 5}, {15, 5}, 1, 1, false, false, {1, 5}, {9, 5}},
      {"missing the corner", {-5, 8}, {8, 21}, 0, 0, false, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t_vect2 P1 = c.P1, P2 = c.P2;
    // Start from the opposite of the expected flags, so a flag the clipper fails to write is
    // caught.
    bool in1 = !c.inside1, in2 = !c.inside2;
    EXPECT_EQ(clipper_segment_rectangle(P1, P2, min, max, c.margin, in1, in2), c.result);
    EXPECT_EQ(in1, c.inside1);
    EXPECT_EQ(in2, c.inside2);
    if (c.result == 1) {
      EXPECT_TRUE(VectNear(P1, c.Q1, 1e-5));
      EXPECT_TRUE(VectNear(P2, c.Q2, 1e-5));
    }
  }
  // A margin wider than the rectangle, or a negative one, sets a moved end outside again:
  // the segment is given up instead of looping.
  for (float margin : {11.0f, -1.0f}) {
    // The end crossing the top would land at 10 - 11 = -1 with the first margin and at 10 + 1 = 11
    // with the second.
    t_vect2 P1{5, 5}, P2{5, 20};
    bool in1, in2;
    EXPECT_EQ(clipper_segment_rectangle(P1, P2, min, max, margin, in1, in2), 0) << margin;
  }
}

TEST(ScalarFunctions, ReturnZeroOutsideTheirDomain) {
  EXPECT_FLOAT_EQ(cosh_reel(0), 1.0f);
  EXPECT_FLOAT_EQ(cosh_reel(1), float(std::cosh(1.0)));
  EXPECT_EQ(acosh_reel(0.5f), 0.0f);
  EXPECT_EQ(acosh_reel(1), 0.0f);
  EXPECT_EQ(acosh_reel(NAN), 0.0f);
  EXPECT_FLOAT_EQ(acosh_reel(2), float(std::acosh(2.0)));
  // A base of zero or less gives 0 whatever the exponent here, so (-1)^2 is not 1.
  EXPECT_EQ(puissance_reel(-1, 2), 0.0f);
  EXPECT_EQ(puissance_reel(0, 2), 0.0f);
  EXPECT_FLOAT_EQ(puissance_reel(2, 10), 1024.0f);
  EXPECT_FLOAT_EQ(puissance_reel(9, 0.5f), 3.0f);
}
