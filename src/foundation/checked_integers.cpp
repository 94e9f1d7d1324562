/*
 * Converts doubles to int32_t within given bounds, either refusing what does not fit or clamping
 * it; the cast comes after the range test because an out-of-range one is undefined.
 */
#include "foundation/checked_integers.h"

#include <cmath>

namespace {

double integerPart(double p_value, RealToInt p_mode) {
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  // Truncation turns -2.9 into -2.
  return p_mode == RealToInt::Nearest ? std::nearbyint(p_value) : std::trunc(p_value);
}

}  // namespace

std::optional<int32_t> CheckedRealToInt(double p_value, int32_t p_min, int32_t p_max, RealToInt p_mode) {
  if (!std::isfinite(p_value)) return std::nullopt;
  // Rounded before the test, so 10.4 passes a maximum of 10 in Nearest mode.
  const double r = integerPart(p_value, p_mode);
  // Compared as doubles, which hold every int32_t exactly.
  if (r < double(p_min) || r > double(p_max)) return std::nullopt;
  return int32_t(r);
}

int32_t ClampedRealToInt(double p_value, int32_t p_min, int32_t p_max, int32_t p_siNaN, RealToInt p_mode) {
  if (std::isnan(p_value)) return p_siNaN;
  const double r = integerPart(p_value, p_mode);
  // Infinities end at the bounds here; only NaN needs p_siNaN.
  if (r <= double(p_min)) return p_min;
  if (r >= double(p_max)) return p_max;
  return int32_t(r);
}
