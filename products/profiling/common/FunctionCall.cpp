/*
 * Keeps line times sorted by line number, works out how long a call lasted, and frees deep call
 * trees without recursion.
 */
#include "common/FunctionCall.h"

#include <algorithm>

LineTimes& LineMap::operator[](int32_t line) {
  // Finds the line's own entry or the place where a new one keeps the order. An insert can move
  // entries, so don't hold a returned reference across another lookup.
  auto at = std::lower_bound(m_entries.begin(), m_entries.end(), line,
                             [](const Entry& entry, int32_t wanted) { return entry.first < wanted; });
  if (at == m_entries.end() || at->first != line) at = m_entries.insert(at, Entry{line, LineTimes{}});
  return at->second;
}

void LineMap::Assign(std::vector<Entry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& left, const Entry& right) { return left.first < right.first; });
  size_t kept = 0;
  for (const Entry& entry : entries) {
    if (kept > 0 && entries[kept - 1].first == entry.first) entries[kept - 1] = entry;
    else entries[kept++] = entry;
  }
  entries.resize(kept);
  m_entries = std::move(entries);
}

int64_t CFunctionCall::Ticks() const {
  if (elapsed != 0) return elapsed;
  int64_t callees = 0;
  for (const CFunctionCall& child : children) callees += child.elapsed;
  return callees;
}

CFunctionCall::~CFunctionCall() {
  const auto hasCalls = [](const CFunctionCall& call) { return !call.children.empty(); };
  if (std::none_of(children.begin(), children.end(), hasCalls)) return;  // the list frees them itself
  std::vector<FunctionCallList> pending;
  pending.push_back(std::move(children));
  while (!pending.empty()) {
    // Moved out first, because the pushes below can reallocate `pending`.
    FunctionCallList calls = std::move(pending.back());
    pending.pop_back();
    for (CFunctionCall& call : calls)
      if (hasCalls(call)) pending.push_back(std::move(call.children));
  }  // each list is freed with calls that no longer hold any
}
