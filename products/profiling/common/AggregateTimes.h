// CAggregateTimes: what the calls of one procedure add up to: calls, self time, time with
// callees, averages, a share of a parent time and per-line statistics, in the display
// unit. A direct recursive call counts as a call; its time stays inside its caller's.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/FunctionCall.h"
#include "common/ProfiledModule.h"

// One line of a procedure over all its counted calls.
struct LineStatistics {
  int64_t count = 0;  // the counts of many calls
  int64_t ticks = 0;
  double time = 0;
  double average = 0;  // time / count
  double percent = 0;  // of the procedure's total time
};

class CAggregateTimes {
 public:
  explicit CAggregateTimes(const ProfiledModule* procedure) : procedure(procedure) {}

  // Counts one call node of the procedure, made from a call of `parent`; an instance adds
  // its ticks, those of its callees and its lines to the sums.
  void AddCall(const FunctionKey& parent, const CFunctionCall& call);
  // Times from the sums of the counted calls: ticks divided by `ticksPerUnit`; the share is
  // of `parentTime` (in the same unit). Nothing but zeros without calls.
  void Compute(double parentTime, double ticksPerUnit);

  double percentOfParent = 0;
  double average = 0;
  double averageWithChildren = 0;
  double selfTime = 0;
  double childrenTime = 0;
  int32_t calls = 0;
  std::vector<const CFunctionCall*> instances;  // counted calls not made by the procedure itself
  const ProfiledModule* procedure;
  std::map<int32_t, LineStatistics> lines;

 private:
  void ComputeLines(double totalTime, double ticksPerUnit);

  // The instances' ticks, and those of their callees other than the procedure itself.
  int64_t m_totalTicks = 0;
  int64_t m_childrenTicks = 0;
};

using AggregateMap = std::map<FunctionKey, std::unique_ptr<CAggregateTimes>>;

// An aggregate for every procedure, from one walk of the whole tree; calls of procedures
// without a record are left out.
AggregateMap BuildAggregates(const ProfiledModuleMap& procedures, const FunctionCallList& calls);
// For each procedure with a record that `selected`'s instances call directly, the aggregate
// of its calls from the last instance that calls it (the instances are not summed). One
// pass over the instances' calls.
AggregateMap BuildChildAggregates(const CAggregateTimes& selected, const ProfiledModuleMap& procedures);
