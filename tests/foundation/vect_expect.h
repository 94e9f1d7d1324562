/*
 * Compares two float arrays of equal length and stops at the first component out of tolerance,
 * with a message that prints both arrays whole.
 */
#pragma once
// Vector comparisons for the maths tests, with the tolerance stated at each call.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

template <std::size_t N>
::testing::AssertionResult VectNear(const std::array<float, N>& actual,
                                    const std::array<float, N>& expected, double tol) {
  for (std::size_t i = 0; i < N; ++i) {
    // The negated form also fails on NaN, including the difference of two equal infinities.
    if (!(std::abs(double(actual[i]) - double(expected[i])) <= tol)) {
      auto failure = ::testing::AssertionFailure() << "component " << i << ": got (";
      for (std::size_t j = 0; j < N; ++j) failure << (j ? ", " : "") << actual[j];
      failure << "), expected (";
      for (std::size_t j = 0; j < N; ++j) failure << (j ? ", " : "") << expected[j];
      return failure << ") within " << tol;
    }
  }
  return ::testing::AssertionSuccess();
}
