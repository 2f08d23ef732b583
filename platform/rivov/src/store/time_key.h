// Times as one ordered integer for storage and comparisons: hundredths of a second since
// day 0 of the platform's day numbers. Stored files depend on this mapping.
#pragma once
#include <cstdint>

#include "rivov/types.h"

namespace rivov {

constexpr int64_t kTicksPerDay = 8640000;  // hundredths of a second in a day

inline int64_t TimeKey(const TIMEDATE& time) {
  return static_cast<int64_t>(time.Innards[1]) * kTicksPerDay + time.Innards[0];
}

inline TIMEDATE TimeFromKey(int64_t key) {
  TIMEDATE time;
  time.Innards[0] = static_cast<uint32_t>(key % kTicksPerDay);
  time.Innards[1] = static_cast<uint32_t>(key / kTicksPerDay);
  return time;
}

}  // namespace rivov
