// Where the arguments of each call begin in a record's code. Code is postfix, so the
// arguments of a call are the value ranges right before it; the evaluator uses this to
// run the arguments of loops and error handlers when it needs them, not before.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace rivov::formula {

struct CallArguments {
  size_t call = 0;            // offset of the call item
  std::vector<size_t> starts; // offset of each argument's first item
  // The bytes of argument `k`: from its start to the next one's, the last to the call.
  size_t End(size_t k) const { return k + 1 < starts.size() ? starts[k + 1] : call; }
};

// The calls of `code` whose operation satisfies `wanted`, keyed by the offset of their
// first argument; false when the code does not balance (damaged bytes).
bool FindCallArguments(std::span<const uint8_t> code, bool (*wanted)(uint16_t operation),
                       std::unordered_multimap<size_t, CallArguments>* calls);

}  // namespace rivov::formula
