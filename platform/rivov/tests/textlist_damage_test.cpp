// Damaged text lists: a list built in a list block, cut at every length and with bytes
// changed. ListCheck answers a status for every list that does not fit its bytes, and the
// entries of a list it passes stay inside them; renderers and note calls stay inside too.
#include <gtest/gtest.h>

#include "compound_test_note.h"
#include "damage_mutator.h"
#include "rivov/status.h"
#include "rivov/textlist.h"
#include "rivov/value.h"

namespace {

using damage::Bytes;

// A type-prefixed list of a few entries of different lengths, one empty.
Bytes BuiltList() {
  DHANDLE handle = NULLHANDLE;
  void* list = nullptr;
  uint16_t size = 0;
  EXPECT_EQ(ListAllocate(0, 0, LIST_TYPE_PREFIX, &handle, &list, &size), NOERROR);
  const char* entries[] = {"Design", "", "Reviewers/Acme", "x", "[Admin]"};
  uint16_t index = 0;
  for (const char* entry : entries)
    EXPECT_EQ(ListEntryAdd(handle, LIST_TYPE_PREFIX, &size, index++, entry, static_cast<uint16_t>(strlen(entry))),
              NOERROR);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(handle));
  Bytes built(bytes, bytes + size);
  MemUnlock(handle);
  MemFree(handle);
  return built;
}

TEST(TextListDamageTest, CheckedListsKeepTheirEntriesInsideTheirBytes) {
  const Bytes valid = BuiltList();
  for (int prefix : {LIST_TYPE_PREFIX, LIST_NO_PREFIX}) {
    const size_t skip = prefix == LIST_TYPE_PREFIX ? 0 : 2;
    const Bytes unprefixed(valid.begin() + static_cast<std::ptrdiff_t>(skip), valid.end());
    ASSERT_EQ(ListCheck(unprefixed.data(), prefix, static_cast<uint32_t>(unprefixed.size())), NOERROR);
    int refused = 0;
    damage::ForEachDamage(unprefixed, [&](const Bytes& list) {
      if (ListCheck(list.data(), prefix, static_cast<uint32_t>(list.size())) != NOERROR) {
        ++refused;
        return;
      }
      ASSERT_LE(ListSizeGet(list.data(), prefix), list.size());
      for (uint16_t i = 0; i < ListEntryCount(list.data(), prefix); ++i) {
        const char* text = nullptr;
        uint16_t length = 0;
        ASSERT_EQ(ListEntryGet(list.data(), prefix, i, &text, &length), NOERROR);
        damage::Touch(text, length);
      }
    });
    EXPECT_GT(refused, 0);
  }
}

TEST(TextListDamageTest, DamagedListsRenderWithinTheirBytes) {
  damage::ForEachDamage(BuiltList(), [](const Bytes& value) {
    char text[128];
    uint32_t length = 0;
    ValueToText(TYPE_TEXT_LIST, value.data(), static_cast<uint32_t>(value.size()), ", ", text, sizeof text,
                &length);
    EXPECT_LT(length, sizeof text);
  });
}

class TextListItemDamageTest : public NoteFixture {};

TEST_F(TextListItemDamageTest, DamagedListItemsReadWithinTheirValue) {
  const Bytes valid = BuiltList();
  damage::ForEachDamage(valid, [&](const Bytes& value) {
    if (value.size() < 2) return;
    ItemDelete(note_, "Readers", 7);
    ASSERT_EQ(ItemAppend(note_, 0, "Readers", 7, TYPE_TEXT_LIST, value.data() + 2,
                         static_cast<uint32_t>(value.size() - 2)),
              NOERROR);
    const uint16_t count = ItemTextListCount(note_, "Readers");
    for (uint16_t i = 0; i < count && i < 8; ++i) {
      char entry[64];
      EXPECT_LT(ItemTextListEntryGet(note_, "Readers", i, entry, sizeof entry), sizeof entry);
    }
    char all[256];
    EXPECT_LT(ItemConvertToText(note_, "Readers", all, sizeof all, ';'), sizeof all);
  });
}

}  // namespace
