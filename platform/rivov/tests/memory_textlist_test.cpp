// Text lists: building them in list blocks and reading raw list bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rivov/memory.h"
#include "rivov/status.h"
#include "rivov/textlist.h"

namespace {

// Builds text lists entry by entry in memory blocks, then checks their raw bytes, including
// damaged ones. A list is a count word, one length word per entry and then the texts packed
// without separators, with words stored low byte first and a type word in front if the prefix is
// asked for. The same prefix choice must go to every call on a list, since it shifts all offsets
// by two. Entries reads a list back by index with explicit lengths.
std::vector<std::string> Entries(const void* list, int prefix) {
  std::vector<std::string> entries;
  for (uint16_t i = 0; i < ListEntryCount(list, prefix); ++i) {
    const char* text;
    uint16_t length;
    EXPECT_EQ(ListEntryGet(list, prefix, i, &text, &length), NOERROR);
    entries.emplace_back(text, length);
  }
  return entries;
}

}  // namespace

TEST(MemoryTextListTest, EntriesInsertAtTheirIndexWithTheStoredLayout) {
  for (int prefix : {LIST_NO_PREFIX, LIST_TYPE_PREFIX}) {
    DHANDLE handle;
    void* list;
    uint16_t size;
    ASSERT_EQ(ListAllocate(0, 0, prefix, &handle, &list, &size), NOERROR);
    // An empty list is its count word alone, or type word and count word.
    EXPECT_EQ(size, prefix ? 4 : 2);
    ASSERT_EQ(ListEntryAdd(handle, prefix, &size, 0, "bb", 2), NOERROR);
    ASSERT_EQ(ListEntryAdd(handle, prefix, &size, 1, "ccc", 3), NOERROR);
    // Index 0 pushes the others back, so bb, ccc becomes a, bb, ccc. In the next call index 3
    // equals the count and appends; 9 lies beyond the end and is refused.
    ASSERT_EQ(ListEntryAdd(handle, prefix, &size, 0, "a", 1), NOERROR);
    ASSERT_EQ(ListEntryAdd(handle, prefix, &size, 3, "", 0), NOERROR);
    EXPECT_EQ(ListEntryAdd(handle, prefix, &size, 9, "x", 1), STATUS_LIST_INDEX);

    const auto* bytes = static_cast<const uint8_t*>(MemLock(handle));
    // Count 4, then the lengths 1, 2, 3 and 0, then six characters: 2 + 8 + 6 = 16 bytes, or 18
    // with the type word. The empty entry takes up a length word but no text.
    std::vector<uint8_t> expected = {4, 0, 1, 0, 2, 0, 3, 0, 0, 0, 'a', 'b', 'b', 'c', 'c', 'c'};
    if (prefix) expected.insert(expected.begin(), {TYPE_TEXT_LIST & 0xFF, TYPE_TEXT_LIST >> 8});
    EXPECT_EQ(size, expected.size());
    // Reads the whole block, so its size must match the list exactly, with no spare room at the
    // end.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + MemSize(handle)), expected);
    EXPECT_EQ(Entries(bytes, prefix), (std::vector<std::string>{"a", "bb", "ccc", ""}));
    EXPECT_EQ(ListSizeGet(bytes, prefix), expected.size());
    EXPECT_EQ(ListCheck(bytes, prefix, size), NOERROR);
    EXPECT_EQ(ListEntryGet(bytes, prefix, 4, nullptr, nullptr), STATUS_LIST_INDEX);
    MemFree(handle);
  }
}

TEST(MemoryTextListTest, EntriesKeepNulBytes) {
  DHANDLE handle;
  uint16_t size;
  ASSERT_EQ(ListAllocate(0, 0, 0, &handle, nullptr, &size), NOERROR);
  ASSERT_EQ(ListEntryAdd(handle, 0, &size, 0, "a\0b", 3), NOERROR);
  // The expected string needs its length too, or it would end at the NUL.
  EXPECT_EQ(Entries(MemLock(handle), 0), (std::vector<std::string>{std::string("a\0b", 3)}));
  MemFree(handle);
}

TEST(MemoryTextListTest, DamagedBytesAreCaught) {
  const struct {
    std::vector<uint8_t> bytes;
    STATUS status;
  } cases[] = {
      {{}, STATUS_LIST_DAMAGED},
      {{1}, STATUS_LIST_DAMAGED},
      {{0, 0}, NOERROR},
      {{2, 0, 1, 0}, STATUS_LIST_DAMAGED},            // lengths run past the end
      {{1, 0, 3, 0, 'a', 'b'}, STATUS_LIST_DAMAGED},  // text runs past the end
      {{1, 0, 0xFF, 0xFF, 'a'}, STATUS_LIST_DAMAGED},
      {{1, 0, 2, 0, 'a', 'b', 'z'}, NOERROR},  // trailing bytes are not the list's
  };
  // The check adds up what the list claims and compares it with the bytes given. One entry of
  // length 3 needs 2 + 2 + 3 = 7 bytes, so six are damaged; one of length 2 needs 6, so seven are
  // enough.
  for (const auto& c : cases)
    EXPECT_EQ(ListCheck(c.bytes.data(), 0, static_cast<uint32_t>(c.bytes.size())), c.status)
        << c.bytes.size();
  // With the type word this list needs 2 + 2 + 2 + 2 = 8 bytes and has 7. The check after it
  // offers one byte, less than the type word itself.
  const uint8_t prefixed[] = {0x01, 0x05, 1, 0, 2, 0, 'o'};
  EXPECT_EQ(ListCheck(prefixed, 1, sizeof prefixed), STATUS_LIST_DAMAGED);
  EXPECT_EQ(ListCheck(prefixed, 1, 1), STATUS_LIST_DAMAGED);
  EXPECT_EQ(ListCheck(nullptr, 0, 10), STATUS_LIST_DAMAGED);
}

TEST(MemoryTextListTest, ListsStopAtSixteenBitSizes) {
  DHANDLE handle;
  uint16_t size;
  ASSERT_EQ(ListAllocate(0, 0, 1, &handle, nullptr, &size), NOERROR);
  const std::string big(30000, 'x');
  ASSERT_EQ(ListEntryAdd(handle, 1, &size, 0, big.data(), 30000), NOERROR);
  ASSERT_EQ(ListEntryAdd(handle, 1, &size, 1, big.data(), 30000), NOERROR);
  // Two entries make 4 + 2 x (2 + 30000) = 60008 bytes; a third would make 90010, more than the
  // 16-bit size can hold. The refused add leaves the two entries in place.
  EXPECT_EQ(ListEntryAdd(handle, 1, &size, 2, big.data(), 30000), STATUS_LIST_FULL);
  EXPECT_EQ(ListEntryCount(MemLock(handle), 1), 2);
  EXPECT_EQ(ListEntryAdd(0x01FFFFFF, 1, &size, 0, "a", 1), STATUS_INVALID_HANDLE);
  MemFree(handle);
}
