// How a sorted view column's value orders: nothing first, then numbers, times and texts
// (case ignored), each by its first entry. A key is made once per value, a text's
// collation key once per distinct text of a column whose texts repeat (a column of
// texts that seldom repeat, such as subjects, is not worth remembering), so a sort
// compares keys without converting texts at every comparison.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
  // The key of `value` of sorted column `column` (0 for the first).
  SortKey Of(const formula::FormulaValue& value, size_t column);
  // Below, equal to or above 0 as `a` sorts before, with or after `b`.
  int Compare(const SortKey& a, const SortKey& b) const;

 private:
  using Place = std::pair<uint32_t, uint32_t>;  // of a collation key in collation_keys_
  Place CollationKey(const std::string& text);
  // How often the texts of a column were met before.
  struct Repeats {
    uint32_t looked_up = 0;
    uint32_t found = 0;
  };
  bool WorthRemembering(size_t column);

  std::string collation_keys_;  // back to back
  std::unordered_map<std::string, Place> known_;  // text: its key's place
  std::vector<Repeats> repeats_;  // by sorted column
};

}  // namespace rivov::view
