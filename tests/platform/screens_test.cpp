/*
 * Checks how a point is matched to a monitor, first by index in a given list, then through the
 * installed ScreenService. That service is shared, so the test puts the previous one back.
 */
#include <gtest/gtest.h>

#include "platform/screens.h"

TEST(NearestMonitorIndex, TakesTheContainingMonitorElseTheNearest) {
  // Two monitors side by side, the second lower down.
  const std::vector<TRect> monitors = {Bounds(0, 0, 1920, 1080), Bounds(1920, 200, 1280, 1024)};
  struct Case {
    const char* label;
    TPoint point;
    int32_t expected;
  };
  // The point (3000, 0) is 200 above the second monitor but 1080 to the right of the first, so the
  // second is nearer.
  const Case cases[] = {
      {"inside the first", {100, 100}, 0},
      {"inside the second", {2000, 300}, 1},
      {"right edge is exclusive", {1920, 500}, 1},
      {"left of everything", {-5000, 500}, 0},
      {"far right", {9000, 500}, 1},
      {"above the second, nearer to it", {3000, 0}, 1},
      {"below both, nearer the first", {100, 5000}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestMonitorIndex(monitors, c.point), c.expected) << c.label;
  EXPECT_EQ(NearestMonitorIndex({}, TPoint{0, 0}), -1);
}

TEST(MonitorFromPoint, AsksTheInstalledServiceAndFailsWithoutMonitors) {
  TRect monitor;
  EXPECT_FALSE(MonitorFromPoint(TPoint{0, 0}, monitor));

  FixedScreens fake({Bounds(0, 0, 1920, 1080)});
  ScreenService* previous = setScreenService(&fake);
  // The point lies outside the one monitor, which is still returned as the nearest.
  ASSERT_TRUE(MonitorFromPoint(TPoint{5000, -300}, monitor));
  EXPECT_EQ(monitor, Bounds(0, 0, 1920, 1080));
  setScreenService(previous);
}
