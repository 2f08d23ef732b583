#include "view/sort_key.h"

#include <string_view>
#include <tuple>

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
  key.rank = kNothing;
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
    case formula::ValueKind::kText: {
      key.rank = kText;
      auto [found, added] = known_.try_emplace(value.texts[0]);
      if (added) {
        const std::string collation_key = TextSortKey(value.texts[0], TEXT_COMPARE_NOCASE);
        found->second = {static_cast<uint32_t>(collation_keys_.size()), static_cast<uint32_t>(collation_key.size())};
        collation_keys_ += collation_key;
      }
      std::tie(key.text_at, key.text_size) = found->second;
      break;
    }
  }
  return key;
}

int SortKeys::Compare(const SortKey& a, const SortKey& b) const {
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  switch (a.rank) {
    case kNumber: return (a.number > b.number) - (a.number < b.number);
    case kTime: return TimeCompare(&a.time, &b.time);
    case kText: {
      const std::string_view keys = collation_keys_;
      const int c = keys.substr(a.text_at, a.text_size).compare(keys.substr(b.text_at, b.text_size));
      return (c > 0) - (c < 0);
    }
    default: return 0;
  }
}

}  // namespace rivov::view
