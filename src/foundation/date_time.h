#pragma once
// Dates and times as the files store them: a TDateTime counts days since
// 1899-12-30 00:00 and its fraction is the time of day (for a date before that day
// the value is negative and the fraction still counts forwards into the day).

#include <string>

using TDateTime = double;

// 1970-01-01 00:00:00.
constexpr TDateTime UnixDateDelta = 25569.0;

// Years 1 to 9999; false for a date or time that does not exist.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                       int millisecond, TDateTime& result);
// The raising forms throw EConvertError.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond);

struct t_dateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
// Rounded to the millisecond. Values that are not finite or beyond year 9999 give 1899-12-30.
t_dateTimeParts DecodeDateTime(TDateTime value);

// The current local date and time.
TDateTime Now();

// "yyyy-mm-dd hh:nn:ss".
std::string DateTimeToText(TDateTime value);
