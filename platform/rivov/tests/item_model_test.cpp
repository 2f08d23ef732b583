// The item model: instances in note order, several per name, the next-instance walk,
// names without case, writable value blocks, deletes and the value size limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using namespace rivov::testkit;

namespace {

// Every test here works on a fresh note in a new database; SetUp opens both and TearDown closes
// the note before its database. Items go in through AppendText or the setters and are read back by
// lookup or as a dump of the note. A lookup can hand back a block, which then serves the walk to
// the next instance, deletes, queries and copies, and a value handle, which is read through
// MemLock. Value lengths include a two-byte type word ahead of the data, so the text "abc" reports
// 5.
class ItemModelTest : public PlatformTest {
 protected:
  void SetUp() override {
    db_ = CreateDatabase("items.nsf");
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
  }
  // Passes the bare text and its type separately; the type word is not part of text. A failed
  // assert in here leaves only this helper, so the calling test goes on.
  void AppendText(const char* name, const std::string& text, uint16_t flags = 0) {
    ASSERT_EQ(ItemAppend(note_, flags, name, 0, TYPE_TEXT, text.data(), static_cast<uint32_t>(text.size())), NOERROR);
  }
  // Skips the type word: length 5 gives three characters from offset 2. The length must be at
  // least 2, as the subtraction is unsigned. The text is copied out before the block is unlocked.
  std::string ValueText(DHANDLE value, uint32_t length) {
    const char* bytes = static_cast<const char*>(MemLock(value));
    std::string text(bytes + 2, length - 2);
    MemUnlock(value);
    return text;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const ItemDump& item : DumpItems(note_)) names.push_back(item.name);
    return names;
  }

  // Both stay NULLHANDLE until SetUp fills them. gtest still runs TearDown after a failed assert
  // in SetUp, so the closes can then meet a null handle.
  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

TEST_F(ItemModelTest, InstancesKeepNoteOrderAndWalkByName) {
  AppendText("Body", "one");
  AppendText("Other", "x");
  AppendText("BODY", "two");
  AppendText("body", "three");
  // The three spellings of Body stay separate items, each with the name it was appended under, and
  // Other keeps its place between them.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Body", "Other", "BODY", "body"}));

  BLOCKID block;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  uint16_t type = 0;
  std::vector<std::string> walked;
  STATUS status = ItemInfo(note_, "bOdY", 4, &block, &type, &value, &length);
  while (status == NOERROR) {
    EXPECT_EQ(type, TYPE_TEXT);
    walked.push_back(ValueText(value, length));
    // block goes in by value as the place to continue from and comes back as the instance just
    // found, so one variable carries the whole walk. The name is given again on each step and may
    // differ in case from the first lookup.
    status = ItemInfoNext(note_, block, "Body", 4, &block, &type, &value, &length);
  }
  EXPECT_EQ(ERR(status), STATUS_ITEM_NOT_FOUND);
  EXPECT_EQ(walked, (std::vector<std::string>{"one", "two", "three"}));
  // With null for every output the lookup is a plain test for existence.
  EXPECT_EQ(ERR(ItemInfo(note_, "Missing", 7, nullptr, nullptr, nullptr, nullptr)), STATUS_ITEM_NOT_FOUND);
}

TEST_F(ItemModelTest, SettersReplaceEveryInstanceAndMoveBehind) {
  AppendText("Title", "old 1");
  AppendText("Keep", "k");
  AppendText("Title", "old 2");
  ASSERT_EQ(ItemSetText(note_, "title", "new", 3), NOERROR);
  // Both old instances are gone and the single new one stands last, spelled as the setter wrote
  // it: Title, Keep, Title becomes Keep, title.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Keep", "title"}));
  char text[32];
  // The returned length leaves out the terminating NUL, which is written to the buffer all the
  // same.
  EXPECT_EQ(ItemGetText(note_, "Title", text, sizeof text), 3);
  EXPECT_STREQ(text, "new");
  uint16_t flags = 0;
  BLOCKID block;
  ASSERT_EQ(ItemInfo(note_, "Title", 5, &block, nullptr, nullptr, nullptr), NOERROR);
  ASSERT_EQ(ItemQuery(note_, block, text, sizeof text, nullptr, &flags, nullptr, nullptr, nullptr), NOERROR);
  // ItemSetText was given no flags, so the summary flag comes from the setter itself.
  EXPECT_EQ(flags, ITEM_SUMMARY);
}

TEST_F(ItemModelTest, DeleteRemovesAllInstancesAndByBlockOne) {
  AppendText("A", "1");
  AppendText("B", "2");
  AppendText("A", "3");
  AppendText("B", "4");
  BLOCKID first_b;
  ASSERT_EQ(ItemInfo(note_, "B", 1, &first_b, nullptr, nullptr, nullptr), NOERROR);
  ASSERT_EQ(ItemDeleteByBlock(note_, first_b), NOERROR);
  // The order shows which B went: A, B, A, B without its first B is A, A, B, while losing the
  // second would give A, B, A.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "A", "B"}));
  ASSERT_EQ(ItemDelete(note_, "a", 1), NOERROR);
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(ERR(ItemDelete(note_, "A", 1)), STATUS_ITEM_NOT_FOUND);
  // The block names one instance and not the name B: it stays invalid although another B is still
  // in the note.
  EXPECT_EQ(ERR(ItemDeleteByBlock(note_, first_b)), STATUS_ITEM_BLOCK_INVALID);
}

TEST_F(ItemModelTest, ValueBlocksAreWritableAndSaved) {
  AppendText("Patch", "abc");
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note_, "Patch", 5, nullptr, nullptr, &value, &length), NOERROR);
  ASSERT_EQ(length, 5u);
  auto* bytes = static_cast<uint8_t*>(MemLock(value));
  ASSERT_NE(bytes, nullptr);
  // The first two bytes are the type word, low byte first. ItemInfo reports the type from these
  // bytes, so the patch below changes the item's type without any setter call.
  bytes[0] = TYPE_COMPOSITE;  // the type word, as a record walk patches it
  bytes[1] = 0;
  bytes[2] = 'X';
  MemUnlock(value);
  uint16_t type = 0;
  ASSERT_EQ(ItemInfo(note_, "Patch", 5, nullptr, &type, nullptr, nullptr), NOERROR);
  EXPECT_EQ(type, TYPE_COMPOSITE);

  ASSERT_EQ(NoteSave(note_, 0), NOERROR);
  NOTEID id = 0;
  ASSERT_EQ(NoteHeaderGet(note_, NOTE_FIELD_ID, &id), NOERROR);
  // Dumping by database and id, not by the open note handle, checks what the save stored.
  auto items = DumpItems(db_, id);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].value, (std::vector<uint8_t>{TYPE_COMPOSITE, 0, 'X', 'b', 'c'}));
}

// The handle ends as soon as its item is deleted, while the note is still open; a lock then gives
// null and not the old bytes.
TEST_F(ItemModelTest, ValueHandlesDieWithTheirNote) {
  AppendText("Body", "abc");
  DHANDLE value = NULLHANDLE;
  ASSERT_EQ(ItemInfo(note_, "Body", 4, nullptr, nullptr, &value, nullptr), NOERROR);
  ASSERT_EQ(ItemDelete(note_, "Body", 4), NOERROR);
  EXPECT_EQ(MemLock(value), nullptr);
}

TEST_F(ItemModelTest, ValueSizeLimit) {
  // The limit counts the type word: 65533 + 2 = 65535 still fits, and one more byte makes 65536,
  // which is refused.
  std::vector<uint8_t> big(65533, 'x');
  EXPECT_EQ(ItemAppend(note_, 0, "Fits", 0, TYPE_TEXT, big.data(), static_cast<uint32_t>(big.size())), NOERROR);
  big.push_back('y');
  EXPECT_EQ(ItemAppend(note_, 0, "TooBig", 0, TYPE_TEXT, big.data(), static_cast<uint32_t>(big.size())),
            STATUS_ITEM_TOO_LARGE);
  EXPECT_EQ(ItemSetText(note_, "TooBig", reinterpret_cast<const char*>(big.data()), 65535), STATUS_ITEM_TOO_LARGE);
}

TEST_F(ItemModelTest, TypedValuesAndTextLists) {
  ASSERT_EQ(ItemSetNumber(note_, "N", 3.25), NOERROR);
  double number = 0;
  EXPECT_TRUE(ItemGetNumber(note_, "n", &number));
  EXPECT_EQ(number, 3.25);
  EXPECT_FALSE(ItemGetNumber(note_, "Missing", &number));

  TIMEDATE when{{1234, 2460000}}, read{};
  ASSERT_EQ(ItemSetTime(note_, "T", &when), NOERROR);
  EXPECT_TRUE(ItemGetTime(note_, "T", &read));
  // Compares the whole structure byte for byte, so both of its words must survive the round trip.
  EXPECT_EQ(std::memcmp(&when, &read, sizeof when), 0);
  EXPECT_FALSE(ItemGetTime(note_, "Missing", &read));

  ASSERT_EQ(ItemTextListCreate(note_, "L", "one", ITEM_TEXT_NUL_TERMINATED), NOERROR);
  ASSERT_EQ(ItemTextListAppend(note_, "L", "two", 3, 1), NOERROR);
  // The last argument decides about duplicates: with 0 an entry already in the list is left out,
  // yet the call still succeeds and the count stays at 2.
  ASSERT_EQ(ItemTextListAppend(note_, "L", "one", 3, 0), NOERROR);  // duplicate skipped
  EXPECT_EQ(ItemTextListCount(note_, "L"), 2);
  char text[64];
  EXPECT_EQ(ItemTextListEntryGet(note_, "L", 1, text, sizeof text), 3);
  EXPECT_STREQ(text, "two");
  // Reading a list as text joins its entries with "; ", giving 3 + 2 + 3 = 8 characters; the
  // conversion below joins with the one given character, giving 3 + 1 + 3 = 7.
  EXPECT_EQ(ItemGetText(note_, "L", text, sizeof text), 8);
  EXPECT_STREQ(text, "one; two");
  EXPECT_EQ(ItemConvertToText(note_, "L", text, sizeof text, '|'), 7);
  EXPECT_STREQ(text, "one|two");
  // A missing item also empties the buffer, which still held "one|two" from the call before.
  EXPECT_EQ(ItemGetText(note_, "Missing", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(ItemModelTest, TextKeepsNulBytes) {
  const char text[] = "a\0b";
  ASSERT_EQ(ItemSetText(note_, "Lines", text, 3), NOERROR);
  uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note_, "Lines", 5, nullptr, nullptr, nullptr, &length), NOERROR);
  // Three characters plus the type word. Stopping at the NUL would have kept only "a" and given 3.
  EXPECT_EQ(length, 5u);
}

TEST_F(ItemModelTest, CopyScanAndAppendFromHandle) {
  AppendText("Src", "value", ITEM_SIGN);
  NOTEHANDLE other = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &other), NOERROR);
  BLOCKID block;
  ASSERT_EQ(ItemInfo(note_, "Src", 3, &block, nullptr, nullptr, nullptr), NOERROR);
  // No source note is passed: the block alone leads to the item and its note.
  ASSERT_EQ(ItemCopy(other, block), NOERROR);
  auto copied = DumpItems(other);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], DumpItems(note_)[0]);

  DHANDLE list = NULLHANDLE;
  void* bytes = nullptr;
  uint16_t size = 0;
  ASSERT_EQ(ListAllocate(0, 0, LIST_NO_PREFIX, &list, &bytes, &size), NOERROR);
  MemUnlock(list);
  ASSERT_EQ(ListEntryAdd(list, LIST_NO_PREFIX, &size, 0, "x", 1), NOERROR);
  // The list was built without a type word, yet the appended item counts as a text list.
  ASSERT_EQ(ItemAppendFromHandle(other, 0, "List", 4, list), NOERROR);
  EXPECT_EQ(ItemTextListCount(other, "List"), 1);

  // Blocks of a closed note no longer copy.
  NOTEHANDLE closing = NULLHANDLE;
  // A second note with its own Src lets the block's note be closed while note_ stays open for
  // TearDown.
  ASSERT_EQ(NoteCopy(note_, &closing), NOERROR);
  BLOCKID stale;
  ASSERT_EQ(ItemInfo(closing, "Src", 3, &stale, nullptr, nullptr, nullptr), NOERROR);
  NoteClose(closing);
  EXPECT_EQ(ItemCopy(other, stale), STATUS_ITEM_BLOCK_INVALID);

  // A scan stops at the first non-zero answer and returns it.
  int visited = 0;
  // The note holds two items by now, Src and List, so a count of 1 shows that the scan stopped
  // early. The lambda captures nothing, so it can be passed as a plain callback, and the counter
  // travels through the context pointer.
  STATUS status = ItemScan(
      other,
      [](uint16_t, const char*, uint16_t, const void*, uint32_t, void* context) -> STATUS {
        ++*static_cast<int*>(context);
        return STATUS_STOPPED;
      },
      &visited);
  EXPECT_EQ(status, STATUS_STOPPED);
  EXPECT_EQ(visited, 1);
  NoteClose(other);
}

}  // namespace
