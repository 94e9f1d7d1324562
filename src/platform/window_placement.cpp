/*
 * Clamps a window's position to a work area without changing its size.
 */
#include "platform/window_placement.h"

TRect KeepInWorkArea(const TRect& form, const TRect& area) {
  const int32_t width = form.Width();
  const int32_t height = form.Height();
  int32_t top = form.Top;
  int32_t left = form.Left;
  if (top + height > area.Bottom + kWindowOverhang) top = area.Bottom - height + kWindowOverhang;
  // Tested after the bottom, so the top wins: in an area from 0 to 1000, height 1200 at 50 moves
  // to -196, then to -4.
  if (top < area.Top - kWindowOverhang) top = area.Top - kWindowOverhang;
  if (left + width > area.Right + kWindowOverhang) left = area.Right - width + kWindowOverhang;
  if (left < area.Left - kWindowOverhang) left = area.Left - kWindowOverhang;
  return Bounds(left, top, width, height);
}
