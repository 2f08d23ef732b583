// Calendar arithmetic over the standard library's proleptic Gregorian calendar.
#include "time/time_value.h"

#include <chrono>

namespace rivov {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Day numbers are days since 1970-01-01 shifted by the epoch's own day number.
int64_t UnixDays(uint32_t day) { return static_cast<int64_t>(day) - kUnixEpochDay; }

}  // namespace

// `*out` is written only on success, so a caller's earlier value survives a refused date.
bool DayFromCivil(int year, unsigned month, unsigned day, uint32_t* out) {
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // ok() refuses dates such as February 30, and must come before the conversion to a day count.
  if (year < -4713 || year > 9999 || !date.ok()) return false;
  // 1970-01-01 counts as 0 and becomes 2440588.
  const int64_t number = sys_days(date).time_since_epoch().count() + kUnixEpochDay;
  // The year test alone is too coarse: most of year -4713 lies before day 0.
  if (number < 0 || number > kLastValidDay) return false;
  *out = static_cast<uint32_t>(number);
  return true;
}

// Does no range checks; FormatTime tests both halves before calling.
CivilTime CivilFromTime(uint32_t day, uint32_t hundredths) {
  const std::chrono::year_month_day date{sys_days(days(UnixDays(day)))};
  CivilTime civil;
  civil.year = static_cast<int>(date.year());
  civil.month = static_cast<unsigned>(date.month());
  civil.day = static_cast<unsigned>(date.day());
  // 4530615 hundredths split into 12 hours, 35 minutes, 6 seconds and 15 hundredths.
  civil.hour = hundredths / 360000;
  civil.minute = hundredths / 6000 % 60;
  civil.second = hundredths / 100 % 60;
  civil.hundredth = hundredths % 100;
  return civil;
}

}  // namespace rivov
