// Times: 8 bytes {hundredths of a second since midnight UTC, day number}. Day numbers
// count days on the proleptic Gregorian calendar from 4714-11-24 BC (so 1970-01-01 is
// day 2440588); they are stored in databases and must never change.
#pragma once
#include "types.h"

// A half holding this value is absent ("no time part", "no date part").
#define TIME_PART_ABSENT 0xFFFFFFFFu
#define TIME_HUNDREDTHS_PER_DAY 8640000u

// TimeConstantSet kinds: "no time" (both halves absent; also the wildcard replica id),
// the earliest (both halves 0, the empty time an unset value reads as) and the latest time.
#define TIME_CONSTANT_NONE 0
#define TIME_CONSTANT_EARLIEST 1
#define TIME_CONSTANT_LATEST 2

// Making times.
RIVOV_API void TimeNow(TIMEDATE* out);
RIVOV_API void TimeConstantSet(uint16_t kind, TIMEDATE* out);
// A time from a day number and hundredths of a second; -1 leaves that part absent.
RIVOV_API STATUS TimeValueConvert(int32_t day, int32_t hundredths, TIMEDATE* out);

// Comparing: -1, 0, 1 (date first, then time of day); seconds from `b` to `a`.
RIVOV_API int TimeCompare(const TIMEDATE* a, const TIMEDATE* b);
RIVOV_API int64_t TimeDiffSeconds(const TIMEDATE* a, const TIMEDATE* b);

// Text: "YYYY-MM-DD HH:MM:SS" (date or time alone when the other part is absent; "" for
// no time and for the empty time: both parts 0, as an unset time reads, or its date alone).
// `format` is reserved and passed as NULL. TextToTime reads that form and ISO 8601 forms
// ("YYYY-MM-DDTHH:MM:SS[.fff][Z|+hh:mm]"); given international settings (`intl`, an
// INTLSETTINGS) also dates in their order and separator ("01/02/2003"), perhaps followed
// by a blank and a time. TimeToText passes `intl` over.
RIVOV_API STATUS TimeToText(const void* intl, const void* format, const TIMEDATE* time,
                            char* buffer, uint16_t size, uint16_t* length);
RIVOV_API STATUS TextToTime(const void* intl, const void* format, const char* text,
                            uint16_t length, TIMEDATE* out);
