// The link-target cache: one entry per key without regard to case, the last record put wins.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/cache/KRVCache.h"

namespace {

using Record = std::array<uint8_t, LINK_TARGET_RECORD_SIZE>;

Record Filled(uint8_t value) {
  Record record;
  record.fill(value);
  return record;
}

TEST(KRVCache, KeysEqualButForCaseAreOneEntryHoldingTheLastRecord) {
  CKRVCache cache;
  // Starts out zeroed, so the two hits below have to fill it with the stored bytes themselves.
  Record found{};
  EXPECT_FALSE(cache.Find("00AB00CD00EF0012", found.data()));

  // The first two keys differ just in the case of their hex letters, so the second Put replaces
  // the first record and three calls leave a count of 2.
  cache.Put("00AB00CD00EF0012", Filled(1).data());
  cache.Put("00ab00cd00ef0012", Filled(2).data());
  cache.Put("0000000000000001", Filled(3).data());

  EXPECT_EQ(cache.GetCount(), 2u);
  // This third spelling matches neither Put, so both storing and looking up have to ignore case.
  ASSERT_TRUE(cache.Find("00Ab00Cd00Ef0012", found.data()));
  EXPECT_EQ(found, Filled(2));
  ASSERT_TRUE(cache.Find("0000000000000001", found.data()));
  EXPECT_EQ(found, Filled(3));
}

TEST(KRVCache, TheModuleHasOneSharedCache) { EXPECT_EQ(&CKRVCache::Shared(), &CKRVCache::Shared()); }

}  // namespace
