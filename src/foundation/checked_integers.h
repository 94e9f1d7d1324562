#pragma once
// Reals turned into counts and indices without undefined behaviour. A real read from a
// file may be NaN, infinite or far beyond any count; a plain cast of such a value is
// undefined, so every conversion of a real that sizes work goes through these.

#include <cstdint>
#include <optional>

// How the real is brought to an integer: to the nearest (halves to the even neighbour, the
// default rounding mode) or toward zero.
enum class RealToInt { Nearest, TowardZero };

// The integer of p_value when it is finite and the integer lies in [p_min, p_max];
// nothing for NaN, infinities and values outside.
std::optional<int32_t> CheckedRealToInt(double p_value, int32_t p_min, int32_t p_max,
                                        RealToInt p_mode = RealToInt::Nearest);

// The integer of p_value brought into [p_min, p_max]: values below or above give the
// nearer end (infinities too), NaN gives p_siNaN.
int32_t ClampedRealToInt(double p_value, int32_t p_min, int32_t p_max, int32_t p_siNaN,
                         RealToInt p_mode = RealToInt::Nearest);
