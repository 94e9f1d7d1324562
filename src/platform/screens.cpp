/*
 * Finds the monitor for a point among those of the installed service. MonitorFromPoint asks
 * screens() for the list at each call and lets NearestMonitorIndex compare squared distances,
 * which are 0 for a point inside.
 */
#include "platform/screens.h"

#include <cstddef>
#include <limits>
#include <utility>

namespace {

// Not owned: the service must outlive its time here. While null, builtIn() answers.
ScreenService* currentScreens = nullptr;

ScreenService& builtIn() {
  static FixedScreens none;
  return none;
}

// Distance along one axis from a coordinate to the half-open range [low, high).
int64_t axisGap(int32_t v, int32_t low, int32_t high) {
  if (v < low) return int64_t(low) - v;
  // The last coordinate inside is high - 1: for [0, 1920), 1920 is at distance 1. Widening first
  // keeps the subtraction from overflowing.
  if (v >= high) return int64_t(v) - (int64_t(high) - 1);
  return 0;
}

}  // namespace

ScreenService& screens() { return currentScreens ? *currentScreens : builtIn(); }

ScreenService* setScreenService(ScreenService* p_service) {
  return std::exchange(currentScreens, p_service);
}

int32_t NearestMonitorIndex(const std::vector<TRect>& p_monitors, TPoint p_point) {
  int32_t best = -1;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < p_monitors.size(); ++i) {
    const TRect& m = p_monitors[i];
    int64_t dx = axisGap(p_point.X, m.Left, m.Right);
    int64_t dy = axisGap(p_point.Y, m.Top, m.Bottom);
    int64_t distance = dx * dx + dy * dy;  // squared: the order is what counts
    if (distance < bestDistance) {
      bestDistance = distance;
      best = int32_t(i);
    }
  }
  return best;
}

bool MonitorFromPoint(TPoint p_point, TRect& p_monitor) {
  std::vector<TRect> all = screens().monitors();
  int32_t index = NearestMonitorIndex(all, p_point);
  if (index < 0) return false;
  p_monitor = all[size_t(index)];
  return true;
}
