// Reals to counts: NaN, infinities and values beyond the range never reach a cast.

#include "foundation/checked_integers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace checked_integers_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

struct CasConversion {
  double value;
  int32_t min, max;
  RealToInt mode;
  std::optional<int32_t> checked;
  int32_t clamped;  // with -7 for NaN
};

const CasConversion kCas[] = {
    // Halves go to the even neighbour; truncation goes toward zero.
    {2.5, 0, 100, RealToInt::Nearest, 2, 2},
    {3.5, 0, 100, RealToInt::Nearest, 4, 4},
    {-2.5, -100, 100, RealToInt::Nearest, -2, -2},
    {2.9, 0, 100, RealToInt::TowardZero, 2, 2},
    {-2.9, -100, 100, RealToInt::TowardZero, -2, -2},
    // The ends of the range are inside it.
    {100.4, 0, 100, RealToInt::Nearest, 100, 100},
    {-0.4, 0, 100, RealToInt::Nearest, 0, 0},
    {100.6, 0, 100, RealToInt::Nearest, std::nullopt, 100},
    {-0.6, 0, 100, RealToInt::Nearest, std::nullopt, 0},
    {100.9, 0, 100, RealToInt::TowardZero, 100, 100},
    // What a damaged file holds.
    {kNaN, 0, 100, RealToInt::Nearest, std::nullopt, -7},
    {kInf, 0, 100, RealToInt::Nearest, std::nullopt, 100},
    {-kInf, 0, 100, RealToInt::Nearest, std::nullopt, 0},
    {1e30, 0, 100, RealToInt::Nearest, std::nullopt, 100},
    {-1e30, 0, 100, RealToInt::TowardZero, std::nullopt, 0},
    // The whole 32-bit range, and just beyond it.
    {2147483647.0, kMin32, kMax32, RealToInt::Nearest, kMax32, kMax32},
    {2147483647.6, kMin32, kMax32, RealToInt::Nearest, std::nullopt, kMax32},
    {2147483647.6, kMin32, kMax32, RealToInt::TowardZero, kMax32, kMax32},
    {-2147483648.0, kMin32, kMax32, RealToInt::Nearest, kMin32, kMin32},
    {-2147483649.0, kMin32, kMax32, RealToInt::Nearest, std::nullopt, kMin32},
    {4294967296.0, kMin32, kMax32, RealToInt::Nearest, std::nullopt, kMax32},
};

TEST(CheckedIntegers, ConvertsOnlyFiniteValuesInRangeAndClampsTheOthers) {
  for (const CasConversion& c : kCas) {
    SCOPED_TRACE(testing::Message() << c.value << " in [" << c.min << ", " << c.max << "]"
                                    << (c.mode == RealToInt::Nearest ? " nearest" : " toward zero"));
    EXPECT_EQ(CheckedRealToInt(c.value, c.min, c.max, c.mode), c.checked);
    EXPECT_EQ(ClampedRealToInt(c.value, c.min, c.max, -7, c.mode), c.clamped);
  }
}

}  // namespace checked_integers_test
