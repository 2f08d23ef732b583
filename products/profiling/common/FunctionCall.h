// CFunctionCall: one call of one procedure in a profile's call tree, with the calls made
// from it and the times of its lines. Every call is its own record; nothing is merged.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/FunctionKey.h"

// How often a line of one call was entered and the ticks spent from it (callees included).
struct LineTimes {
  int32_t count = 0;
  int64_t ticks = 0;
};

// The marker of "no line open".
constexpr int32_t NO_LINE = 0xFFFF;

class CFunctionCall;
using FunctionCallList = std::vector<std::unique_ptr<CFunctionCall>>;

class CFunctionCall {
 public:
  CFunctionCall(uint32_t moduleId, uint32_t procedureId) : moduleId(moduleId), procedureId(procedureId) {}
  // Frees the subtree with a stack of its own, so deep trees do not recurse.
  ~CFunctionCall();
  CFunctionCall(const CFunctionCall&) = delete;
  CFunctionCall& operator=(const CFunctionCall&) = delete;

  FunctionKey Key() const { return {moduleId, procedureId}; }

  // Identity, and whether the call began with no call open.
  uint32_t moduleId;
  uint32_t procedureId;
  uint8_t root = 0;
  // The calls made from this one, in call order; this call's lines by number.
  FunctionCallList children;
  std::map<int32_t, LineTimes> lines;
  // Timing while the call is open (counter values); elapsed once it has returned.
  int32_t noLine = NO_LINE;
  int32_t currentLine = NO_LINE;
  int64_t lineOpenedAt = 0;
  int64_t enteredAt = 0;
  int64_t elapsed = 0;
};
