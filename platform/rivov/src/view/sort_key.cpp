/*
 * Turns column values into small keys that compare without looking at the values again. Of ranks a
 * value by kind and takes its first entry; for a text it appends a collation key to
 * collation_keys_ and stores only the place, which Compare reads back. Keys therefore compare only
 * through the SortKeys object that made them.
 */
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

// A column's texts are remembered while at least one in kFoundAtLeast of them was met
// before, judged after its first kTrialTexts.
constexpr uint32_t kTrialTexts = 1024;
constexpr uint32_t kFoundAtLeast = 8;

}  // namespace

// Gives an offset and a size, not a pointer, because appending later keys may reallocate the
// string.
SortKeys::Place SortKeys::CollationKey(const std::string& text) {
  const std::string collation_key = TextSortKey(text, TEXT_COMPARE_NOCASE);
  const Place place{static_cast<uint32_t>(collation_keys_.size()), static_cast<uint32_t>(collation_key.size())};
  collation_keys_ += collation_key;
  return place;
}

// After 1024 lookups, 128 found pass (128 * 8 = 1024) and 127 do not (1016). Once a column fails,
// its counts stop moving, so it stays unremembered. The resize here also makes repeats_[column]
// valid for Of.
bool SortKeys::WorthRemembering(size_t column) {
  if (column >= repeats_.size()) repeats_.resize(column + 1);
  const Repeats& repeats = repeats_[column];
  return repeats.looked_up < kTrialTexts || repeats.found * kFoundAtLeast >= repeats.looked_up;
}

SortKey SortKeys::Of(const formula::FormulaValue& value, size_t column) {
  SortKey key;
  key.rank = kNothing;
  // An empty value keeps rank 0 whatever its kind, and the cases below can read entry 0.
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
      if (!WorthRemembering(column)) {
        std::tie(key.text_at, key.text_size) = CollationKey(value.texts[0]);
        break;
      }
      // The map serves all columns, so a text first met in another column counts as found here.
      auto [found, added] = known_.try_emplace(value.texts[0]);
      Repeats& repeats = repeats_[column];
      ++repeats.looked_up;
      if (added) {
        found->second = CollationKey(value.texts[0]);
      } else {
        ++repeats.found;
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
