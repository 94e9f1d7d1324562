/*
 * Converts between text and signed 64-bit integers, with a parser that reports failure by
 * returning false and then leaves the caller's value untouched.
 */
#pragma once
// Integer texts of the settings store, independent of the process locale.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// Leading blanks, an optional sign, then decimal digits and nothing else.
inline bool TryTextToInt64(std::string_view text, int64_t& value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  text.remove_prefix(i);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // Rejects a magnitude beyond 64 bits and trailing characters, even a blank: "12 " fails.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (negative) {
    // The negative side reaches one further: -9223372036854775808 is accepted, while the same
    // digits without the sign are refused.
    if (magnitude > uint64_t(INT64_MAX) + 1) return false;
    value = int64_t(0 - magnitude);
  } else {
    if (magnitude > uint64_t(INT64_MAX)) return false;
    value = int64_t(magnitude);
  }
  return true;
}

inline std::string IntToText(int64_t value) {
  // The longest result has 20 characters, a sign and 19 digits.
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;
  return std::string(buffer, end);
}
