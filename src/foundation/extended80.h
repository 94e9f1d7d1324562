#pragma once
// The 10-byte x87 extended real of the streams, encoded and decoded bit by bit (no use
// of the host's long double). Layout, little-endian: 8 bytes of significand with an
// explicit integer bit, then 2 bytes holding the sign (top bit) and a 15-bit exponent
// biased by 16383.

#include <array>
#include <cstdint>

constexpr int kExtendedSize = 10;
using t_extendedBytes = std::array<uint8_t, kExtendedSize>;

// Exact widenings; NaN payloads and signalling bits are kept.
void EncodeExtended(float value, uint8_t* out);
void EncodeExtended(double value, uint8_t* out);

// Narrowings in one rounding to nearest, ties to even: a value beyond the target's
// range is an infinity, one below it a denormal or zero. An encoding the x87 rejects
// (integer bit clear under a non-zero exponent, or with the all-ones exponent) is NaN.
float DecodeExtendedToFloat(const uint8_t* in);
double DecodeExtendedToDouble(const uint8_t* in);

inline t_extendedBytes ExtendedBytes(double value) {
  t_extendedBytes out;
  EncodeExtended(value, out.data());
  return out;
}
