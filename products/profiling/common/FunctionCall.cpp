#include "common/FunctionCall.h"

#include <algorithm>

LineTimes& LineMap::operator[](int32_t line) {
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

CFunctionCall::~CFunctionCall() {
  FunctionCallList pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<CFunctionCall> call = std::move(pending.back());
    pending.pop_back();
    for (auto& child : call->children) pending.push_back(std::move(child));
    call->children.clear();
  }
}
