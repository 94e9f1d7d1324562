#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "foundation/extended80.h"

namespace {

t_extendedBytes bytesOf(uint64_t significand, uint16_t signExponent) {
  t_extendedBytes b{};
  for (int i = 0; i < 8; ++i) b[size_t(i)] = uint8_t(significand >> (8 * i));
  b[8] = uint8_t(signExponent);
  b[9] = uint8_t(signExponent >> 8);
  return b;
}

float floatOf(uint32_t bits) { return std::bit_cast<float>(bits); }
double doubleOf(uint64_t bits) { return std::bit_cast<double>(bits); }

}  // namespace

TEST(Extended80, KnownEncodings) {
  struct Case {
    double value;
    t_extendedBytes bytes;
  } cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-2.5, {0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {std::numeric_limits<double>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtendedBytes(c.value), c.bytes) << c.value;
    t_extendedBytes fromFloat{};
    EncodeExtended(float(c.value), fromFloat.data());
    EXPECT_EQ(fromFloat, c.bytes) << c.value;
  }
}

TEST(Extended80, EveryFloatWidensExactlyAndReadsBackBitForBit) {
  const float cases[] = {
      0.0f, -0.0f, 1.0f, -2.5f, 0.1f,
      std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
      floatOf(0x007FFFFF),  // largest denormal
      FLT_MIN, FLT_MAX, -FLT_MAX,
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      floatOf(0xFFC12345),  // negative NaN with a payload
      floatOf(0x7F800001),  // signalling NaN
  };
  for (float f : cases) {
    t_extendedBytes b{};
    EncodeExtended(f, b.data());
    EXPECT_EQ(std::bit_cast<uint32_t>(DecodeExtendedToFloat(b.data())), std::bit_cast<uint32_t>(f))
        << std::hex << std::bit_cast<uint32_t>(f);
    if (!std::isnan(f)) {
      EXPECT_EQ(b, ExtendedBytes(double(f)));  // the same real through either widening
      EXPECT_EQ(DecodeExtendedToDouble(b.data()), double(f));
    }
  }
}

TEST(Extended80, EveryDoubleWidensExactlyAndReadsBackBitForBit) {
  const double cases[] = {
      0.0, -0.0, 1.0, -2.5, 0.1, M_PI, 1e300, -1e-300,
      std::numeric_limits<double>::denorm_min(), doubleOf(0x000FFFFFFFFFFFFF),
      DBL_MIN, DBL_MAX, double(std::numeric_limits<float>::denorm_min()), double(FLT_MAX),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(), doubleOf(0xFFF8000000000ABCull),
      doubleOf(0x7FF0000000000001ull),  // signalling NaN with the lowest payload bit
  };
  for (double d : cases) {
    t_extendedBytes b = ExtendedBytes(d);
    EXPECT_EQ(std::bit_cast<uint64_t>(DecodeExtendedToDouble(b.data())), std::bit_cast<uint64_t>(d))
        << std::hex << std::bit_cast<uint64_t>(d);
  }
}

TEST(Extended80, NarrowsToFloatInOneRounding) {
  // 1 + 2^-24 + 2^-54: just above the midpoint between 1 and the next float.
  t_extendedBytes b = {0x00, 0x02, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0xFF, 0x3F};
  EXPECT_EQ(DecodeExtendedToFloat(b.data()), 1.0f + 0x1p-23f);
  EXPECT_EQ(DecodeExtendedToDouble(b.data()), 1.0 + 0x1p-24);  // and via double it would be 1.0
  EXPECT_EQ(float(DecodeExtendedToDouble(b.data())), 1.0f);
}

TEST(Extended80, RangeEdgesOfTheNarrowFormats) {
  constexpr uint16_t kOne = 0x3FFF;
  // Exactly halfway between FLT_MAX and 2^128 rounds to even, which overflows.
  EXPECT_EQ(DecodeExtendedToFloat(bytesOf(0xFFFFFF8000000000ull, kOne + 127).data()),
            std::numeric_limits<float>::infinity());
  EXPECT_EQ(DecodeExtendedToFloat(bytesOf(0xFFFFFF7FFFFFFFFFull, kOne + 127).data()), FLT_MAX);
  EXPECT_EQ(DecodeExtendedToFloat(bytesOf(1ull << 63, (kOne + 128) | 0x8000).data()),
            -std::numeric_limits<float>::infinity());
  EXPECT_EQ(DecodeExtendedToDouble(bytesOf(1ull << 63, kOne + 128).data()), 0x1p128);
  EXPECT_EQ(DecodeExtendedToDouble(bytesOf(1ull << 63, kOne + 1024).data()),
            std::numeric_limits<double>::infinity());
  // Below the smallest denormal: half of it is a tie to zero, 3/4 of it rounds up.
  EXPECT_EQ(std::bit_cast<uint32_t>(DecodeExtendedToFloat(bytesOf(1ull << 63, kOne - 150).data())), 0u);
  EXPECT_EQ(DecodeExtendedToFloat(bytesOf(3ull << 62, kOne - 150).data()),
            std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(std::bit_cast<uint32_t>(DecodeExtendedToFloat(bytesOf(1ull << 63, 0x8001).data())),
            0x80000000u);  // -2^-16382: a signed zero
  // Rounding a denormal up into the smallest normal.
  EXPECT_EQ(DecodeExtendedToFloat(bytesOf(0xFFFFFFFF00000000ull, kOne - 127).data()), FLT_MIN);
}

TEST(Extended80, InvalidEncodingsReadAsNaN) {
  constexpr uint16_t kOne = 0x3FFF;
  const t_extendedBytes invalid[] = {
      bytesOf(0x4000000000000000ull, kOne),   // unnormal: integer bit clear, exponent non-zero
      bytesOf(0, kOne),                       // unnormal zero
      bytesOf(0, 0x7FFF),                     // pseudo-infinity
      bytesOf(0x4000000000000000ull, 0x7FFF), // pseudo-NaN
      bytesOf(0xC000000000000000ull, 0xFFFF), // the x87's default NaN
  };
  for (const t_extendedBytes& b : invalid) {
    EXPECT_TRUE(std::isnan(DecodeExtendedToFloat(b.data())));
    EXPECT_TRUE(std::isnan(DecodeExtendedToDouble(b.data())));
  }
  // A NaN whose payload lies only below what a float keeps stays a NaN.
  EXPECT_TRUE(std::isnan(DecodeExtendedToFloat(bytesOf(0x8000000000000001ull, 0x7FFF).data())));
  // A pseudo-denormal (integer bit set under a zero exponent) is read by its value.
  EXPECT_EQ(DecodeExtendedToDouble(bytesOf(1ull << 63, 0).data()), 0.0);
}

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// On x87 hardware the host's long double is the same format: its conversions are the oracle.
TEST(Extended80, AgreesWithTheX87OnRandomEncodings) {
  std::mt19937_64 random(12345);
  for (int i = 0; i < 200000; ++i) {
    uint64_t significand = random();
    uint16_t signExponent = uint16_t(random());
    if (i % 4 == 0) signExponent = uint16_t((signExponent & 0x8000) | (0x3FFF + int(random() % 2200) - 1100));
    if (i % 8 == 1) signExponent = uint16_t((signExponent & 0x8000) | (0x3FFF - 126 - int(random() % 60)));
    if ((signExponent & 0x7FFF) != 0) significand |= 1ull << 63;  // valid encodings only
    t_extendedBytes b = bytesOf(significand, signExponent);
    long double host;
    std::memcpy(&host, b.data(), 10);
    float f = DecodeExtendedToFloat(b.data());
    double d = DecodeExtendedToDouble(b.data());
    if (std::isnan(host)) {
      EXPECT_TRUE(std::isnan(f) && std::isnan(d));
      continue;
    }
    ASSERT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(float(host))) << std::hex << significand << " " << signExponent;
    ASSERT_EQ(std::bit_cast<uint64_t>(d), std::bit_cast<uint64_t>(double(host))) << std::hex << significand << " " << signExponent;
  }
}
#endif
