// Calendar arithmetic: day numbers count from 4714-11-24 BC (1970-01-01 is 2440588).
#include "formula/formula_time.h"

#include <cmath>

#include "rivov/time.h"

namespace rivov::formula {

namespace {

// Converts between platform times and calendar fields by way of a plain count of days. ToCivil
// splits a time, FromCivil carries overflowing fields and joins them again, and AddSeconds moves a
// time without using the calendar. Innards[1] holds the day number and Innards[0] the hundredths
// of a second within the day; either may be marked absent.
constexpr int64_t kUnixEpochDay = 2440588;
constexpr int64_t kHundredthsPerDay = TIME_HUNDREDTHS_PER_DAY;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so the leap day comes last. 1970-01-01 becomes year 1969, day
  // 306, and the sum is 719468 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int64_t* m, int64_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = yoe + era * 400 + (*m <= 2);
}

TIMEDATE NoTime() {
  TIMEDATE none;
  TimeConstantSet(TIME_CONSTANT_NONE, &none);
  return none;
}

}  // namespace

CivilTime ToCivil(const TIMEDATE& time) {
  CivilTime civil;
  civil.has_date = time.Innards[1] != TIME_PART_ABSENT;
  civil.has_time = time.Innards[0] != TIME_PART_ABSENT;
  if (civil.has_date)
    CivilFromDays(static_cast<int64_t>(time.Innards[1]) - kUnixEpochDay, &civil.year, &civil.month,
                  &civil.day);
  if (civil.has_time) {
    // Hundredths are dropped here, so ToCivil followed by FromCivil gives a whole second.
    const int64_t seconds = time.Innards[0] / 100;
    civil.hour = seconds / 3600;
    civil.minute = seconds / 60 % 60;
    civil.second = seconds % 60;
  }
  return civil;
}

TIMEDATE FromCivil(const CivilTime& civil) {
  // Months and seconds may overflow their ranges: carry them first.
  int64_t year = civil.year + (civil.month - 1) / 12, month = (civil.month - 1) % 12;
  // Month 0 gives -1 here and becomes December of the year before.
  if (month < 0) month += 12, --year;
  int64_t total = (DaysFromCivil(year, month + 1, 1) + civil.day - 1) * 86400 +
                  civil.hour * 3600 + civil.minute * 60 + civil.second;
  // Rounds down, so that `second` stays in 0..86399 for dates before 1970 too.
  int64_t day = (total >= 0 ? total : total - 86399) / 86400;
  const int64_t second = total - day * 86400;
  day += kUnixEpochDay;
  if (day < 0 || day > 0x7FFFFFFF) return NoTime();
  TIMEDATE time;
  time.Innards[1] = civil.has_date ? static_cast<uint32_t>(day) : TIME_PART_ABSENT;
  time.Innards[0] = civil.has_time ? static_cast<uint32_t>(second * 100) : TIME_PART_ABSENT;
  return time;
}

TIMEDATE AddSeconds(const TIMEDATE& time, double seconds) {
  if (time.Innards[1] == TIME_PART_ABSENT || !std::isfinite(seconds)) return time;
  // The bound keeps the conversion to hundredths well inside 64 bits.
  if (std::fabs(seconds) > 1e12) return NoTime();
  const int64_t hundredths = time.Innards[0] == TIME_PART_ABSENT ? 0 : time.Innards[0];
  const int64_t total = static_cast<int64_t>(time.Innards[1]) * kHundredthsPerDay + hundredths +
                        static_cast<int64_t>(std::llround(seconds * 100));
  if (total < 0) return NoTime();
  TIMEDATE out;
  out.Innards[1] = static_cast<uint32_t>(total / kHundredthsPerDay);
  // A date alone stays one when moved by whole days; 3600 seconds give it a time part of 360000.
  out.Innards[0] = time.Innards[0] == TIME_PART_ABSENT && total % kHundredthsPerDay == 0
                       ? TIME_PART_ABSENT
                       : static_cast<uint32_t>(total % kHundredthsPerDay);
  return out;
}

}  // namespace rivov::formula
