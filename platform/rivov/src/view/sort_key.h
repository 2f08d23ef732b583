// How a sorted view column's value orders: nothing first, then numbers, times and texts
// (case ignored), each by its first entry. A key is made once per value, so a sort
// compares keys without converting texts at every comparison.
#pragma once
#include <string>
#include <unordered_map>

#include "formula/formula_value.h"
#include "rivov/types.h"

namespace rivov::view {

struct SortKey {
  int rank = 0;  // 0 nothing, 1 number, 2 time, 3 text
  double number = 0;
  TIMEDATE time{};
  std::string text;  // the text's collation key
};

// Makes the keys of the values of one sort; a text met again reuses its collation key.
class SortKeys {
 public:
  SortKey Of(const formula::FormulaValue& value);

 private:
  std::unordered_map<std::string, std::string> collation_keys_;
};

// Below, equal to or above 0 as `a` sorts before, with or after `b`.
int CompareSortKeys(const SortKey& a, const SortKey& b);

}  // namespace rivov::view
