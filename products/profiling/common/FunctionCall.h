// CFunctionCall: one call of one procedure in a profile's call tree, with the calls made
// from it and the times of its lines. Every call is its own record; nothing is merged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/FunctionKey.h"

// How often a line of one call was entered and the ticks spent from it (callees included).
struct LineTimes {
  int32_t count = 0;
  int64_t ticks = 0;
};

// Line times by line number, ascending: a sorted vector, as calls have few lines and a
// snapshot has many calls.
class LineMap {
 public:
  using Entry = std::pair<int32_t, LineTimes>;
  // The entry of `line`, made (zero) when absent.
  LineTimes& operator[](int32_t line);
  std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
  std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  // Replaces the entries by `entries` in any order; of a repeated line the last one stays.
  void Assign(std::vector<Entry> entries);

 private:
  std::vector<Entry> m_entries;
};

// The marker of "no line open".
constexpr int32_t NO_LINE = 0xFFFF;

// A list of calls holds them by value: a call made from another is stored with its
// siblings in one block, so a call tree takes one allocation per call that made calls.
class CFunctionCall;
using FunctionCallList = std::vector<CFunctionCall>;

class CFunctionCall {
 public:
  CFunctionCall(uint32_t moduleId, uint32_t procedureId) : moduleId(moduleId), procedureId(procedureId) {}
  // Frees the subtree with a stack of its own, so deep trees do not recurse.
  ~CFunctionCall();
  CFunctionCall(CFunctionCall&&) = default;
  CFunctionCall& operator=(CFunctionCall&&) = default;
  CFunctionCall(const CFunctionCall&) = delete;
  CFunctionCall& operator=(const CFunctionCall&) = delete;

  FunctionKey Key() const { return {moduleId, procedureId}; }
  // What the call lasted: its elapsed ticks or, for a call still open when its snapshot was
  // written (elapsed 0), the ticks of the calls it had made, so it has no time below 0.
  int64_t Ticks() const;

  // Identity, and whether the call began with no call open.
  uint32_t moduleId;
  uint32_t procedureId;
  uint8_t root = 0;
  // The calls made from this one, in call order; this call's lines by number.
  FunctionCallList children;
  LineMap lines;
  // Timing while the call is open (counter values); elapsed once it has returned.
  int32_t noLine = NO_LINE;
  int32_t currentLine = NO_LINE;
  int64_t lineOpenedAt = 0;
  int64_t enteredAt = 0;
  int64_t elapsed = 0;
};
