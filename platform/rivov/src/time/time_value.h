// Conversions between times and calendar fields, shared by the time calls and the value
// renderer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "rivov/formula.h"
#include "rivov/types.h"

namespace rivov {

// Calendar fields of one time, UTC; `year` may be negative (astronomical numbering).
struct CivilTime {
  int year = 0;
  unsigned month = 1, day = 1;
  unsigned hour = 0, minute = 0, second = 0, hundredth = 0;
};

// Day numbers: 1970-01-01 is this day; days after 9999-12-31 are not valid dates.
constexpr uint32_t kUnixEpochDay = 2440588;
constexpr uint32_t kLastValidDay = 5373484;

// The day number of a calendar date; false for a date that does not exist or is out of
// range.
bool DayFromCivil(int year, unsigned month, unsigned day, uint32_t* out);
// The calendar fields of a day number (<= kLastValidDay) and hundredths of the day.
CivilTime CivilFromTime(uint32_t day, uint32_t hundredths);

// Text forms: "YYYY-MM-DD HH:MM:SS", the date or time alone when the other half is
// absent, "" for no time and for the empty time (both halves 0, as an unset time reads,
// or its date alone). Format answers STATUS_TIME_INVALID for halves out of range;
// Parse also reads ISO 8601 forms, with `intl` dates in the machine's own order too, and
// answers STATUS_TIME_TEXT_INVALID.
STATUS FormatTime(const TIMEDATE& time, std::string* out);
STATUS ParseTime(std::string_view text, TIMEDATE* out, const INTLSETTINGS* intl = nullptr);

}  // namespace rivov
