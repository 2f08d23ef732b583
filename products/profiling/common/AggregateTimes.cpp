#include "common/AggregateTimes.h"

#include "common/CallWalk.h"

namespace {

constexpr double PERCENT = 100.0;

// `part` as a percentage of `whole`; 0 of nothing.
double Percent(double part, double whole) { return whole > 0 ? part / whole * PERCENT : 0; }

}  // namespace

void CAggregateTimes::AddCall(const FunctionKey& parent, const CFunctionCall& call) {
  ++calls;
  if (parent != call.Key()) instances.push_back(&call);
}

void CAggregateTimes::Compute(double parentTime, double ticksPerUnit) {
  percentOfParent = average = averageWithChildren = selfTime = childrenTime = 0;
  if (calls < 1) return;
  int64_t totalTicks = 0, childrenTicks = 0;
  for (const CFunctionCall* instance : instances) {
    totalTicks += instance->elapsed;
    for (const auto& child : instance->children)
      if (child->Key() != instance->Key()) childrenTicks += child->elapsed;
  }
  childrenTime = static_cast<double>(childrenTicks) / ticksPerUnit;
  selfTime = static_cast<double>(totalTicks - childrenTicks) / ticksPerUnit;
  average = selfTime / calls;
  const double totalTime = selfTime + childrenTime;
  averageWithChildren = totalTime / calls;
  percentOfParent = Percent(totalTime, parentTime);
  ComputeLines(totalTime, ticksPerUnit);
}

void CAggregateTimes::ComputeLines(double totalTime, double ticksPerUnit) {
  lines.clear();
  for (const CFunctionCall* instance : instances)
    for (const auto& [line, times] : instance->lines) {
      LineStatistics& statistics = lines[line];
      statistics.count += times.count;
      statistics.ticks += times.ticks;
    }
  for (auto& [line, statistics] : lines) {
    if (statistics.count <= 0) continue;
    statistics.time = static_cast<double>(statistics.ticks) / ticksPerUnit;
    statistics.average = statistics.time / statistics.count;
    statistics.percent = Percent(statistics.time, totalTime);
  }
}

void BuildAggregate(const ProfiledModule& procedure, const FunctionCallList& calls, bool recurse,
                    const AggregateSink& sink) {
  auto aggregate = std::make_unique<CAggregateTimes>(&procedure);
  WalkCalls(calls, recurse, [&](const FunctionKey& parent, const CFunctionCall& call) {
    if (call.Key() == procedure.key) aggregate->AddCall(parent, call);
  });
  sink(std::move(aggregate));
}

AggregateMap BuildAggregates(const ProfiledModuleMap& procedures, const FunctionCallList& calls) {
  AggregateMap aggregates;
  for (const auto& [key, procedure] : procedures)
    aggregates.emplace(key, std::make_unique<CAggregateTimes>(procedure.get()));
  WalkCalls(calls, true, [&](const FunctionKey& parent, const CFunctionCall& call) {
    const auto aggregate = aggregates.find(call.Key());
    if (aggregate != aggregates.end()) aggregate->second->AddCall(parent, call);
  });
  return aggregates;
}
