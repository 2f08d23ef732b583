// Making and comparing times; the clock.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "rivov/status.h"
#include "rivov/time.h"
#include "time/time_now.h"
#include "time/time_value.h"

namespace {

// Indexes into Innards: word 0 holds hundredths of a second since midnight, word 1 the day number.
enum Half { kTimeOfDay = 0, kDay = 1 };

// An absent half counts as 0 in differences.
int64_t PresentOrZero(uint32_t half) { return half == TIME_PART_ABSENT ? 0 : half; }

}  // namespace

namespace rivov {

// Strictly increasing within the process: two saves in one hundredth of a second (or
// across a clock step back) still get distinct, ordered times.
TIMEDATE Now() {
  using namespace std::chrono;
  // Shared by all threads: the last answer given, as hundredths on the day-number scale.
  static std::atomic<int64_t> last{0};
  // Counted from day number 0 rather than 1970, so one division below splits day from time of day;
  // the product needs 64 bits.
  const int64_t clock =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 10 +
      static_cast<int64_t>(kUnixEpochDay) * TIME_HUNDREDTHS_PER_DAY;
  int64_t previous = last.load(), centis;
  // A failed exchange reloads `previous`, so the candidate is worked out again from the newest
  // answer.
  do {
    // With a previous answer of 500, a clock reading of 500 or 480 gives 501, and 620 gives 620.
    centis = std::max(clock, previous + 1);
  } while (!last.compare_exchange_weak(previous, centis));
  TIMEDATE now;
  now.Innards[kTimeOfDay] = static_cast<uint32_t>(centis % TIME_HUNDREDTHS_PER_DAY);
  now.Innards[kDay] = static_cast<uint32_t>(centis / TIME_HUNDREDTHS_PER_DAY);
  return now;
}

}  // namespace rivov

RIVOV_API void TimeNow(TIMEDATE* out) {
  if (out) *out = rivov::Now();
}

RIVOV_API void TimeConstantSet(uint16_t kind, TIMEDATE* out) {
  if (!out) return;
  switch (kind) {
    case TIME_CONSTANT_EARLIEST:
      out->Innards[kTimeOfDay] = 0;
      out->Innards[kDay] = 0;
      break;
    case TIME_CONSTANT_LATEST:
      out->Innards[kTimeOfDay] = TIME_HUNDREDTHS_PER_DAY - 1;
      out->Innards[kDay] = rivov::kLastValidDay;
      break;
    // An unknown kind yields a time with both halves absent, not an error.
    default:
      out->Innards[kTimeOfDay] = TIME_PART_ABSENT;
      out->Innards[kDay] = TIME_PART_ABSENT;
      break;
  }
}

// Only -1 marks an absent half; other negatives are refused. `*out` is written only after both
// halves pass.
RIVOV_API STATUS TimeValueConvert(int32_t day, int32_t hundredths, TIMEDATE* out) {
  if (!out) return STATUS_ARGUMENT_INVALID;
  const bool day_ok = day == -1 || (day >= 0 && static_cast<uint32_t>(day) <= rivov::kLastValidDay);
  const bool time_ok =
      hundredths == -1 || (hundredths >= 0 && static_cast<uint32_t>(hundredths) < TIME_HUNDREDTHS_PER_DAY);
  if (!day_ok || !time_ok) return STATUS_TIME_INVALID;
  out->Innards[kTimeOfDay] = hundredths == -1 ? TIME_PART_ABSENT : static_cast<uint32_t>(hundredths);
  out->Innards[kDay] = day == -1 ? TIME_PART_ABSENT : static_cast<uint32_t>(day);
  return NOERROR;
}

// The day decides first. An absent half gets no special treatment here: its marker value is
// compared as a plain unsigned number.
RIVOV_API int TimeCompare(const TIMEDATE* a, const TIMEDATE* b) {
  for (int half : {kDay, kTimeOfDay}) {
    if (a->Innards[half] != b->Innards[half]) return a->Innards[half] < b->Innards[half] ? -1 : 1;
  }
  return 0;
}

RIVOV_API int64_t TimeDiffSeconds(const TIMEDATE* a, const TIMEDATE* b) {
  const int64_t days = PresentOrZero(a->Innards[kDay]) - PresentOrZero(b->Innards[kDay]);
  const int64_t centis = days * TIME_HUNDREDTHS_PER_DAY + PresentOrZero(a->Innards[kTimeOfDay]) -
                         PresentOrZero(b->Innards[kTimeOfDay]);
  // Division drops the fraction toward zero: 199 hundredths give 1 second, -199 give -1.
  return centis / 100;
}
