// The pre-pass of the line difference: lines without a partner on the other side never
// match, and lines with very many partners are kept out of the bisection where they stand
// in a run of such lines, which keeps the bisection's cost small.
#include <cmath>

#include "compare/diff/DiffSide.h"

namespace {

// Marks of the pre-pass.
enum : uint8_t { KEEP = 0, DISCARD = 1, PROVISIONAL = 2 };

// How many partners make a line provisional: more than (int)sqrt(n) x 5.
int32_t ManyPartners(int32_t lines) { return static_cast<int32_t>(std::sqrt(static_cast<double>(lines))) * 5; }

// Sub-runs of provisional lines at least this long are kept in a run of `length` lines.
int32_t SubRunMinimum(int32_t length) { return static_cast<int32_t>(std::sqrt(length * 0.25)); }

// Keeps every provisional line of a sub-run that reaches the minimum (from its start on).
void KeepLongSubRuns(uint8_t* run, int32_t length, int32_t minimum) {
  int32_t consecutive = 0;
  for (int32_t j = 0; j < length; ++j) {
    if (run[j] != PROVISIONAL) {
      consecutive = 0;
    } else if (++consecutive == minimum) {
      j -= consecutive;  // back to the sub-run's start; its lines now count past the minimum
    } else if (consecutive > minimum) {
      run[j] = KEEP;
    }
  }
}

// From one end of a run (step +1 or -1 from `first`), keeps provisional lines until three
// discard lines in a row, or a discard line at least 8 lines in.
void KeepProvisionalNearEnd(uint8_t* first, int32_t length, int32_t step) {
  int32_t discards = 0;
  for (int32_t j = 0; j < length; ++j) {
    uint8_t& mark = first[j * step];
    if (j >= 8 && mark == DISCARD) break;
    if (mark == PROVISIONAL) {
      mark = KEEP;
      discards = 0;
    } else if (mark == KEEP) {
      discards = 0;
    } else if (++discards == 3) {
      break;
    }
  }
}

// Handles the run that starts at discard line `i`; answers the line after which to go on.
int32_t SettleRun(uint8_t* marks, int32_t count, int32_t i) {
  int32_t end = i;
  int32_t provisional = 0;
  for (; end < count && marks[end] != KEEP; ++end) provisional += marks[end] == PROVISIONAL;
  for (; marks[end - 1] == PROVISIONAL; --end, --provisional) marks[end - 1] = KEEP;
  const int32_t length = end - i;
  if (provisional * 4 > length) {
    for (int32_t j = i; j < end; ++j)
      if (marks[j] == PROVISIONAL) marks[j] = KEEP;
    return i;
  }
  KeepLongSubRuns(marks + i, length, SubRunMinimum(length));
  KeepProvisionalNearEnd(marks + i, length, 1);
  KeepProvisionalNearEnd(marks + end - 1, length, -1);
  return end - 1;
}

}  // namespace

void DiscardUnanchoredLines(DiffSide& side, const std::vector<int32_t>& otherClassCounts) {
  const int32_t many = ManyPartners(side.count);
  std::vector<uint8_t> marks(side.count, KEEP);
  for (int32_t i = 0; i < side.count; ++i) {
    const int32_t partners = otherClassCounts[side.classes[i]];
    marks[i] = partners == 0 ? DISCARD : partners > many ? PROVISIONAL : KEEP;
  }
  for (int32_t i = 0; i < side.count; ++i) {
    if (marks[i] == PROVISIONAL)
      marks[i] = KEEP;  // not inside a run
    else if (marks[i] == DISCARD)
      i = SettleRun(marks.data(), side.count, i);
  }
  side.changed.assign(static_cast<size_t>(side.count) + 2, 0);
  side.realIndex.clear();
  side.values.clear();
  for (int32_t i = 0; i < side.count; ++i) {
    if (marks[i] != KEEP) {
      side.changed[i] = 1;
    } else {
      side.realIndex.push_back(i);
      side.values.push_back(side.classes[i]);
    }
  }
}
