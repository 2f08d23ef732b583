#include "view/sort_key.h"

#include "rivov/text.h"
#include "rivov/time.h"
#include "text/text_compare.h"

namespace rivov::view {

namespace {

// The ranks of the kinds of value, in sort order.
constexpr int kNothing = 0;
constexpr int kNumber = 1;
constexpr int kTime = 2;
constexpr int kText = 3;

}  // namespace

SortKey SortKeys::Of(const formula::FormulaValue& value) {
  SortKey key;
  if (value.size() == 0) return key;
  switch (value.kind) {
    case formula::ValueKind::kNumber:
      key.rank = kNumber;
      key.number = value.numbers[0];
      break;
    case formula::ValueKind::kTime:
      key.rank = kTime;
      key.time = value.times[0];
      break;
    case formula::ValueKind::kText:
      key.rank = kText;
      auto [found, added] = collation_keys_.try_emplace(value.texts[0]);
      if (added) found->second = TextSortKey(value.texts[0], TEXT_COMPARE_NOCASE);
      key.text = found->second;
      break;
  }
  return key;
}

int CompareSortKeys(const SortKey& a, const SortKey& b) {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  switch (a.rank) {
    case kNumber: return (a.number > b.number) - (a.number < b.number);
    case kTime: return TimeCompare(&a.time, &b.time);
    case kText: {
      const int c = a.text.compare(b.text);
      return (c > 0) - (c < 0);
    }
    default: return 0;
  }
}

}  // namespace rivov::view
