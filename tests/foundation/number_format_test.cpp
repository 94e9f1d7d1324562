/*
 * Checks the conversion of numbers to text and back, mostly through tables of cases. FormatFixed,
 * FormatScientific and StrToFloat follow the decimal separator set for the process, while
 * FormatFixedFile, FormatExtendedDefault, FormatGeneral and ValReal keep to a point. The
 * separators are shared state, so the tests run in a fixture that resets them. Several tests set a
 * comma first to show which routines react to it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <locale>

#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"

namespace {

// Restores the process separators whatever a test changed.
class NumberFormat : public ::testing::Test {
protected:
  // Without the reset, a comma left by one test would change the results of later ones in the same
  // process. The values have to match those that DefaultsArePointAndNoThousandsSeparator expects,
  // or that test would depend on the order.
  void TearDown() override {
    SetDecimalSeparator('.');
    SetThousandSeparator('\0');
  }
};

struct CommaPunctNumberFormat : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  // Character code 3, not the digit 3: digits are grouped in threes.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST_F(NumberFormat, DefaultsArePointAndNoThousandsSeparator) {
  EXPECT_EQ(GetDecimalSeparator(), '.');
  EXPECT_EQ(GetThousandSeparator(), '\0');
}

TEST_F(NumberFormat, FixedTexts) {
  // Rounding goes by the exact binary value. 0.125 and 2.5 are true ties and go away from zero, to
  // 0.13 and 3, where rounding ties to even would give 0.12 and 2. The width is a minimum, filled
  // with blanks on the left.
  struct Case {
    double value;
    int decimals, width;
    const char* text;
  } cases[] = {
      {1, 6, 0, "1.000000"},
      {2.5, 6, 0, "2.500000"},
      {-2.5, 1, 0, "-2.5"},
      {0.125, 2, 0, "0.13"},     // exact tie: away from zero
      {-0.125, 2, 0, "-0.13"},
      {2.5, 0, 0, "3"},
      {0.5, 0, 0, "1"},
      {0.4, 0, 0, "0"},
      {0.285, 2, 0, "0.28"},     // 0.28499999999999998 is not a tie
      {9.9999, 2, 0, "10.00"},   // carry into a new digit
      {999.96, 1, 0, "1000.0"},
      {-0.001, 2, 0, "0.00"},    // no minus on a zero text
      {-0.0, 3, 0, "0.000"},
      {0, 0, 0, "0"},
      {0.0004, 3, 0, "0.000"},
      {0.0005, 3, 0, "0.001"},
      {1e-9, 6, 0, "0.000000"},
      {1234567.25, 1, 0, "1234567.3"},
      {3.14159, 2, 8, "    3.14"},
      {-3.14159, 2, 8, "   -3.14"},
      {1234.5, 1, 3, "1234.5"},  // a width never truncates
      {double(0.1f), 8, 0, "0.10000000"},
      {double(0.1f), 10, 0, "0.1000000015"},
      {1e20, 1, 0, "100000000000000000000.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatFixed(c.value, c.decimals, c.width), c.text) << c.value << " %" << c.width << "." << c.decimals << "f";
}

TEST_F(NumberFormat, NonFiniteFixedTexts) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  // The width applies to these words as well, while the number of decimals has no effect on them.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2, 5), "  INF");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST_F(NumberFormat, DecimalSeparatorSettingIsUsed) {
  SetDecimalSeparator(',');
  EXPECT_EQ(GetDecimalSeparator(), ',');
  EXPECT_EQ(FormatFixed(2.5, 6), "2,500000");
  EXPECT_EQ(FormatFixed(1234567.5, 2), "1234567,50");  // never a thousands separator
  // Even with a thousands separator set, fixed texts are not grouped.
  SetThousandSeparator(' ');
  EXPECT_EQ(FormatFixed(1234567.5, 2), "1234567,50");
}

TEST_F(NumberFormat, FileNumbersAlwaysUseAPoint) {
  SetDecimalSeparator(',');
  // The text has eleven characters for a width of ten, so no padding appears and the two calls
  // differ only in the separator.
  EXPECT_EQ(FormatFixed(-100, 6, 10), "-100,000000");
  EXPECT_EQ(FormatFixedFile(-100, 6, 10), "-100.000000");
  EXPECT_EQ(FormatFixedFile(1.5, 3, 8), "   1.500");
  EXPECT_EQ(FormatFixedFile(-0.0004, 3), "0.000");
  EXPECT_EQ(FormatFixedFile(2, 0), "2");
  EXPECT_EQ(FormatFixedFile(std::numeric_limits<double>::quiet_NaN(), 2, 5), "  NAN");
}

TEST_F(NumberFormat, ProcessLocaleIsIgnored) {
  // The new locale takes ownership of the facet and frees it. The previous global locale is kept
  // so that it can be put back.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunctNumberFormat));
  // A C++ locale without a name need not change the C locale, so that one is set separately. The
  // call returns null where the German locale is not installed, and the test then runs with the
  // C++ one alone.
  bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(FormatFixed(1234.5, 3), "1234.500");
  EXPECT_EQ(FormatExtendedDefault(-2.5), "-2.50000000000000E+0000");
  double parsed = 0;
  EXPECT_TRUE(TryStrToFloat("1.25", parsed));
  EXPECT_EQ(parsed, 1.25);
  // The checks above are EXPECT, so this point is reached even when one fails. An ASSERT would
  // return early and leave the changed locale to later tests.
  std::locale::global(saved);
  if (german) std::setlocale(LC_NUMERIC, "C");
}

TEST_F(NumberFormat, IntegerTexts) {
  // Zeros fill up to minDigits, not counting the sign, so -7 with 3 gives -007. Blanks then fill
  // up to the width, so 5 with width 3 and 2 digits gives one blank and 05. The smallest int64 has
  // no positive counterpart, so simply negating it would overflow.
  struct Case {
    int64_t value;
    int width, minDigits;
    const char* text;
  } cases[] = {
      {0, 0, 0, "0"},
      {42, 0, 0, "42"},
      {-42, 0, 0, "-42"},
      {5, 3, 2, " 05"},
      {-7, 0, 3, "-007"},
      {12345, 3, 0, "12345"},
      {7, 4, 0, "   7"},
      {std::numeric_limits<int64_t>::min(), 0, 0, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatInt(c.value, c.width, c.minDigits), c.text) << c.value;
}

TEST_F(NumberFormat, PadLeftCountsCharactersNotBytes) {
  // é takes two bytes in UTF-8 but is one character, so it gets two blanks. Counting bytes would
  // give one.
  EXPECT_EQ(PadLeft("é", 3), "  é");
  EXPECT_EQ(PadLeft("abc", 2), "abc");
  EXPECT_EQ(PadLeft("", 0), "");
}

TEST_F(NumberFormat, ExtendedDefaultTextIsTwentyThreeCharacters) {
  // The 23 characters are the sign place, one digit, the point, 14 decimals, E, the exponent sign
  // and four exponent digits. The literal 9.9999999999999999 is already 10 once stored as a
  // double, hence the exponent 1.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0.00000000000000E+0000"},
      {1, " 1.00000000000000E+0000"},
      {-2.5, "-2.50000000000000E+0000"},
      {123456.789, " 1.23456789000000E+0005"},
      {0.1, " 1.00000000000000E-0001"},
      {1e-5, " 1.00000000000000E-0005"},
      {9.9999999999999999, " 1.00000000000000E+0001"},
      {1.2345678901234567, " 1.23456789012346E+0000"},
      {1e300, " 1.00000000000000E+0300"},
  };
  SetDecimalSeparator(',');  // the default text always uses "."
  for (const Case& c : cases) {
    std::string text = FormatExtendedDefault(c.value);
    EXPECT_EQ(text, c.text) << c.value;
    EXPECT_EQ(text.size(), 23u);
  }
}

TEST_F(NumberFormat, IntegerParsing) {
  // Blanks and a sign are accepted in front, but a trailing blank is not. 2147483648 is one past
  // the largest int32 and must be refused rather than wrap round.
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"12", true, 12},   {"  12", true, 12}, {"+5", true, 5},       {"-5", true, -5},
      {"-2147483648", true, INT32_MIN},       {"2147483648", false, 0},
      {"12 ", false, 0},  {"", false, 0},     {"-", false, 0},       {"1a", false, 0},
      {"0x10", false, 0}, {"1.0", false, 0},
  };
  for (const Case& c : cases) {
    int32_t value = -1;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    // The value is compared only on success, so this test promises nothing about the output after
    // a failure.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_EQ(StrToInt64("20250403"), 20250403);
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  try {
    // The second character is the letter O. The message quotes the text as it was given.
    StrToInt("2O25");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'2O25' is not a valid integer value");
  }
}

TEST_F(NumberFormat, RealParsingUsesTheProcessSeparator) {
  // Unlike integers, reals may be followed by a blank. Too large a value, 1e999, is refused, but
  // one too small, 1e-999, reads as 0. The forms nan, inf and 0x10, which the C function strtod
  // accepts, are refused too.
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},    {" -2.5e3 ", true, -2500}, {".5", true, 0.5}, {"1.", true, 1},
      {"+7", true, 7},       {"1E-2", true, 0.01},      {"abc", false, 0}, {"", false, 0},
      {"1,5", false, 0},     {"1.5.2", false, 0},       {"1e", false, 0},  {"nan", false, 0},
      {"inf", false, 0},     {"1e999", false, 0},       {".", false, 0},
      {"1e-999", true, 0},   {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // Once the comma is set, a point is an error and is not skipped as a thousands separator.
  SetDecimalSeparator(',');
  EXPECT_EQ(StrToFloat("1,5"), 1.5);
  try {
    StrToFloat("1.5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
  }
}

TEST_F(NumberFormat, RealParsingWithAGivenSeparator) {
  double value = 0;
  EXPECT_TRUE(TryStrToFloat(" 1.5 ", value, '.'));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(TryStrToFloat("1,5", value, '.'));
  SetDecimalSeparator(',');
  // The separator given in the call takes precedence over the comma set for the process.
  EXPECT_TRUE(TryStrToFloat("2.5", value, '.'));
  EXPECT_EQ(value, 2.5);
}

TEST_F(NumberFormat, ValRealGivesThePositionWhereReadingStopped) {
  // The code is 0 on success, otherwise the position, counted from 1, where reading stopped: 3 for
  // the a in 12a. If the text ends too soon it is one past the end, 2 for a lone minus, and the
  // overflow of 1e999 is also reported there, at 6.
  struct Case {
    const char* text;
    int32_t code;
    double value;
  } cases[] = {
      {"12.5", 0, 12.5}, {"  -12.5", 0, -12.5}, {".5", 0, 0.5},  {"5.", 0, 5},
      {"+1E3", 0, 1000}, {"1e-999", 0, 0},      {"12.5 ", 5, 0}, {"12a", 3, 0},
      {"", 1, 0},        {"abc", 1, 0},         {"-", 2, 0},     {"1e", 3, 0},
      {"1,5", 2, 0},     {"0x10", 2, 0},        {"nan", 1, 0},   {"1e999", 6, 0},
  };
  SetDecimalSeparator(',');  // Val always reads "."
  for (const Case& c : cases) {
    // The -7 must still be there after a failure, so ValReal may write its output only on success.
    double value = -7;
    EXPECT_EQ(ValReal(c.text, value), c.code) << c.text;
    EXPECT_EQ(value, c.code == 0 ? c.value : -7) << c.text;
  }
}

TEST_F(NumberFormat, DecimalLadders) {
  // The result is the smaller of the requested decimals and a limit set by the magnitude. The long
  // ladder allows 9 from 1 up and one fewer from each further power of ten: 12345.6 allows 5. The
  // short one allows 3, 2, 1 and 0 above 10, 100, 1000 and 10000. Its bounds are exclusive, so
  // exactly 10 keeps all 6, whereas on the long ladder 10 already drops to 8.
  struct Case {
    double magnitude;
    int32_t decimals;
    bool longLadder;
    int32_t result;
  } cases[] = {
      {0.5, 12, true, 12},   {1, 12, true, 9},     {9.99, 12, true, 9},  {10, 12, true, 8},
      {12345.6, 6, true, 5}, {1e5, 6, true, 4},    {1e8, 6, true, 1},    {1e9, 6, true, 0},
      {1e9, 0, true, 0},     {100, 3, true, 3},    {10, 6, false, 6},    {10.5, 6, false, 3},
      {100, 6, false, 3},    {100.5, 6, false, 2}, {1000.5, 6, false, 1}, {10000, 6, false, 1},
      {12345.6, 6, false, 0}, {12345.6, 0, false, 0}, {500, 1, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecimalsForMagnitude(c.magnitude, c.decimals, c.longLadder), c.result)
        << c.magnitude << " " << c.decimals << " " << c.longLadder;
}

TEST_F(NumberFormat, ScientificPictures) {
  // The decimals are a maximum, and trailing zeros are dropped, so 0.0001 with 4 gives 1E-4. When
  // rounding carries the mantissa to 10, it is scaled back and the exponent rises: 9.99996 gives
  // 1E1.
  struct Case {
    double value;
    int32_t decimals;
    const char* text;
  } cases[] = {
      {123456, 4, "1.2346E5"},   {123456, 2, "1.23E5"},   {-123456, 0, "-1E5"},
      {0.0001, 4, "1E-4"},       {0.000123, 15, "1.23E-4"}, {9.99996, 4, "1E1"},
      {1.5, 0, "2E0"},           {2.5e-10, 1, "2.5E-10"}, {1e100, 2, "1E100"},
      {123456, 15, "1.23456E5"}, {0, 4, "0E0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatScientific(c.value, c.decimals), c.text) << c.value;
  SetDecimalSeparator(',');
  EXPECT_EQ(FormatScientific(123456, 4), "1,2346E5");
}

TEST_F(NumberFormat, GeneralFormatOfFiles) {
  // Fifteen significant digits are kept, which exposes the error of a single widened to double, as
  // with 0.01f. Exponents appear from 1E15 up and for 1.5E-6, while 0.00001 stays plain. The form
  // is chosen after rounding: 999999999999999.9 rounds to 1E15 and is written so.
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {double(0.01f), "0.00999999977648258"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {100, "100"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {1e-5, "0.00001"},
      {1.5e-6, "1.5E-6"},
      {-1.25e-300, "-1.25E-300"},
      {double(1.1f), "1.10000002384186"},
  };
  SetDecimalSeparator(',');  // files always use "."
  for (const Case& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}
