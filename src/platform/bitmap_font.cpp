/*
 * Searches the given faces linearly for the closest height; the result points into the caller's
 * span.
 */
#include "platform/bitmap_font.h"

#include <cstdlib>

const BitmapFontFace* NearestBitmapFontFace(std::span<const BitmapFontFace> p_faces,
                                            int32_t p_height) {
  const BitmapFontFace* best = nullptr;
  for (const BitmapFontFace& face : p_faces) {
    // Widened to 64 bits, as two int32_t heights can differ by more than int32_t holds.
    if (best == nullptr ||
        std::abs(int64_t(face.height) - p_height) < std::abs(int64_t(best->height) - p_height)) {
      best = &face;
    }
  }
  return best;
}
