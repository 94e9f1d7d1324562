/*
 * Checks the conversion between calendar parts and a day number whose whole part counts days from
 * 30 December 1899 and whose fraction is the time of day. Cases run both ways, from parts to
 * number and from number back to parts or text. The rest fix the limits: years 1 to 9999, rounding
 * to the millisecond, refused parts, and the epoch as the result for unusable numbers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/date_time.h"
#include "platform/exceptions.h"

TEST(DateTime, DaysCountFromTheThirtiethOfDecember1899) {
  struct Case {
    int y, m, d;
    double days;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 29, -1}, {1900, 1, 1, 2}, {1970, 1, 1, 25569},
      {2000, 2, 29, 36585}, {2024, 2, 3, 45325}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    t_dateTimeParts p = DecodeDateTime(c.days);
    EXPECT_EQ(p.year, c.y);
    EXPECT_EQ(p.month, c.m);
    EXPECT_EQ(p.day, c.d);
  }
}

TEST(DateTime, TimeIsTheFractionForwardsIntoTheDayEvenBeforeTheEpoch) {
  EXPECT_EQ(EncodeDateTime(1900, 1, 1, 6, 0, 0, 0), 2.25);
  // The fraction adds to the magnitude, not to the signed value: day -1 with a quarter day for
  // 06:00 gives -1.25, not -0.75.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  EXPECT_EQ(DateTimeToText(-1.25), "1899-12-29 06:00:00");
  EXPECT_EQ(DateTimeToText(2.75), "1900-01-01 18:00:00");
}

TEST(DateTime, DecodingRoundsToTheMillisecond) {
  // 0.2 ms before midnight is nearer to midnight than to 23:59:59.999, so rounding has to carry
  // into the next date.
  TDateTime almostMidnight = 45325.0 + (86400000.0 - 0.2) / 86400000.0;
  EXPECT_EQ(DateTimeToText(almostMidnight), "2024-02-04 00:00:00");
  TDateTime t = EncodeDateTime(2024, 2, 3, 23, 59, 59, 999);
  t_dateTimeParts p = DecodeDateTime(t);
  EXPECT_EQ(p.hour, 23);
  EXPECT_EQ(p.second, 59);
  EXPECT_EQ(p.millisecond, 999);
  EXPECT_EQ(DateTimeToText(t), "2024-02-03 23:59:59");  // seconds are not rounded up
}

TEST(DateTime, InvalidPartsAreRefused) {
  TDateTime out = 0;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_FALSE(TryEncodeDate(10000, 1, 1, out));
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, out));
  EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, out));
  EXPECT_THROW(EncodeDateTime(2024, 2, 30, 10, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
}

TEST(DateTime, ValuesOutsideTheCalendarDecodeToTheEpoch) {
  EXPECT_EQ(DateTimeToText(std::numeric_limits<double>::quiet_NaN()), "1899-12-30 00:00:00");
  EXPECT_EQ(DateTimeToText(1e300), "1899-12-30 00:00:00");
}

TEST(DateTime, NowIsAfterThisCodeWasWritten) {
  EXPECT_GT(Now(), EncodeDate(2024, 1, 1));
}
