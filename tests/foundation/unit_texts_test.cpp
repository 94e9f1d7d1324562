/*
 * Checks how numbers, imperial lengths, angles, integers and flags become text, and how such texts
 * are read back. Many tests walk a table of inputs and print the input when a case fails. Readers
 * that report a code set it to 0 on success and otherwise return the caller's default, so the
 * tests pass -7 and preset the code to 99 to see both being used. Display texts follow the
 * process-wide decimal separator, while texts meant for files keep the point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"

namespace {

// Restores the process decimal separator whatever a test changed.
class UnitTexts : public ::testing::Test {
protected:
  // Runs even after a failed assertion, so a comma set by one test cannot reach the next.
  void TearDown() override { SetDecimalSeparator('.'); }
};

}  // namespace

// The two digits after the separator count sixteenths of an inch and are not a decimal fraction.
// For example, 2.96875 feet are 35.625 inches, that is 2 feet, 11 inches and 10 sixteenths,
// written 2'11.10".
TEST_F(UnitTexts, ImperialDisplayCountsSixteenths) {
  struct Case {
    t_Unite affichage;
    double valeur;  // in the display family's unit: feet or inches
    const char* texte;
  } cases[] = {
      {TU_FOOT_IMPERIAL, 5.5, "5'6.00\""},
      {TU_FOOT_IMPERIAL, 1.03125, "1'0.06\""},   // six sixteenths
      {TU_FOOT_IMPERIAL, 0.99999, "1'0.00\""},   // sixteenths, then inches carry
      {TU_FOOT_IMPERIAL, -0.5, "-0'6.00\""},
      {TU_FOOT_IMPERIAL, 0, "0'0.00\""},
      {TU_FOOT_IMPERIAL, 2.96875, "2'11.10\""},
      {TU_FOOT_IMPERIAL, 1234.5, "1234'6.00\""},
      {TU_INCH_IMPERIAL, 3.5, "3.08\""},
      {TU_INCH_IMPERIAL, 0.99999, "1.00\""},
      {TU_INCH_IMPERIAL, 14.9375, "14.15\""},
      {TU_INCH_IMPERIAL, 0.09375, "0.02\""},   // 1.5 sixteenths: halves go to even
      {TU_INCH_IMPERIAL, 0.15625, "0.02\""},   // 2.5 sixteenths
      {TU_INCH_IMPERIAL, -2.25, "-2.04\""},
  };
  for (const Case& c : cases) {
    // Storing in the plain unit of the same family keeps conversion out of these cases, so only
    // the formatting is tested.
    t_Unite stockage = c.affichage == TU_FOOT_IMPERIAL ? TU_FOOT : TU_INCH;
    EXPECT_EQ(ValeurToStrUnite(stockage, c.affichage, TM_LONGUEUR, c.valeur, 3, false), c.texte)
        << c.valeur;
  }
  // From metres the value is converted first: 1.6764 / 0.3048 is 5.5 feet.
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_FOOT_IMPERIAL, TM_LONGUEUR, 1.6764, 3, false), "5'6.00\"");
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_INCH_IMPERIAL, TM_LONGUEUR, 0.0254, 3, false), "1.00\"");

  SetDecimalSeparator(',');
  // The process separator also stands between the inches and the sixteenths.
  EXPECT_EQ(ValeurToStrUnite(TU_FOOT, TU_FOOT_IMPERIAL, TM_LONGUEUR, 5.5, 3, false), "5'6,00\"");
}

TEST_F(UnitTexts, OtherDisplaysUseTheNumberLadderWithoutSymbol) {
  // The decimals asked for are an upper bound that shrinks as the value grows: 1234.5678 keeps one
  // decimal and 12345.678 none. The last argument asks for the long form, which keeps five
  // decimals of the latter.
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_MM, TM_LONGUEUR, 1.2345678, 2, false), "1234.6");
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_MM, TM_LONGUEUR, 12.345678, 6, false), "12346");
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_MM, TM_LONGUEUR, 12.345678, 6, true), "12345.67800");
  EXPECT_EQ(ValeurToStrUnite(TU_RADIAN, TU_DEGRE, TM_ANGLE, 0.5, 1, false), "28.6");
  // For a surface the value passes through without conversion between these two units.
  EXPECT_EQ(ValeurToStrUnite(TU_M, TU_MM, TM_SURFACE, 2.5, 3, false), "2.500");
  // The imperial units write sixteenths only for lengths.
  EXPECT_EQ(ValeurToStrUnite(TU_FOOT, TU_FOOT_IMPERIAL, TM_UNDEFINED, 5.5, 2, false), "5.50");
}

TEST_F(UnitTexts, ImperialEntry) {
  struct Case {
    const char* texte;
    t_Unite affichage;
    double valeur;  // in feet or inches; unused when the entry fails
    bool lu;
  } cases[] = {
      {"5'6", TU_FOOT_IMPERIAL, 5.5, true},
      {"5'6.08", TU_FOOT_IMPERIAL, 5 + 6.5 / 12, true},
      {"5'6.08\"", TU_FOOT_IMPERIAL, 5 + 6.5 / 12, true},
      {" 5 ' 6 \" ", TU_FOOT_IMPERIAL, 5.5, true},
      {"3.5", TU_FOOT_IMPERIAL, 3.5, true},  // feet without a mark
      {"-5'6", TU_FOOT_IMPERIAL, -5.5, true},
      {"'6", TU_FOOT_IMPERIAL, 0.5, true},   // missing feet count 0
      {"5'", TU_FOOT_IMPERIAL, 5, true},
      {"5'6.x", TU_FOOT_IMPERIAL, 5.5, true},  // unreadable sixteenths count 0
      {"", TU_FOOT_IMPERIAL, 0, true},
      {"   ", TU_FOOT_IMPERIAL, 0, true},
      {"x'6", TU_FOOT_IMPERIAL, 0, false},
      {"5'x", TU_FOOT_IMPERIAL, 0, false},
      {"5'.08", TU_FOOT_IMPERIAL, 0, false},  // the whole inches must be a number
      {"6.08\"", TU_INCH_IMPERIAL, 6.5, true},
      {"-3", TU_INCH_IMPERIAL, -3, true},
      {" ", TU_INCH_IMPERIAL, 0, true},
      {"y", TU_INCH_IMPERIAL, 0, false},
  };
  for (const Case& c : cases) {
    t_Unite stockage = c.affichage == TU_FOOT_IMPERIAL ? TU_FOOT : TU_INCH;
    int32_t code = 99;
    float lu = StrToValeurUniteCode(c.texte, stockage, c.affichage, TM_LONGUEUR, -7, code);
    if (c.lu) {
      EXPECT_EQ(code, 0) << c.texte;
      EXPECT_FLOAT_EQ(lu, float(c.valeur)) << c.texte;
    } else {
      EXPECT_NE(code, 0) << c.texte;
      // A refused entry gives back the default untouched, not converted to the storage unit.
      EXPECT_EQ(lu, -7) << c.texte;
    }
  }
  EXPECT_FLOAT_EQ(StrToValeurUnite("12", TU_M, TU_INCH_IMPERIAL, TM_LONGUEUR, 0), 0.3048f);
  SetDecimalSeparator(',');
  // Entry follows the process separator as display does, so a displayed text can be typed back in.
  EXPECT_FLOAT_EQ(StrToValeurUnite("5'6,08", TU_FOOT, TU_FOOT_IMPERIAL, TM_LONGUEUR, 0),
                  float(5 + 6.5 / 12));
}

TEST_F(UnitTexts, PlainEntryReadsAPointNumberInTheDisplayUnit) {
  int32_t code = 99;
  EXPECT_FLOAT_EQ(StrToValeurUniteCode(" 12.5", TU_M, TU_MM, TM_LONGUEUR, -7, code), 0.0125f);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(StrToValeurUniteCode("12,5", TU_M, TU_MM, TM_LONGUEUR, -7, code), -7);
  // The code is the position, counted from 1, of the first character that does not fit: the comma
  // is third here, and the trailing blank below is fifth. A leading blank is accepted.
  EXPECT_EQ(code, 3);
  EXPECT_EQ(StrToValeurUniteCode("12.5 ", TU_M, TU_MM, TM_LONGUEUR, -7, code), -7);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(StrToValeurUniteCode("", TU_M, TU_MM, TM_LONGUEUR, -7, code), -7);
  EXPECT_NE(code, 0);
  EXPECT_FLOAT_EQ(StrToValeurUnite("25", TU_NOUNIT, TU_PERCENT, TM_SANSUNITE, 0), 0.25f);
  EXPECT_FLOAT_EQ(StrToValeurUnite("180", TU_RADIAN, TU_DEGRE, TM_ANGLE, 0), 3.14159265f);
}

TEST_F(UnitTexts, NumberTexts) {
  struct Case {
    // With garder set, this many decimals are written whatever the size of the value: 12345.6 with
    // 6 becomes 12345.600000.
    int32_t decimales;
    bool garder;
    // Decimals of the mantissa in scientific form. 0 is a valid choice and turns -123456 into
    // -1E5.
    int32_t exposant;
    double valeur;
    // Sizes beyond which scientific form is used, compared without the sign; -1 turns a limit off.
    // Zero lies below any low limit yet stays in plain form.
    float haute, basse;
    // sansZeros strips zeros after the point but keeps the point itself, so 2.000 becomes "2.".
    bool longue, sansZeros;
    const char* texte;
  } cases[] = {
      {6, false, 4, 12.3456789, -1, -1, false, false, "12.346"},
      {6, false, 4, -12.3456789, -1, -1, false, false, "-12.346"},
      {6, false, 4, 12345.6, -1, -1, false, false, "12346"},
      {6, false, 4, 12345.6, -1, -1, true, false, "12345.60000"},
      {6, true, 4, 12345.6, -1, -1, false, false, "12345.600000"},
      {6, false, 4, 1000, 1000, -1, false, false, "1000.00"},  // a limit is exceeded, not met
      {6, false, 4, 123456, 1000, -1, false, false, "1.2346E5"},
      {6, false, 2, 123456, 1000, -1, false, false, "1.23E5"},
      {6, false, 20, 123456, 1000, -1, false, false, "1.2346E5"},  // out of range: 4
      {6, false, -1, 123456, 1000, -1, false, false, "1.2346E5"},
      {6, false, 0, -123456, 1000, -1, false, false, "-1E5"},
      {6, false, 4, 0.0001, -1, 0.001f, false, false, "1E-4"},
      {6, false, 4, 0, -1, 0.001f, false, false, "0.000000"},
      {6, false, 4, 0.5, -1, 0.001f, false, false, "0.500000"},
      {3, true, 4, 2.5, -1, -1, false, true, "2.5"},
      {3, true, 4, 2, -1, -1, false, true, "2."},
      {0, true, 4, 100, -1, -1, false, true, "100"},  // no point: zeros stay
      {3, true, 4, 2.5, -1, -1, false, false, "2.500"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReelToStrChiffres(c.decimales, c.garder, c.exposant, c.valeur, c.haute, c.basse,
                                c.longue, c.sansZeros),
              c.texte)
        << c.valeur;
}

TEST_F(UnitTexts, VectorTextsJoinCoordinatesWithTheUnit) {
  // Each coordinate is formatted on its own and followed by the unit; the joining text goes only
  // between coordinates. In the second call just the middle value exceeds the limit of 1000 and
  // turns scientific.
  EXPECT_EQ(Vect2ToStrUnite({1.5f, 2.25f}, 2, false, -1, 4, "; ", " m"), "1.50 m; 2.25 m");
  EXPECT_EQ(Vect3ToStrUnite({1.5f, 123456.0f, 12.3456f}, 4, false, 1000, 2, ",", "mm"),
            "1.5000mm,1.23E5mm,12.346mm");
}

TEST_F(UnitTexts, DegreesMinutesSeconds) {
  // The letter carries the sign, so the figures are written positive. Zero takes the positive
  // letter.
  EXPECT_EQ(AngleToStrDMS(true, 45.5f), "45\u00B030'0.000''N");
  EXPECT_EQ(AngleToStrDMS(false, -1.25f), "1\u00B015'0.000''W");
  EXPECT_EQ(AngleToStrDMS(true, -0.5f), "0\u00B030'0.000''S");
  EXPECT_EQ(AngleToStrDMS(false, 0), "0\u00B00'0.000''E");

  int32_t degres = 0, minutes = 0;
  char lettre = ' ';
  float secondes = 0;
  // 0.5125 of a degree is 30.75 minutes, and 0.75 of a minute is 45 seconds.
  AngleVersDMS(false, 10.5125f, degres, minutes, lettre, secondes);
  EXPECT_EQ(degres, 10);
  EXPECT_EQ(minutes, 30);
  EXPECT_NEAR(secondes, 45, 1e-3);
  EXPECT_EQ(lettre, 'E');

  // The letter is also read in lower case, and o counts as west like W. Parts that are missing or
  // unreadable count as 0.
  struct Case {
    const char* texte;
    float angle;
  } cases[] = {
      {"45\u00B030'0.000''N", 45.5f},
      {"1\u00B015'0.000''W", -1.25f},
      {"1\u00B015'0''o", -1.25f},
      {"1\u00B015'0'' w ", -1.25f},
      {"1\u00B015's", -1.25f},          // seconds missing
      {"10\u00B030'36\"E", 10.51f},     // a double quote closes the seconds too
      {"45\u00B0N", 45},
      {"30'S", -0.5f},                  // degrees missing
      {"x\u00B030'N", 0.5f},            // unreadable degrees count 0
      {"", 0},
      // No mark at all: decimal degrees, with a sign or a letter on either side.
      {"46.15", 46.15f},
      {" 46.15 N ", 46.15f},
      {"46.15n", 46.15f},
      {"-1.15", -1.15f},
      {"1.15W", -1.15f},
      {"1.15 o", -1.15f},
      {"S 33.9", -33.9f},
      {"+12", 12},
      {"46,15", 0},                     // a decimal comma is no number
      {"north-ish", 0},
      {"45 30 0 S", 0},                 // blanks are no marks
  };
  for (const Case& c : cases) {
    // A value no case expects, which shows that unreadable text sets the angle to 0 and does not
    // leave it alone.
    float angle = -99;
    StrDMSToAngle(c.texte, angle);
    EXPECT_FLOAT_EQ(angle, c.angle) << c.texte;
  }
  for (float a : {45.5f, -1.25f, 12.3456f, -179.999f, 0.0001f}) {
    for (bool latitude : {true, false}) {
      float angle = 0;
      StrDMSToAngle(AngleToStrDMS(latitude, a), angle);
      // Near 180 neighbouring floats lie about 1.5e-5 apart, so for -179.999 this tolerance
      // demands the very same float.
      EXPECT_NEAR(angle, a, 1e-5) << a;
    }
  }
  SetDecimalSeparator(',');
  float angle = 0;
  // Whatever separator the writer uses for the seconds, the reader has to accept it.
  StrDMSToAngle(AngleToStrDMS(true, -12.3456f), angle);
  EXPECT_NEAR(angle, -12.3456f, 1e-5);
}

TEST_F(UnitTexts, PlainNumbersRefuseWhatTheFilesCannotHold) {
  struct Case {
    const char* texte;
    // With point set, blanks on both sides are dropped and the number must use a point. Without
    // it, a trailing blank is an error.
    bool point;
    int32_t code;
    double valeur;
  } cases[] = {
      {"1.5", true, 0, 1.5},      {" 2.5 ", true, 0, 2.5},  {" 2.5", false, 0, 2.5},
      {"-1e3", false, 0, -1000},  {" 2.5 ", false, -1, 0},  {"1,5", true, -1, 0},
      {"nan", true, -1, 0},       {"NaN", false, -1, 0},    {"inf", true, -1, 0},
      {"-Infinity", true, -1, 0}, {"0x10", true, -1, 0},    {"0x10", false, -1, 0},
      {"1e999", true, -1, 0},     {"1e999", false, -1, 0},  {"", true, -1, 0},
      {"abc", true, -1, 0},
  };
  for (const Case& c : cases) {
    int32_t code = 99;
    // Failure is a plain -1 here, not a position. Texts such as nan, inf and 0x10 are refused
    // although strtod would take them.
    double valeur = StrToDoubleCode(c.texte, code, c.point, -7);
    EXPECT_EQ(code, c.code) << c.texte;
    EXPECT_EQ(valeur, c.code == 0 ? c.valeur : -7) << c.texte;
  }
  int32_t code = 99;
  EXPECT_EQ(StrToReelCode("0.1", code, true, -7), 0.1f);
  EXPECT_EQ(code, 0);
  // 1e39 fits a double but exceeds the largest float, about 3.4e38.
  EXPECT_EQ(StrToReelCode("1e39", code, true, -7), -7);  // beyond a single
  EXPECT_EQ(code, -1);
  EXPECT_EQ(StrToReel("x", true, 7), 7);
  SetDecimalSeparator(',');
  EXPECT_EQ(StrToReel("1.5", true, 7), 1.5f);
}

TEST_F(UnitTexts, PointTextsOfFiles) {
  SetDecimalSeparator(',');
  // A float widened to double shows its rounding error once 15 significant digits are written.
  EXPECT_EQ(ReelToStrPoint(double(0.01f)), "0.00999999977648258");
  EXPECT_EQ(ReelToStrPoint(-2.5), "-2.5");
  EXPECT_EQ(ReelToStrPoint(1e20), "1E20");
  int32_t code = 99;
  EXPECT_EQ(ReelToStrPointCode(code, 0), "0");
  EXPECT_EQ(code, 0);
  // Values with no number text are replaced by "-1", so only the code tells them from a real -1.
  EXPECT_EQ(ReelToStrPointCode(code, std::numeric_limits<double>::quiet_NaN()), "-1");
  EXPECT_EQ(code, -1);
  EXPECT_EQ(ReelToStrPointCode(code, -std::numeric_limits<double>::infinity()), "-1");
  EXPECT_EQ(code, -1);
}

TEST_F(UnitTexts, IntegersAndFlags) {
  // The width is a minimum: longer numbers are not cut, and a width of 0 or less adds nothing.
  EXPECT_EQ(IntToStrZeros(7, 3), "007");
  EXPECT_EQ(IntToStrZeros(1234, 3), "1234");
  EXPECT_EQ(IntToStrZeros(5, 0), "5");
  EXPECT_EQ(IntToStrZeros(5, -2), "5");
  EXPECT_EQ(BoolToStr01(true), "1");
  EXPECT_EQ(BoolToStr01(false), "0");
  EXPECT_TRUE(Str01ToBool(" 1 ", false));
  // Blank text gives the default, but any other unreadable text is false even when the default is
  // true.
  EXPECT_TRUE(Str01ToBool("", true));
  EXPECT_FALSE(Str01ToBool("  ", false));
  EXPECT_FALSE(Str01ToBool("x", true));
  EXPECT_FALSE(Str01ToBool("0", true));
  EXPECT_EQ(StrToIntDefaut("12a", 5), 5);
  EXPECT_EQ(StrToIntDefaut(" -12", 5), -12);
  EXPECT_EQ(StrToIntDefaut("", 5), 5);
  // Too large for 32 bits, so the default is returned and not a wrapped value.
  EXPECT_EQ(StrToIntDefaut("99999999999", 5), 5);
  EXPECT_EQ(StrToIntDefaut("0x10", 5), 5);
}
