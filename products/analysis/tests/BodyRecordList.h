// A form body made of records built by hand, for the tests of the body walk's part makers:
// the records as one composite value, and a position on one of them.
#pragma once
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "design/itemvalues/ItemComposite.h"
#include "rivov/types.h"

namespace qord_test {

// The records (each padded to even length) as a composite value; `at` gets the position on
// record `index`.
inline std::unique_ptr<CKRVItemComposite> BodyOf(const std::vector<std::string>& records, size_t index,
                                                 CompositeRecordList::iterator* at) {
  std::string value = WordBytes(TYPE_COMPOSITE);
  for (const std::string& record : records) value += record + std::string(record.size() % 2, '\0');
  KRVSTATUS status = 0;
  auto body = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  EXPECT_EQ(status, 0u);
  *at = std::next(body->GetRecords().begin(), static_cast<std::ptrdiff_t>(index));
  return body;
}

}  // namespace qord_test
