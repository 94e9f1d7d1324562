/*
 * Converts between calendar fields and a real day count, using the std::chrono calendar for the
 * day part and plain arithmetic for the time. The Try forms validate and answer with a bool, the
 * raising forms wrap them, and DecodeDateTime goes the other way and feeds the text form. The sign
 * belongs to the day part while the time is a magnitude, so joining and splitting must treat
 * negative days apart.
 */
#include "foundation/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/number_format.h"
#include "platform/exceptions.h"

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days(year(1899) / December / 30);
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr double kLastDay = 2958465.0;  // 9999-12-31

}  // namespace

bool TryEncodeDate(int y, int m, int d, TDateTime& result) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(d))};
  // The range test above lets 30 February through; ok() refuses it by the length of the month,
  // leap years included.
  if (!ymd.ok()) return false;
  result = double((sys_days(ymd) - kEpoch).count());
  return true;
}

bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& result) {
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return false;
  result = (((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / kMillisecondsPerDay;
  return true;
}

bool TryEncodeDateTime(int y, int m, int d, int h, int n, int s, int ms, TDateTime& result) {
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(y, m, d, date) || !TryEncodeTime(h, n, s, ms, time)) return false;
  // For a negative day the time is taken away so that its magnitude stays readable: 1899-12-29
  // 06:00 is day -1 with 0.25, stored as -1.25, not -0.75.
  result = date >= 0 ? date + time : date - time;
  return true;
}

TDateTime EncodeDate(int y, int m, int d) {
  TDateTime result = 0;
  if (!TryEncodeDate(y, m, d, result)) throw EConvertError("Invalid argument to date encode");
  return result;
}

TDateTime EncodeTime(int h, int n, int s, int ms) {
  TDateTime result = 0;
  if (!TryEncodeTime(h, n, s, ms, result)) throw EConvertError("Invalid argument to time encode");
  return result;
}

TDateTime EncodeDateTime(int y, int m, int d, int h, int n, int s, int ms) {
  TDateTime date = EncodeDate(y, m, d);
  TDateTime time = EncodeTime(h, n, s, ms);
  return date >= 0 ? date + time : date - time;
}

t_dateTimeParts DecodeDateTime(TDateTime value) {
  t_dateTimeParts parts;
  if (!std::isfinite(value) || std::fabs(value) > kLastDay + 1) return parts;
  double whole = std::trunc(value);
  // For 1.9999999999 this rounds to 86400000, a full day, which the branch below turns into day 2
  // at midnight, so the hour cannot read 24.
  double ms = std::nearbyint(std::fabs(value - whole) * kMillisecondsPerDay);
  if (ms >= kMillisecondsPerDay) {
    ms -= kMillisecondsPerDay;
    whole += value < 0 ? -1 : 1;
  }
  year_month_day ymd{kEpoch + days(int64_t(whole))};
  parts.year = int(ymd.year());
  parts.month = int(unsigned(ymd.month()));
  parts.day = int(unsigned(ymd.day()));
  int64_t t = int64_t(ms);
  parts.millisecond = int(t % 1000);
  parts.second = int(t / 1000 % 60);
  parts.minute = int(t / 60000 % 60);
  parts.hour = int(t / 3600000);
  return parts;
}

TDateTime Now() {
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  TDateTime result = 0;
  // A leap second can make tm_sec 60, which TryEncodeTime refuses, leaving the result at 0; hence
  // the cap at 59.
  TryEncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, std::min(local.tm_sec, 59), ms, result);
  return result;
}

std::string DateTimeToText(TDateTime value) {
  t_dateTimeParts p = DecodeDateTime(value);
  return FormatInt(p.year, 0, 4) + "-" + FormatInt(p.month, 0, 2) + "-" + FormatInt(p.day, 0, 2) +
         " " + FormatInt(p.hour, 0, 2) + ":" + FormatInt(p.minute, 0, 2) + ":" +
         FormatInt(p.second, 0, 2);
}
