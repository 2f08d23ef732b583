// How a sorted view column's value orders: nothing first, then numbers, times and texts
// (case ignored), each by its first entry. A key is made once per value, a text's
// collation key once per distinct text, so a sort compares keys without converting
// texts at every comparison.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "formula/formula_value.h"
#include "rivov/types.h"

namespace rivov::view {

struct SortKey {
  int rank = 0;  // 0 nothing, 1 number, 2 time, 3 text
  double number = 0;
  TIMEDATE time{};
  uint32_t text_at = 0;  // the text's collation key in its SortKeys
  uint32_t text_size = 0;
};

// The keys of the values of one sort, and the collation keys of their texts.
class SortKeys {
 public:
  SortKey Of(const formula::FormulaValue& value);
  // Room for the texts of `values` keys, so a large sort does not rehash as it goes.
  void Reserve(size_t values) { known_.reserve(values); }
  // Below, equal to or above 0 as `a` sorts before, with or after `b`.
  int Compare(const SortKey& a, const SortKey& b) const;

 private:
  std::string collation_keys_;  // back to back
  std::unordered_map<std::string, std::pair<uint32_t, uint32_t>> known_;  // text: its key's place
};

}  // namespace rivov::view
