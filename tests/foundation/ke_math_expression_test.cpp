/*
 * Feeds text to the expression evaluator and checks the value of whatever beginning it can make
 * sense of, then the numeric extremes, the independence from locale settings and the behaviour
 * under very deep nesting. Malformed text yields a value rather than an error.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

#include "foundation/ke_math.h"
#include "foundation/number_format.h"

TEST(Expression, EvaluatesTheLongestSensibleBeginning) {
  struct Case {
    const char* text;
    float value;
  };
  // Spaces are dropped, so "1 2" reads as 12. Evaluation stops at the first character that does
  // not fit and keeps what it has: "2x3" gives 2. A number must begin with a digit, so ".5" gives
  // 0.
  const Case cases[] = {
      {"1 + 2 * 3", 7}, {"(1+2)*3", 9}, {"-2*3", -6},  {"2*-3", -6},  {"8/4/2", 1},
      {"", 0},          {"  3", 3},     {".5", 0},     {"1 2", 12},   {"1.2.3", 1.2f},
      {"(2+3", 5},      {"2x3", 2},     {"abc", 0},    {"7/8", 0.875f}, {"+4", 4},
      {"--3", 3},       {"10-2-3", 5},  {"2*(3+4)-1", 13}, {"1.", 1}, {"3 .5", 3.5f},
      {"0.1+0.2", 0.3f}, {"4)", 4},     {"2+", 2},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(EvaluerExpression(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(EvaluerExpression("1/0"), INFINITY);
  EXPECT_EQ(EvaluerExpression("-1/0"), -INFINITY);
  EXPECT_TRUE(std::isnan(EvaluerExpression("0/0")));
  EXPECT_EQ(EvaluerExpression(std::string(400, '9')), INFINITY);
  EXPECT_EQ(EvaluerExpression("0." + std::string(400, '0') + "1"), 0.0f);
}

namespace {

struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(Expression, IgnoresTheLocaleAndTheDecimalSeparatorSetting) {
  // The locale takes ownership of the facet created with new.
  std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const char savedSeparator = GetDecimalSeparator();
  SetDecimalSeparator(',');
  EXPECT_FLOAT_EQ(EvaluerExpression("1.5*2"), 3.0f);
  EXPECT_FLOAT_EQ(EvaluerExpression("1,5"), 1.0f);
  SetDecimalSeparator(savedSeparator);
  std::locale::global(saved);
  if (german) std::setlocale(LC_NUMERIC, "C");
}

TEST(Expression, DeepNestingEndsTheExpressionInsteadOfTheStack) {
  EXPECT_FLOAT_EQ(EvaluerExpression(std::string(100, '(') + "2+3"), 5.0f);
  EXPECT_FLOAT_EQ(EvaluerExpression(std::string(100, '-') + "4"), 4.0f);
  EXPECT_EQ(EvaluerExpression(std::string(1000000, '(') + "1"), 0.0f);
  // The sign run is an odd count and still gives −1, while a million parentheses end the
  // expression at 0: signs must not use up the nesting allowance.
  EXPECT_EQ(EvaluerExpression(std::string(1000001, '-') + "1"), -1.0f);
}
