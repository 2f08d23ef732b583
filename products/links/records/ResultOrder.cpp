// The order of a phase's results: by code, ascending; equal codes keep the order they were
// found in, and results merged later come after those already there. A phase that gathers
// many lists appends each and sorts once, which orders them as merging each in turn would.
#include <algorithm>
#include <iterator>

#include "records/LinkCheckResult.h"

namespace {

bool ByCode(const LinkCheckResult& left, const LinkCheckResult& right) { return left.code < right.code; }

}  // namespace

void AppendResultsByCode(LinkCheckResultList& results, LinkCheckResultList& own) {
  std::stable_sort(own.begin(), own.end(), ByCode);
  results.insert(results.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  own.clear();
}

void SortResultsByCode(LinkCheckResultList& results) { std::stable_sort(results.begin(), results.end(), ByCode); }

void MergeResultsByCode(LinkCheckResultList& results, LinkCheckResultList& own) {
  AppendResultsByCode(results, own);
  SortResultsByCode(results);
}
