/*
 * Turns numbers into text and text into numbers without consulting the locale. On the way out, a
 * finite non-zero real is cut into 18 decimal digits and a power of ten, those digits are rounded
 * as text, and each formatter lays them out in its own notation. On the way in, one scanner
 * rebuilds the number with "." as decimal point, and its callers decide which blanks and leftovers
 * they accept. The process-wide decimal separator is shared state, read at each call by the
 * functions that follow it; the others always use ".".
 */
#include "foundation/number_format.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/file_numbers.h"
#include "platform/exceptions.h"
#include "platform/text_encoding.h"

namespace {

std::atomic<char> gDecimalSeparator{'.'};
std::atomic<char> gThousandSeparator{'\0'};

// Significant digits kept before rounding to the asked decimals: the precision of the
// 10-byte real the original formatter worked in. Enough to tell every double from a tie.
constexpr int kSignificantDigits = 18;

// The decimal digits of a finite non-zero magnitude: value = 0.d0 d1 d2 ... x 10^(exp10 + 1).
struct Digits {
  // Empty stands for zero or for a value rounded away entirely; digitAt then supplies the zeros.
  std::string digits;
  // Power of ten of the first digit: 123.45 has digits "12345..." and exp10 2, 0.05 has "5..." and
  // exp10 -2.
  int exp10 = 0;
};

Digits decimalDigits(double magnitude) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                              std::chars_format::scientific, kSignificantDigits - 1);
  std::string_view text(buffer, size_t(result.ptr - buffer));
  Digits out;
  size_t e = text.find('e');
  out.digits += text[0];
  // The text has the form "d.ddde+XX", so index 1 is the point and the remaining digits run from 2
  // up to the "e".
  out.digits.append(text.substr(2, e - 2));
  // from_chars refuses a leading "+", so it is stepped over; a "-" is left for it to read.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  out.exp10);
  return out;
}

// Keeps the first `keep` digits, rounding half up on the next; may add a leading "1".
void roundDigits(Digits& d, int keep) {
  if (keep >= int(d.digits.size())) return;
  // The first digit lies at least two places right of the last one kept, so the value is under a
  // tenth of a unit and cannot round up: 0.004 to 1 decimal gives keep -1. With keep 0 the first
  // digit still decides, and 0.06 becomes 0.1.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  bool up = d.digits[size_t(keep)] >= '5';
  d.digits.resize(size_t(keep));
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
  // Every kept digit was a 9, or none was kept. 9.99 to 1 decimal keeps "99", turns it into "00",
  // then "100" with exp10 1, which prints as 10.0. The string is now one digit longer than keep.
  if (i < 0) {
    d.digits.insert(d.digits.begin(), '1');
    ++d.exp10;
  } else {
    ++d.digits[size_t(i)];
  }
}

// Positions outside the stored digits count as zero: negative ones are the zeros after the point
// in 0.05, those past the end are trailing zeros.
char digitAt(const Digits& d, int index) {
  return index >= 0 && index < int(d.digits.size()) ? d.digits[size_t(index)] : '0';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

enum class RealScan { Ok, Bad, Overflow };

// Reads a real from text[i]: an optional sign, digits with at most one separator, an
// optional exponent. `stop` is where reading ended (where it went wrong for Bad).
// A value too small for a double reads as 0; one too large is Overflow.
RealScan scanReal(std::string_view text, size_t i, char separator, double& value, size_t& stop) {
  const size_t end = text.size();
  // The number rewritten for from_chars, which knows only "." as decimal point and takes no
  // leading "+".
  std::string normal;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  // firstNonZero is an index among the digits, separator not counted; it serves only to tell
  // underflow from overflow.
  int digits = 0, digitsBeforeSeparator = 0, firstNonZero = -1;
  bool seenSeparator = false;
  for (; i < end; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      if (c != '0' && firstNonZero < 0) firstNonZero = digits;
      normal += c;
      ++digits;
      if (!seenSeparator) ++digitsBeforeSeparator;
    } else if (c == separator && !seenSeparator) {
      normal += '.';
      seenSeparator = true;
    } else {
      break;
    }
  }
  stop = i;
  // A lone sign or separator is refused, while "5." and ".5" both pass.
  if (digits == 0) return RealScan::Bad;
  long exponent = 0;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    normal += 'e';
    ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negative = text[i] == '-';
      normal += text[i++];
    }
    int exponentDigits = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i, ++exponentDigits) {
      normal += text[i];
      // Growth stops at six digits so that a long exponent cannot overflow; the rebuilt text still
      // receives all its digits.
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    stop = i;
    // "1E" and "1E+" are refused, with stop just after the last character read.
    if (exponentDigits == 0) return RealScan::Bad;
    if (negative) exponent = -exponent;
  }
  double parsed = 0;
  auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
  // from_chars reports both directions with the same code. "12e400" gives 2 - 1 - 0 + 400 = 401,
  // an overflow; "0.001e-400" gives 1 - 1 - 3 - 400 = -403, read as zero with its sign kept.
  if (result.ec == std::errc::result_out_of_range) {
    // The power of ten of the leading digit tells an underflow from an overflow.
    long leading = long(digitsBeforeSeparator) - 1 - firstNonZero + exponent;
    if (leading >= 0) return RealScan::Overflow;
    parsed = normal[0] == '-' ? -0.0 : 0.0;
  } else if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) {
    return RealScan::Bad;
  }
  value = parsed;
  return RealScan::Ok;
}

}  // namespace

void SetDecimalSeparator(char c) { gDecimalSeparator = c; }
char GetDecimalSeparator() { return gDecimalSeparator; }
void SetThousandSeparator(char c) { gThousandSeparator = c; }
char GetThousandSeparator() { return gThousandSeparator; }

std::string PadLeft(std::string_view text, int width) {
  // Counting bytes instead would pad accented text too little. A text already wider than the width
  // is returned whole.
  size_t length = Utf8Length(text);
  std::string out;
  if (width > 0 && size_t(width) > length) out.assign(size_t(width) - length, ' ');
  out.append(text);
  return out;
}

namespace {

std::string formatFixedWith(double value, int decimals, int width, char separator) {
  if (std::isnan(value)) return PadLeft("NAN", width);
  if (std::isinf(value)) return PadLeft(value > 0 ? "INF" : "-INF", width);
  if (decimals < 0) decimals = 0;
  Digits d;
  if (value != 0) {
    d = decimalDigits(std::fabs(value));
    // Keeps the integer digits plus the decimals: 1234.5 with 2 decimals has exp10 3, so 6 digits
    // are kept and "1234.50" comes out.
    roundDigits(d, d.exp10 + 1 + decimals);
  }
  if (d.digits.empty()) d.exp10 = 0;

  std::string body;
  if (d.exp10 >= 0) {
    for (int i = 0; i <= d.exp10; ++i) body += digitAt(d, i);
  } else {
    body += '0';
  }
  if (decimals > 0) {
    body += separator;
    // Decimal j sits at index exp10 + j. For 0.05 with 2 decimals these are -1 and 0, giving "0"
    // then "5".
    for (int j = 1; j <= decimals; ++j) body += digitAt(d, d.exp10 + j);
  }
  // The sign is settled after rounding, so -0.004 with 2 decimals gives "0.00".
  bool anyDigit = d.digits.find_first_not_of('0') != std::string::npos;
  if (value < 0 && anyDigit) body.insert(body.begin(), '-');
  return PadLeft(body, width);
}

}  // namespace

std::string FormatFixed(double value, int decimals, int width) {
  return formatFixedWith(value, decimals, width, GetDecimalSeparator());
}

std::string FormatFixedFile(double value, int decimals, int width) {
  return formatFixedWith(value, decimals, width, '.');
}

std::string FormatInt(int64_t value, int width, int minDigits) {
  // Negated as unsigned, because the lowest int64_t has no positive counterpart.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  std::string digits(buffer, result.ptr);
  if (minDigits > int(digits.size())) digits.insert(0, size_t(minDigits) - digits.size(), '0');
  // Added after the zero padding, so the sign does not count towards minDigits: -5 with 3 gives
  // "-005".
  if (value < 0) digits.insert(digits.begin(), '-');
  return PadLeft(digits, width);
}

std::string FormatExtendedDefault(double value) {
  constexpr int kWidth = 23;
  constexpr int kMantissaDigits = 15;
  if (std::isnan(value)) return PadLeft("Nan", kWidth);
  if (std::isinf(value)) return PadLeft(value > 0 ? "+Inf" : "-Inf", kWidth);
  Digits d;
  if (value != 0) {
    d = decimalDigits(std::fabs(value));
    roundDigits(d, kMantissaDigits);
  }
  std::string out;
  out += value < 0 ? '-' : ' ';
  out += digitAt(d, 0);
  out += '.';
  // A carry in roundDigits leaves 16 digits; the loop stops at 15 and the one left out is a zero.
  for (int i = 1; i < kMantissaDigits; ++i) out += digitAt(d, i);
  out += 'E';
  out += d.exp10 < 0 ? '-' : '+';
  out += FormatInt(std::abs(d.exp10), 0, 4);
  return out;
}

bool TryStrToInt64(std::string_view text, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  uint64_t magnitude = 0;
  // 2^63, the magnitude of the lowest int64_t and one more than the highest.
  constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    // Tested before multiplying, so magnitude never passes the limit. After 922337203685477580 an
    // "8" is still accepted and a "9" is refused.
    if (magnitude > (kLimit - uint64_t(c - '0')) / 10) return false;
    magnitude = magnitude * 10 + uint64_t(c - '0');
  }
  // Exactly 2^63 is valid only with a minus sign.
  if (!negative && magnitude == kLimit) return false;
  value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  int64_t wide = 0;
  // Parsed in 64 bits first, so a value outside 32 bits is refused rather than truncated.
  if (!TryStrToInt64(text, wide) || wide < std::numeric_limits<int32_t>::min() ||
      wide > std::numeric_limits<int32_t>::max())
    return false;
  value = int32_t(wide);
  return true;
}

int64_t StrToInt64(std::string_view text) {
  int64_t value = 0;
  if (!TryStrToInt64(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

bool TryStrToFloat(std::string_view text, double& value, char decimalSeparator) {
  size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  std::string_view body = text.substr(begin, end - begin);
  double parsed = 0;
  size_t stop = 0;
  // The whole trimmed text must be consumed. Empty text and overflow fail too, and the caller's
  // value is then left untouched.
  if (scanReal(body, 0, decimalSeparator, parsed, stop) != RealScan::Ok || stop != body.size())
    return false;
  value = parsed;
  return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
  return TryStrToFloat(text, value, GetDecimalSeparator());
}

int32_t ValReal(std::string_view text, double& value) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  double parsed = 0;
  size_t stop = 0;
  // Scans the original text rather than a trimmed copy, so positions count the leading blanks: "
  // 1x" returns 4. Trailing blanks do not fit either, and "12 " returns 3.
  switch (scanReal(text, i, '.', parsed, stop)) {
    case RealScan::Bad: return int32_t(stop + 1);
    case RealScan::Overflow: return int32_t(text.size() + 1);
    case RealScan::Ok: break;
  }
  if (stop != text.size()) return int32_t(stop + 1);
  value = parsed;
  return 0;
}

int32_t DecimalsForMagnitude(double magnitude, int32_t decimals, bool longLadder) {
  // Stays as asked when no threshold is reached. The comparisons take no absolute value, so a
  // negative magnitude lowers nothing.
  int32_t cap = decimals;
  if (longLadder) {
    // 9 decimals from 1, one fewer per decade, none from 1e9.
    double threshold = 1;
    for (int32_t rung = 9; rung >= 0 && magnitude >= threshold; --rung, threshold *= 10)
      cap = rung;
  } else {
    // The tests must run in ascending order, as each one passed overrides the one before: 5000
    // sets 3, then 2, then 1.
    if (magnitude > 10) cap = 3;
    if (magnitude > 100) cap = 2;
    if (magnitude > 1000) cap = 1;
    if (magnitude > 10000) cap = 0;
  }
  return std::min(decimals, cap);
}

std::string FormatScientific(double value, int32_t decimals) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0E0";
  if (decimals < 0) decimals = 0;
  Digits d = decimalDigits(std::fabs(value));
  roundDigits(d, 1 + decimals);
  // A carry needs no special case: 999996 with 4 decimals becomes "100000" with exp10 6, the
  // fraction "0000" is trimmed away and "1E6" results.
  std::string fraction = d.digits.substr(1, size_t(decimals));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out;
  if (value < 0) out += '-';
  out += d.digits[0];
  if (!fraction.empty()) {
    out += GetDecimalSeparator();
    out += fraction;
  }
  out += 'E';
  out += FormatInt(d.exp10);
  return out;
}

std::string FormatGeneral(double value) {
  constexpr int kPrecision = 15;
  constexpr int kLowestFixedExponent = -5;
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  Digits d = decimalDigits(std::fabs(value));
  roundDigits(d, kPrecision);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int e = d.exp10;
  std::string out;
  if (value < 0) out += '-';
  // The exponent is the one after rounding: 999999999999999.9 rounds to 15 digits as 1E15 and so
  // takes the exponent form.
  if (e >= kLowestFixedExponent && e < kPrecision) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) out += digitAt(d, i);
      // A fraction exists only if significant digits remain past the units: 1500 trims to "15",
      // shorter than its four integer digits, so no point is written.
      if (int(digits.size()) > e + 1) {
        out += '.';
        out.append(digits, size_t(e + 1));
      }
    } else {
      out += "0.";
      // 0.00015 has exponent -4, hence three zeros before "15".
      out.append(size_t(-e - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += FormatInt(e);
  }
  return out;
}

double StrToFloat(std::string_view text) {
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}
