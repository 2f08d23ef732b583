// Note-id tables: membership, counts and walks.
#include <gtest/gtest.h>

#include <set>

#include "rivov/idtable.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// Fills id tables, walks them and checks which handles they accept. A walk starts with a scan call
// whose second argument is 1 and goes on with 0, passing the last id back in until the call
// returns 0. Walk gathers the ids in a set, so the tests compare membership and leave the scan's
// order open.
std::set<NOTEID> Walk(DHANDLE table) {
  std::set<NOTEID> seen;
  NOTEID id;
  for (int more = IdTableScan(table, 1, &id); more; more = IdTableScan(table, 0, &id)) seen.insert(id);
  return seen;
}

}  // namespace

TEST(MemoryIdTableTest, InsertDeleteCountScan) {
  DHANDLE table;
  ASSERT_EQ(IdTableCreate(0, &table), NOERROR);
  EXPECT_EQ(IdTableCount(table), 0u);
  EXPECT_TRUE(Walk(table).empty());

  // Starts at a value the calls do not report, so a call that failed to write it would show.
  int changed = -1;
  // The id with the deleted flag is an entry in its own right and keeps the flag in walks.
  for (NOTEID id : {0x20u, 0x8u, NOTEID_DELETED_FLAG | 0x14u}) {
    ASSERT_EQ(IdTableInsert(table, id, &changed), NOERROR);
    EXPECT_EQ(changed, 1);
  }
  // Inserting a present id succeeds but reports no change, and the count stays at 3.
  ASSERT_EQ(IdTableInsert(table, 0x8, &changed), NOERROR);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(IdTableCount(table), 3u);
  EXPECT_TRUE(IdTableContains(table, 0x20));
  EXPECT_EQ(Walk(table), (std::set<NOTEID>{0x8, 0x20, NOTEID_DELETED_FLAG | 0x14}));

  ASSERT_EQ(IdTableDelete(table, 0x20, &changed), NOERROR);
  EXPECT_EQ(changed, 1);
  // Deleting an absent id is no error either, and the change output may be null.
  ASSERT_EQ(IdTableDelete(table, 0x20, nullptr), NOERROR);
  EXPECT_FALSE(IdTableContains(table, 0x20));
  ASSERT_EQ(IdTableClear(table), NOERROR);
  EXPECT_EQ(IdTableCount(table), 0u);
  EXPECT_EQ(IdTableDestroy(table), NOERROR);
}

TEST(MemoryIdTableTest, WalkSurvivesDeletesDuringIt) {
  DHANDLE table;
  ASSERT_EQ(IdTableCreate(4, &table), NOERROR);
  for (NOTEID id = 4; id <= 40; id += 4) IdTableInsert(table, id, nullptr);
  std::set<NOTEID> seen;
  NOTEID id;
  // Each step continues from an id that has just been deleted, so the walk must not need it to be
  // in the table still. The ids 4 to 40 in steps of 4 make the ten expected.
  for (int more = IdTableScan(table, 1, &id); more; more = IdTableScan(table, 0, &id)) {
    seen.insert(id);
    IdTableDelete(table, id, nullptr);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(IdTableCount(table), 0u);
  IdTableDestroy(table);
}

TEST(MemoryIdTableTest, HandlesOfOtherKindsAreRefused) {
  DHANDLE block;
  ASSERT_EQ(MemAlloc(0, 8, &block), NOERROR);
  EXPECT_EQ(IdTableInsert(block, 4, nullptr), STATUS_INVALID_HANDLE);
  EXPECT_EQ(IdTableCount(block), 0u);
  EXPECT_EQ(IdTableDestroy(block), STATUS_INVALID_HANDLE);
  EXPECT_NE(MemLock(block), nullptr);  // still a live block
  MemFree(block);

  DHANDLE table;
  ASSERT_EQ(IdTableCreate(0, &table), NOERROR);
  // The refusal works both ways: a table handle does not lock as a memory block.
  EXPECT_EQ(MemLock(table), nullptr);
  ASSERT_EQ(IdTableDestroy(table), NOERROR);
  EXPECT_EQ(IdTableInsert(table, 4, nullptr), STATUS_INVALID_HANDLE);
  NOTEID id;
  // A destroyed table scans like an empty one, so a walk over it ends at once.
  EXPECT_EQ(IdTableScan(table, 1, &id), 0);
}
