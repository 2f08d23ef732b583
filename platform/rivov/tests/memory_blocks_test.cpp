// Memory blocks and the handle tables behind every platform handle.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "handles/handle_table.h"
#include "rivov/memory.h"
#include "rivov/status.h"

// Takes memory blocks through allocation, locking, resizing and freeing, then tests the handle
// tables directly, including from several threads. Blocks are reached only by handle: a lock turns
// the handle into an address, and a freed or unknown handle gives null or a status. The
// OS-prefixed calls and the Mem calls work on the same handles and are mixed here on purpose
// within one block's life.
TEST(MemoryTest, BlocksAreZeroFilledWritableAndResizable) {
  for (uint16_t flags : {MEM_SCRATCH, MEM_SHARED, MEM_HANDED_TO_CALLER}) {
    DHANDLE handle = NULLHANDLE;
    ASSERT_EQ(MemAlloc(flags, 16, &handle), NOERROR);
    ASSERT_NE(handle, NULLHANDLE);
    EXPECT_EQ(MemSize(handle), 16u);
    auto* bytes = static_cast<uint8_t*>(OSLockObject(handle));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 16), std::vector<uint8_t>(16, 0));
    std::memcpy(bytes, "platform", 8);
    OSUnlockObject(handle);

    ASSERT_EQ(MemRealloc(handle, 4096), NOERROR);
    EXPECT_EQ(MemSize(handle), 4096u);
    // Locks again after the resize, since the earlier address may no longer hold; the first bytes
    // must have come along.
    EXPECT_EQ(std::memcmp(MemLock(handle), "platform", 8), 0);
    MemUnlock(handle);
    OSMemFree(handle);
    EXPECT_EQ(MemLock(handle), nullptr);
    EXPECT_EQ(MemSize(handle), 0u);
  }
}

TEST(MemoryTest, BadHandlesAndArgumentsGiveStatuses) {
  EXPECT_EQ(MemAlloc(0, 8, nullptr), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(MemRealloc(0x01FFFFFF, 8), STATUS_INVALID_HANDLE);
  EXPECT_EQ(MemLock(NULLHANDLE), nullptr);
  MemFree(0x01FFFFFF);  // unknown handles are ignored
  DHANDLE empty;
  ASSERT_EQ(MemAlloc(0, 0, &empty), NOERROR);
  // An empty block still has an address, so null from a lock means a bad handle and not a size of
  // zero.
  EXPECT_NE(MemLock(empty), nullptr);
  MemFree(empty);
}

TEST(MemoryTest, HandleTablesNeverConfuseKinds) {
  rivov::HandleTable<int> notes(rivov::HandleKind::kNote), queues(rivov::HandleKind::kQueue);
  const uint32_t note = notes.Add(std::make_shared<int>(7));
  const uint32_t queue = queues.Add(std::make_shared<int>(8));
  // The top byte of a handle is its kind. Both tables hold just their first entry here, and the
  // kind still keeps the two handles apart.
  EXPECT_EQ(note >> 24, static_cast<uint32_t>(rivov::HandleKind::kNote));
  EXPECT_EQ(queues.Get(note), nullptr);
  EXPECT_EQ(notes.Get(queue), nullptr);
  // Remove hands the object back to the caller; a second Remove of the same handle finds nothing.
  EXPECT_EQ(*notes.Remove(note), 7);
  EXPECT_EQ(notes.Get(note), nullptr);
  EXPECT_EQ(notes.Remove(note), nullptr);
}

TEST(MemoryTest, HandlesFromManyThreadsAreDistinct) {
  rivov::HandleTable<int> table(rivov::HandleKind::kCollection);
  std::vector<std::vector<uint32_t>> made(4);
  std::vector<std::thread> threads;
  // Each thread fills a vector of its own, so the table is the only thing they share. made has its
  // full size before the first thread starts, which keeps the references valid.
  for (auto& handles : made)
    threads.emplace_back([&table, &handles] {
      for (int i = 0; i < 1000; ++i) handles.push_back(table.Add(std::make_shared<int>(i)));
    });
  for (auto& thread : threads) thread.join();
  std::set<uint32_t> all;
  for (const auto& handles : made) all.insert(handles.begin(), handles.end());
  // The set drops repeats, so 4 x 1000 handles leave 4000 only if no two are equal.
  EXPECT_EQ(all.size(), 4000u);
  EXPECT_EQ(all.count(0), 0u);
}
