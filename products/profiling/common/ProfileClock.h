// The counter every profile time is read from: ticks and ticks per second. A profile is
// given its clock, so tests can feed it fixed ticks.
#pragma once
#include <cstdint>

class IProfileClock {
 public:
  virtual ~IProfileClock() = default;
  virtual int64_t Now() = 0;
  virtual int64_t TicksPerSecond() = 0;
};

// The steady clock of the machine, in nanoseconds.
class CSteadyProfileClock : public IProfileClock {
 public:
  int64_t Now() override;
  int64_t TicksPerSecond() override;
};
