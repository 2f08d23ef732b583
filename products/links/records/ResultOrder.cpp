// The order of a phase's results: by code, ascending; equal codes keep the order they were
// found in, and results merged later come after those already there.
#include <algorithm>
#include <iterator>

#include "records/LinkCheckResult.h"

namespace {

bool ByCode(const LinkCheckResult& left, const LinkCheckResult& right) { return left.code < right.code; }

}  // namespace

void MergeResultsByCode(LinkCheckResultList& results, LinkCheckResultList& own) {
  std::stable_sort(own.begin(), own.end(), ByCode);
  std::stable_sort(results.begin(), results.end(), ByCode);
  LinkCheckResultList merged;
  merged.reserve(results.size() + own.size());
  std::merge(std::make_move_iterator(results.begin()), std::make_move_iterator(results.end()),
             std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()), std::back_inserter(merged),
             ByCode);
  results = std::move(merged);
  own.clear();
}
