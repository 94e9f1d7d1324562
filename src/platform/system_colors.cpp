/*
 * Turns system colours into RGB through an installed resolver or, without one, a fixed table. A
 * mutex guards the shared resolver, so it can be replaced while other threads resolve colours.
 */
#include "platform/system_colors.h"

#include <array>
#include <mutex>

namespace {

// Red goes in the lowest byte: rgb(0, 120, 215) is 0xD77800.
constexpr TColor rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// A light desktop theme, used when no GUI palette is installed.
constexpr std::array<TColor, 31> kDefaultTable = {
    rgb(200, 200, 200), rgb(0, 0, 0),       rgb(153, 180, 209), rgb(191, 205, 219),
    rgb(240, 240, 240), rgb(255, 255, 255), rgb(100, 100, 100), rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(180, 180, 180), rgb(244, 247, 252),
    rgb(171, 171, 171), rgb(0, 120, 215),   rgb(255, 255, 255), rgb(240, 240, 240),
    rgb(160, 160, 160), rgb(109, 109, 109), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(255, 255, 255), rgb(105, 105, 105), rgb(227, 227, 227), rgb(0, 0, 0),
    rgb(255, 255, 225), rgb(0, 0, 0),       rgb(0, 102, 204),   rgb(185, 209, 234),
    rgb(215, 228, 242), rgb(51, 153, 255),  rgb(240, 240, 240)};

std::mutex gMutex;
TSystemColorResolver gResolver;

}  // namespace

TColor DefaultSystemColor(int index) {
  return index >= 0 && index < int(kDefaultTable.size()) ? kDefaultTable[size_t(index)] : clBlack;
}

void SetSystemColorResolver(TSystemColorResolver resolver) {
  std::lock_guard<std::mutex> lock(gMutex);
  gResolver = std::move(resolver);
}

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color;
  // clHighlight, 0xFF00000D, gives index 13.
  int index = color & 0xFF;
  TSystemColorResolver resolver;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // Copied under the lock but called outside it, so a resolver may call back into these
    // functions without deadlock.
    resolver = gResolver;
  }
  TColor value = resolver ? resolver(index) : DefaultSystemColor(index);
  // Clears the top byte, so a resolved colour is never negative.
  return value & 0xFFFFFF;
}
