// Replays a record's code on a stack of value start offsets.
#include "formula/formula_arguments.h"

#include "formula/formula_layout.h"

namespace rivov::formula {

namespace {

// Walks postfix code once without computing anything, keeping for each value on an imagined stack
// the offset where its code begins. At a call item the top entries are the starts of its
// arguments; they collapse into one entry, and wanted calls are recorded. Open conditionals sit on
// a second stack, so that the join can push one value that begins where the whole conditional
// does.
struct OpenConditional {
  size_t join = 0;
  size_t start = 0;
};

}  // namespace

bool FindCallArguments(std::span<const uint8_t> code, bool (*wanted)(uint16_t operation),
                       std::unordered_multimap<size_t, CallArguments>* calls) {
  std::vector<size_t> starts;
  std::vector<OpenConditional> conditionals;
  auto pop = [&](size_t* start) {
    if (starts.empty()) return false;
    *start = starts.back();
    starts.pop_back();
    return true;
  };
  for (size_t at = 0; at < code.size();) {
    FormulaItem item;
    if (!DecodeItem(code, at, &item)) return false;
    size_t start = at;
    if (item.operands == 0 && item.operation == FORMULA_OP_BRANCH) {
      if (!pop(&start)) return false;
      // A conditional with several conditions has one branch for each, all with the same join.
      // Only the first opens an entry, so the start kept is that of the first condition.
      if (conditionals.empty() || conditionals.back().join != item.target)
        conditionals.push_back({item.target, start});
    } else if (item.operands == 0 && item.operation == FORMULA_OP_JUMP) {
      if (!pop(&start)) return false;
    } else if (item.operation == FORMULA_OP_JOIN) {
      if (conditionals.empty()) return false;
      starts.push_back(conditionals.back().start);
      conditionals.pop_back();
    } else if (item.operands == 0 && item.operation == FORMULA_ITEM_STATEMENT_END) {
      if (!pop(&start)) return false;
    } else if (item.operands == 0) {
      if (item.operation != FORMULA_ITEM_NO_RESULT) starts.push_back(at);
    } else {
      if (starts.size() < item.operands) return false;
      // With starts {0, 4, 8} and two operands, the call takes 4 and 8 and the stack becomes {0,
      // 4}: a result begins where its first argument does.
      CallArguments call{at, std::vector<size_t>(starts.end() - item.operands, starts.end())};
      starts.resize(starts.size() - item.operands);
      starts.push_back(call.starts.front());
      if (wanted(item.operation)) calls->emplace(call.starts.front(), std::move(call));
    }
    at += item.size;
  }
  return true;
}

}  // namespace rivov::formula
