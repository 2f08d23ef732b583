#include "common/AggregateTimes.h"

#include <algorithm>
#include <utility>

#include "common/CallWalk.h"

namespace {

constexpr double PERCENT = 100.0;

// `part` as a percentage of `whole`; 0 of nothing.
double Percent(double part, double whole) { return whole > 0 ? part / whole * PERCENT : 0; }

}  // namespace

// The sums are taken as the calls are counted: an instance's callees and lines lie beside it.
// Each call's lines are in ascending order, so the entry after the last one found is where
// the next line is looked for first.
void CAggregateTimes::AddCall(const FunctionKey& parent, const CFunctionCall& call) {
  ++calls;
  if (parent == call.Key()) return;
  instances.push_back(&call);
  m_totalTicks += call.Ticks();
  for (const CFunctionCall& child : call.children)
    if (child.Key() != call.Key()) m_childrenTicks += child.elapsed;
  auto at = lines.begin();
  for (const auto& [line, times] : call.lines) {
    at = lines.try_emplace(at, line);
    at->second.count += times.count;
    at->second.ticks += times.ticks;
    ++at;
  }
}

void CAggregateTimes::Compute(double parentTime, double ticksPerUnit) {
  percentOfParent = average = averageWithChildren = selfTime = childrenTime = 0;
  if (calls < 1) return;
  childrenTime = static_cast<double>(m_childrenTicks) / ticksPerUnit;
  selfTime = static_cast<double>(m_totalTicks - m_childrenTicks) / ticksPerUnit;
  average = selfTime / calls;
  const double totalTime = selfTime + childrenTime;
  averageWithChildren = totalTime / calls;
  percentOfParent = Percent(totalTime, parentTime);
  ComputeLines(totalTime, ticksPerUnit);
}

void CAggregateTimes::ComputeLines(double totalTime, double ticksPerUnit) {
  for (auto& [line, statistics] : lines) {
    if (statistics.count <= 0) continue;
    statistics.time = static_cast<double>(statistics.ticks) / ticksPerUnit;
    statistics.average = statistics.time / statistics.count;
    statistics.percent = Percent(statistics.time, totalTime);
  }
}

// The instances are taken from the last: a callee's aggregate belongs to the first instance
// met that calls it, and later calls of it from earlier instances are passed over.
AggregateMap BuildChildAggregates(const CAggregateTimes& selected, const ProfiledModuleMap& procedures) {
  AggregateMap aggregates;
  std::map<FunctionKey, const CFunctionCall*> owners;
  for (auto instance = selected.instances.rbegin(); instance != selected.instances.rend(); ++instance)
    for (const CFunctionCall& callee : (*instance)->children) {
      const FunctionKey key = callee.Key();
      const auto record = procedures.find(key);
      if (record == procedures.end()) continue;
      const auto [owner, added] = owners.try_emplace(key, *instance);
      if (owner->second != *instance) continue;
      if (added) aggregates.emplace(key, std::make_unique<CAggregateTimes>(record->second.get()));
      aggregates.at(key)->AddCall(FunctionKey{}, callee);
    }
  return aggregates;
}

// The aggregates are found by key in a sorted vector beside the map: one walk of the tree
// looks up every call.
AggregateMap BuildAggregates(const ProfiledModuleMap& procedures, const FunctionCallList& calls) {
  AggregateMap aggregates;
  std::vector<std::pair<FunctionKey, CAggregateTimes*>> byKey;
  byKey.reserve(procedures.size());
  for (const auto& [key, procedure] : procedures) {
    auto aggregate = std::make_unique<CAggregateTimes>(procedure.get());
    byKey.emplace_back(key, aggregate.get());
    aggregates.emplace_hint(aggregates.end(), key, std::move(aggregate));
  }
  const auto before = [](const std::pair<FunctionKey, CAggregateTimes*>& entry, const FunctionKey& key) {
    return entry.first < key;
  };
  WalkCalls(calls, true, [&](const FunctionKey& parent, const CFunctionCall& call) {
    const FunctionKey key = call.Key();
    const auto found = std::lower_bound(byKey.begin(), byKey.end(), key, before);
    if (found != byKey.end() && found->first == key) found->second->AddCall(parent, call);
  });
  return aggregates;
}
