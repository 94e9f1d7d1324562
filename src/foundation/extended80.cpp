/*
 * Widens floats and doubles to 10-byte reals and narrows them back by integer operations on the
 * bits. The public functions reinterpret the value as bits and call one template pair, encode and
 * decode, whose shifts and limits come from Format; load and store handle the byte order. Widening
 * needs no rounding, while decode rounds once, in roundShift, straight to the target's precision.
 */
#include "foundation/extended80.h"

#include <bit>
#include <cstring>

namespace {

constexpr int kExtendedBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

struct Fields {
  uint64_t significand;
  uint16_t signExponent;
};

constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

Fields load(const uint8_t* in) {
  Fields f{0, 0};
  if constexpr (kLittleEndianHost) {
    std::memcpy(&f.significand, in, 8);
  } else {
    for (int i = 7; i >= 0; --i) f.significand = (f.significand << 8) | in[i];
  }
  f.signExponent = uint16_t(in[8] | (in[9] << 8));
  return f;
}

void store(uint64_t significand, uint16_t signExponent, uint8_t* out) {
  if constexpr (kLittleEndianHost) {
    std::memcpy(out, &significand, 8);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(significand >> (8 * i));
  }
  out[8] = uint8_t(signExponent);
  out[9] = uint8_t(signExponent >> 8);
}

// m / 2^shift rounded to nearest, ties to even.
uint64_t roundShift(uint64_t m, int shift) {
  if (shift <= 0) return m;
  if (shift > 64) return 0;
  // Here the half is 2^63, the integer bit: an exact tie goes to the even 0, and a larger m goes
  // to 1. It stands apart because shifting a 64-bit value by 64 is undefined.
  if (shift == 64) return m > kIntegerBit ? 1 : 0;
  uint64_t q = m >> shift;
  uint64_t rest = m & ((uint64_t(1) << shift) - 1);
  uint64_t half = uint64_t(1) << (shift - 1);
  // Branch-free: on real data the rounding direction is a coin toss.
  q += uint64_t(rest > half) | (uint64_t(rest == half) & q & 1);
  return q;
}

// An IEEE binary format of `Precision` significand bits (hidden bit included).
template <typename Bits, int Precision>
struct Format {
  static constexpr int kTotalBits = int(sizeof(Bits)) * 8;
  static constexpr int kFractionBits = Precision - 1;
  static constexpr int kExponentBits = kTotalBits - 1 - kFractionBits;
  static constexpr int kMaxExponent = (1 << kExponentBits) - 1;
  static constexpr int kBias = (1 << (kExponentBits - 1)) - 1;
  static constexpr Bits kInfinity = Bits(kMaxExponent) << kFractionBits;
  static constexpr Bits kQuietBit = Bits(1) << (kFractionBits - 1);
  static constexpr Bits kFractionMask = (Bits(1) << kFractionBits) - 1;
};

template <typename Bits, int Precision>
void encode(Bits bits, uint8_t* out) {
  using F = Format<Bits, Precision>;
  constexpr int kAlign = 63 - F::kFractionBits;  // fraction bits move under the integer bit
  uint16_t sign = uint16_t((bits >> (F::kTotalBits - 1)) << 15);
  int exponent = int((bits >> F::kFractionBits) & Bits(F::kMaxExponent));
  uint64_t fraction = uint64_t(bits & F::kFractionMask);
  if (exponent == F::kMaxExponent) {
    store(kIntegerBit | (fraction << kAlign), uint16_t(sign | 0x7FFF), out);
  } else if (exponent != 0) {
    store(kIntegerBit | (fraction << kAlign), uint16_t(sign | (exponent - F::kBias + kExtendedBias)), out);
  } else if (fraction == 0) {
    store(0, sign, out);
  } else {
    // A denormal of the narrow format is a normal extended.
    int msb = 63 - std::countl_zero(fraction);
    // The smallest float denormal has fraction 1, so msb is 0 and unbiased is 0 - 126 - 23 = -149,
    // stored as 16234.
    int unbiased = msb - (F::kBias - 1) - F::kFractionBits;
    store(fraction << (63 - msb), uint16_t(sign | (unbiased + kExtendedBias)), out);
  }
}

template <typename Bits, int Precision>
Bits decode(const uint8_t* in) {
  using F = Format<Bits, Precision>;
  Fields f = load(in);
  Bits sign = Bits(f.signExponent >> 15) << (F::kTotalBits - 1);
  int exponent = f.signExponent & 0x7FFF;
  uint64_t m = f.significand;
  bool integerBit = (m & kIntegerBit) != 0;

  if (exponent == 0x7FFF) {
    if (integerBit && (m & ~kIntegerBit) == 0) return sign | F::kInfinity;
    Bits fraction = Bits((m & ~kIntegerBit) >> (63 - F::kFractionBits));
    // Narrowing may drop the payload bits that were set; with an empty fraction the result would
    // read as infinity, so the quiet bit is set.
    if (!integerBit || fraction == 0) fraction |= F::kQuietBit;
    return sign | F::kInfinity | fraction;
  }
  if (exponent != 0 && !integerBit) return sign | F::kInfinity | F::kQuietBit;
  if (m == 0) return sign;

  // value = m x 2^(max(exponent, 1) - bias - 63); normalise m so that bit 63 leads.
  int leading = std::countl_zero(m);
  m <<= leading;
  // Exponent 0 has the scale of exponent 1, and the leading zeros shifted out of m lower the
  // exponent by as many steps.
  int biased = (exponent == 0 ? 1 : exponent) - kExtendedBias - leading + F::kBias;
  if (biased >= F::kMaxExponent) return sign | F::kInfinity;
  int shift = 64 - Precision;
  if (biased < 1) {
    shift += 1 - biased;  // denormal: fewer significand bits survive
    biased = 1;
  }
  // A carry out of the rounded significand moves into the exponent field on its own.
  Bits result = (Bits(biased - 1) << F::kFractionBits) + Bits(roundShift(m, shift));
  if (result > F::kInfinity) result = F::kInfinity;
  return sign | result;
}

}  // namespace

void EncodeExtended(float value, uint8_t* out) {
  encode<uint32_t, 24>(std::bit_cast<uint32_t>(value), out);
}

void EncodeExtended(double value, uint8_t* out) {
  encode<uint64_t, 53>(std::bit_cast<uint64_t>(value), out);
}

float DecodeExtendedToFloat(const uint8_t* in) {
  return std::bit_cast<float>(decode<uint32_t, 24>(in));
}

double DecodeExtendedToDouble(const uint8_t* in) {
  return std::bit_cast<double>(decode<uint64_t, 53>(in));
}
