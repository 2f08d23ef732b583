/*
 * Reads the machine's monotonic clock as a nanosecond count, so the difference between two
 * readings is a duration that wall-clock changes cannot disturb.
 */
#include "common/ProfileClock.h"

#include <chrono>

namespace {

// Nanoseconds per second: the steady clock's tick.
constexpr int64_t kNanosecondsPerSecond = 1000000000;

}  // namespace

int64_t CSteadyProfileClock::Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

int64_t CSteadyProfileClock::TicksPerSecond() { return kNanosecondsPerSecond; }
