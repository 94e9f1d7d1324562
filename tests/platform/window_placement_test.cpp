/*
 * Checks KeepInWorkArea on a work area that does not start at the origin, so a forgotten offset
 * would show.
 */
#include <gtest/gtest.h>

#include "platform/window_placement.h"

TEST(KeepInWorkArea, MovesTheFormBackOnItsMonitor) {
  struct Case {
    const char* label;
    TRect form;
    TRect expected;
  };
  const TRect area = Rect(100, 50, 1100, 850);  // 1000 x 800
  // A form may overhang by 4 px: the left and top limits are 100 - 4 = 96 and 50 - 4 = 46, a 400
  // wide form stops at 1100 + 4 - 400 = 704 and a 300 high one at 850 + 4 - 300 = 554.
  const Case cases[] = {
      {"fits: not moved", Bounds(200, 100, 400, 300), Bounds(200, 100, 400, 300)},
      {"within the overhang: not moved", Bounds(96, 46, 400, 300), Bounds(96, 46, 400, 300)},
      {"20 px wider than the area", Bounds(100, 100, 1020, 300), Bounds(96, 100, 1020, 300)},
      {"taller than the area: top-aligned", Bounds(200, 300, 400, 900), Bounds(200, 46, 400, 900)},
      {"past the right edge", Bounds(900, 100, 400, 300), Bounds(704, 100, 400, 300)},
      {"past the bottom edge", Bounds(200, 700, 400, 300), Bounds(200, 554, 400, 300)},
      {"left of the area", Bounds(-500, 100, 400, 300), Bounds(96, 100, 400, 300)},
      {"above the area", Bounds(200, -300, 400, 300), Bounds(200, 46, 400, 300)},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepInWorkArea(c.form, area), c.expected) << c.label;
}
