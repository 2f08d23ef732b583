// Calendar arithmetic on platform times for the formula functions: day numbers to and
// from calendar dates, moving a time by seconds or by calendar units.
#pragma once
#include <cstdint>

#include "rivov/types.h"

namespace rivov::formula {

struct CivilTime {
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool has_date = true, has_time = true;
};

CivilTime ToCivil(const TIMEDATE& time);
// nullopt-free: a date outside the platform's range gives the "no time" value.
TIMEDATE FromCivil(const CivilTime& civil);
TIMEDATE AddSeconds(const TIMEDATE& time, double seconds);

}  // namespace rivov::formula
