/*
 * Checks how dates and times are written and read in day-first, ISO and compact form. Each test
 * runs in a fixture that installs a foreign global locale, so a format that followed the locale
 * would show up as a wrong text or value. Failures are reported in two ways: the strict readers
 * throw EConvertError, while the routines with a code argument set it to 0 or -1 and return a
 * substitute value.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "platform/exceptions.h"

namespace {

struct CommaPunctDates : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  // Groups of three digits: a stream that followed this locale would write the year 2024 as "2
  // 024".
  std::string do_grouping() const override { return "\3"; }
};

struct DayFirstDates : std::time_get<char> {
  dateorder do_date_order() const override { return dmy; }
};

// Every date test runs under a global C++ locale with "," decimals and a day-first date
// order, and a process locale of the same kind where the machine has one: the formats
// (month first beside "am" and "pm") must not follow either.
class FixedDates : public ::testing::Test {
protected:
  void SetUp() override {
    // The locale owns the two facets made with new and deletes them itself. The call returns the
    // previous global locale, which is kept for TearDown. The combined locale has no name, so the
    // C locale is set separately below.
    f_saved = std::locale::global(
        std::locale(std::locale(std::locale::classic(), new CommaPunctDates), new DayFirstDates));
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8"})
      if (std::setlocale(LC_ALL, name)) break;
  }
  void TearDown() override {
    std::locale::global(f_saved);
    // This comes last because installing a named C++ locale also sets the C locale and would
    // override it.
    std::setlocale(LC_ALL, "C");
  }
  std::locale f_saved;
};

}  // namespace

TEST_F(FixedDates, DayMonthYearTexts) {
  EXPECT_EQ(DateToStrJMA(EncodeDateTime(2024, 5, 12, 14, 30, 0, 0)), "12/05/2024");
  // The year is filled up to four digits, so 987 becomes 0987.
  EXPECT_EQ(DateToStrJMA(EncodeDate(987, 1, 2)), "02/01/0987");
  EXPECT_EQ(StrToDateJMA("12/05/2024"), EncodeDate(2024, 5, 12));
  EXPECT_EQ(StrToDateJMA(" 1/2/2024"), EncodeDate(2024, 2, 1));
  // A plain EXPECT_THROW would not look at the message, which has to quote the refused text.
  try {
    StrToDateJMA("31/02/2024");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'31/02/2024' is not a valid date");
  }
  for (const char* refuse : {"", "12-05-2024", "12/05", "12/05/2024 10:00", "2024/05/12x"})
    EXPECT_THROW(StrToDateJMA(refuse), EConvertError) << refuse;
}

TEST_F(FixedDates, DateTimeTextsLeaveOutMidnight) {
  // 99 is neither result code, so the check for 0 proves that the routine writes it on success
  // too.
  int32_t code = 99;
  EXPECT_EQ(DateHeureToStrCode(code, false, EncodeDate(2024, 5, 12)), "12/05/2024");
  EXPECT_EQ(code, 0);
  TDateTime t = EncodeDateTime(2024, 5, 12, 14, 30, 5, 250);
  EXPECT_EQ(DateHeureToStr(false, t), "12/05/2024 14:30:05");
  EXPECT_EQ(DateHeureToStr(true, t), "12/05/2024 14:30:05.250");
  // The time is left out by value, not by how it looks: one millisecond after midnight still
  // prints 00:00:00.
  EXPECT_EQ(DateHeureToStr(false, EncodeDateTime(2024, 5, 12, 0, 0, 0, 1)),
            "12/05/2024 00:00:00");

  EXPECT_EQ(DateHeureToStrISO(code, false, true, t), "2024-05-12");
  EXPECT_EQ(DateHeureToStrISO(code, false, false, t), "2024-05-12 14:30:05");
  EXPECT_EQ(DateHeureToStrISO(code, true, false, t), "2024-05-12 14:30:05.250");
  EXPECT_EQ(DateHeureToStrISO(code, true, false, EncodeDate(2024, 5, 12)), "2024-05-12");
  EXPECT_EQ(code, 0);

  EXPECT_EQ(HeureToStr(false, t), "14:30:05");
  EXPECT_EQ(HeureToStr(true, EncodeTime(9, 5, 0, 7)), "09:05:00.007");

  // A value that is no valid date is written as day zero, 30/12/1899, with code -1. The text looks
  // like a real date, so the code must be checked.
  EXPECT_EQ(DateHeureToStrCode(code, false, std::nan("")), "30/12/1899");
  EXPECT_EQ(code, -1);
  EXPECT_EQ(DateHeureToStrISO(code, false, false, 1e9), "1899-12-30");
  EXPECT_EQ(code, -1);
}

// "am" or "pm" switches to month first: "05/12/2024 2:30:00 PM" is 12 May, at 14:30. 12:10 am is
// ten past midnight and 12:10 pm stays 12:10, while 13 with pm is refused. A time alone reads as
// that time on day zero.
TEST_F(FixedDates, ReadingDateTimes) {
  struct Case {
    const char* texte;
    TDateTime valeur;  // -1 when the text does not read
  } cases[] = {
      {"12/05/2024 14.30.00", EncodeDateTime(2024, 5, 12, 14, 30, 0, 0)},
      {"12/05/2024 14:30:00", EncodeDateTime(2024, 5, 12, 14, 30, 0, 0)},
      {"12/05/2024 14:30", EncodeDateTime(2024, 5, 12, 14, 30, 0, 0)},
      {"12/05/2024 14.30.15.250", EncodeDateTime(2024, 5, 12, 14, 30, 15, 250)},
      {"12/05/2024", EncodeDate(2024, 5, 12)},
      {"05/12/2024 2:30:00 PM", EncodeDateTime(2024, 5, 12, 14, 30, 0, 0)},
      {"05/12/2024 12:10:00 am", EncodeDateTime(2024, 5, 12, 0, 10, 0, 0)},
      {"05/12/2024 12:10:00 pm", EncodeDateTime(2024, 5, 12, 12, 10, 0, 0)},
      {"14:30:00", EncodeTime(14, 30, 0, 0)},
      {"", -1},
      {"31/02/2024 10:00:00", -1},
      {"12/05/2024 25:00:00", -1},
      {"05/12/2024 13:00:00 pm", -1},
      {"12/05/2024 14:30:00 later", -1},
      {"garbage", -1},
  };
  for (const Case& c : cases) {
    int32_t code = 99;
    EXPECT_EQ(StrToDateHeureCode(c.texte, code), c.valeur) << c.texte;
    // -1 is also the number of a real day, 29/12/1899, so the code is the surer sign of failure.
    EXPECT_EQ(code, c.valeur == -1 ? -1 : 0) << c.texte;
  }
  EXPECT_EQ(StrToDateHeure("x"), -1);
}

TEST_F(FixedDates, CompactForms) {
  TDateTime t = EncodeDateTime(2024, 5, 12, 14, 30, 0, 0);
  EXPECT_EQ(DateHeureToStrCompacte("-", t), "20240512-143000");
  EXPECT_EQ(DateHeureToStrCompacte("", EncodeDate(987, 1, 2)), "09870102000000");
  EXPECT_EQ(StrToDateHeureCompacte("20240512-143000", "-"), t);
  EXPECT_EQ(StrToDateHeureCompacte(" 20240512 _ 143000 ", "_"), t);
  EXPECT_EQ(StrToDateHeureCompacte(" 20240512 ", "-"), EncodeDate(2024, 5, 12));
  // Days before 30/12/1899 are negative numbers, so joining date and time must give the same value
  // as EncodeDateTime there too.
  EXPECT_EQ(StrToDateHeureCompacte("18500101-060000", "-"),
            EncodeDateTime(1850, 1, 1, 6, 0, 0, 0));
  // Short times are filled with zeros on the left: "93000" is read as 09:30:00 and "5" as
  // 00:00:05.
  EXPECT_EQ(StrCompacteToHeure("93000"), EncodeTime(9, 30, 0, 0));
  EXPECT_EQ(StrCompacteToHeure("5"), EncodeTime(0, 0, 5, 0));
  EXPECT_EQ(StrCompacteToDate("20240512"), EncodeDate(2024, 5, 12));
  // "20240231" has the right shape but names no real day, so the calendar is checked as well as
  // the digits.
  for (const char* refuse : {"20240231", "2024xx12", "2024", ""})
    EXPECT_THROW(StrCompacteToDate(refuse), EConvertError) << refuse;
  EXPECT_THROW(StrCompacteToHeure("250000"), EConvertError);
  EXPECT_THROW(StrToDateHeureCompacte("20240512-1430x0", "-"), EConvertError);
}

TEST_F(FixedDates, EnglishMonthNames) {
  EXPECT_EQ(NomMoisAnglais(1), "January");
  EXPECT_EQ(NomMoisAnglais(9), "September");
  EXPECT_EQ(NomMoisAnglais(12), "December");
  // Months run from 1 to 12, and a number outside that range gives an empty text, not an
  // exception.
  EXPECT_EQ(NomMoisAnglais(0), "");
  EXPECT_EQ(NomMoisAnglais(13), "");
}
