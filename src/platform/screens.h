#pragma once
// The monitors of the desktop, as rectangles in desktop pixels. Which service answers
// (Qt's screens in the windowed program, a fixed list headless and in tests) is chosen
// once at start-up.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/rect.h"

class ScreenService {
public:
  virtual ~ScreenService() = default;
  // The monitors, primary first.
  virtual std::vector<TRect> monitors() const = 0;
};

// A fixed list of monitors.
class FixedScreens : public ScreenService {
public:
  explicit FixedScreens(std::vector<TRect> p_monitors = {}) : monitors_(std::move(p_monitors)) {}
  std::vector<TRect> monitors() const override { return monitors_; }

private:
  std::vector<TRect> monitors_;
};

// The service in use (no monitors until start-up installs one).
ScreenService& screens();
// Installs a service, returns the previous one; nullptr restores the built-in empty list.
ScreenService* setScreenService(ScreenService* p_service);

// The index of the monitor that contains the point, else of the one nearest to it (the
// first of equals); -1 for an empty list.
int32_t NearestMonitorIndex(const std::vector<TRect>& p_monitors, TPoint p_point);

// The monitor nearest to the point among those of the current service; false when the
// service knows no monitor.
bool MonitorFromPoint(TPoint p_point, TRect& p_monitor);
