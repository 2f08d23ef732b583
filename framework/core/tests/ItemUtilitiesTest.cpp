// Text items, item instances, summaries, identifiers and script headers on real database
// files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "core/items/ElementSize.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/ResourceString.h"
#include "core/items/ScriptHeader.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/attach.h"
#include "rivov/rivov.h"

namespace {

using rivov::testkit::DumpItems;
using rivov::testkit::ItemDump;

// Both helpers pass the length along, so a NUL or any other byte inside the text survives the
// conversion.
std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }
CKRVString Text(const std::string& bytes) { return CKRVString(bytes.data(), bytes.size()); }

// A database file and one open note in it, saved and reopened on demand.
class ItemUtilities : public rivov::testkit::PlatformTest {
 protected:
  // ASSERT leaves SetUp at a failed NoteCreate, so note_ is marked as owning its handle only once
  // there is one.
  void SetUp() override {
    db_.handle = rivov::testkit::CreateDatabase("items.nsf");
    db_.owns = true;
    ASSERT_EQ(NoteCreate(db_.handle, &note_.handle), NOERROR);
    note_.owns = true;
  }

  // Saves the note and opens it again from the file.
  void Reopen() {
    // The id is read after the save and before the close, as it is needed to open the note again.
    // The new handle goes into the same note_, whose owns flag stays set. A failed ASSERT in here
    // ends this helper, not the test that called it.
    ASSERT_EQ(NoteSave(note_.handle, 0), NOERROR);
    NOTEID id = 0;
    ASSERT_EQ(NoteHeaderGet(note_.handle, NOTE_FIELD_ID, &id), NOERROR);
    NoteClose(note_.handle);
    ASSERT_EQ(NoteOpenById(db_.handle, id, 0, &note_.handle), NOERROR);
  }

  // Name, flags and value bytes of every instance in note order, but the save stamp.
  std::vector<ItemDump> Items() {
    // Saving adds an item of its own, FIELD_UPDATED_BY. Leaving it out lets a test expect the same
    // list before and after Reopen.
    std::vector<ItemDump> items = DumpItems(note_.handle);
    std::erase_if(items, [](const ItemDump& item) { return item.name == FIELD_UPDATED_BY; });
    return items;
  }

  // Goes straight to the platform instead of through the functions under test. It adds an instance
  // and replaces none, so two calls with one name give two items. The length comes from the
  // string, so values with NUL bytes are written whole.
  void Append(const char* name, uint16_t type, const std::string& value, uint16_t flags = ITEM_SUMMARY) {
    ASSERT_EQ(ItemAppend(note_.handle, flags, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }

  // Builds the bytes a dump shows for an item: the type word, low byte first, then the value. A
  // three-byte text thus makes five bytes.
  std::vector<uint8_t> Value(uint16_t type, const std::string& bytes) {
    std::vector<uint8_t> value{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    value.insert(value.end(), bytes.begin(), bytes.end());
    return value;
  }

  CINAPDbHandle db_;
  CINAPNoteHandle note_;
};

TEST_F(ItemUtilities, TextRoundTripsThroughTheStoredNulForm) {
  // Both strings are built with their length, since a constructor without it would end the stored
  // form at its NUL, after "a".
  const std::string withLineFeed("a\nb", 3), stored("a\0b", 3);
  ASSERT_EQ(WriteTextItem(note_.handle, "Body", Text(withLineFeed)), NOERROR);
  Reopen();
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0].value, Value(TYPE_TEXT, stored));
  // The old content shows that a read replaces the text rather than adding to it.
  CKRVString read("stale");
  ASSERT_EQ(ReadTextItem(note_.handle, "Body", read), NOERROR);
  EXPECT_EQ(Str(read), withLineFeed);
  EXPECT_EQ(WriteTextListItem(note_.handle, "Body", Text("x\ny")), NOERROR);  // the same operation
  EXPECT_EQ(ReadTextItem(note_.handle, "Body", read), NOERROR);
  EXPECT_EQ(Str(read), "x\ny");
}

TEST_F(ItemUtilities, MultilineTextDropsCarriageReturns) {
  ASSERT_EQ(WriteMultilineTextItem(note_.handle, "Body", Text("one\r\ntwo\r\n\xE9")), NOERROR);
  Reopen();
  // Each "\r\n" becomes a single NUL: 3 + 1 + 3 + 1 bytes, and the last byte, \xE9, passes through
  // unchanged, which makes nine.
  EXPECT_EQ(Items()[0].value, Value(TYPE_TEXT, std::string("one\0two\0\xE9", 9)));
}

TEST_F(ItemUtilities, TextLongerThanAnItemIsRefused) {
  // The longest text that still fits. The loop below goes two bytes over and expects both writers
  // to refuse it.
  const std::string fits(TEXT_ITEM_MAX_BYTES, 'x');
  ASSERT_EQ(WriteTextItem(note_.handle, "Body", Text(fits)), NOERROR);
  CKRVString read;
  ASSERT_EQ(ReadTextItem(note_.handle, "Body", read), NOERROR);
  EXPECT_EQ(read.GetLength(), fits.size());
  for (auto write : {WriteTextItem, WriteMultilineTextItem})
    EXPECT_EQ(write(note_.handle, "Body", Text(fits + "yz")), STATUS_ITEM_TOO_LARGE);
  // A writer that removed the old item before checking the new length would fail here, since the
  // refused text must not cost the note the one it had.
  ASSERT_EQ(ReadTextItem(note_.handle, "Body", read), NOERROR);
  EXPECT_EQ(read.GetLength(), fits.size());  // the old item is untouched
}

TEST_F(ItemUtilities, TextListsWriteEveryEntryAndReadAsTheFirst) {
  // Two instances with different flags stand in the way, so the write has to remove both and not
  // just the first it finds.
  Append("List", TYPE_TEXT, "old");
  Append("List", TYPE_TEXT, "older", 0);
  const std::vector<CKRVString> list{CKRVString("first"), CKRVString("second"), CKRVString("first")};
  ASSERT_EQ(WriteTextListFromList(note_.handle, "List", list), NOERROR);
  ASSERT_EQ(Items().size(), 1u);  // the earlier instances replaced
  // Count 3 and lengths 5, 6 and 5 as two-byte words, low byte first, then 16 bytes of text: 2 + 6
  // + 16 = 24. The literal is split because the "f" of "first" is a hex digit and would otherwise
  // be taken into the preceding \x00.
  const std::string stored("\x03\x00\x05\x00\x06\x00\x05\x00" "firstsecondfirst", 24);  // count, lengths, texts
  EXPECT_EQ(Items()[0].value, Value(TYPE_TEXT_LIST, stored));
  // One entry over the limit is enough for a refusal. The three entries counted after Reopen show
  // that the refused write left the earlier list in place.
  const CKRVString tooLong(std::string(TEXT_ITEM_MAX_BYTES + 1, 'x').c_str());
  EXPECT_EQ(WriteTextListFromList(note_.handle, "List", {tooLong}), STATUS_ITEM_TOO_LARGE);
  Reopen();
  EXPECT_EQ(ItemTextListCount(note_.handle, "List"), 3u);  // duplicates kept
  CKRVString read;
  ASSERT_EQ(ReadTextItem(note_.handle, "List", read), NOERROR);
  EXPECT_EQ(Str(read), "first");
  // An empty list leaves no item behind, rather than a list with a count of zero.
  ASSERT_EQ(WriteTextListFromList(note_.handle, "List", {}), NOERROR);
  EXPECT_TRUE(Items().empty());
}

TEST_F(ItemUtilities, ReadingOtherTypesOrMissingItems) {
  ASSERT_EQ(ItemSetNumber(note_.handle, "Number", 4), NOERROR);
  CKRVString read("stale");
  // The item exists but holds a number, and the answer is the same as for a missing one. The
  // caller's text is emptied on failure, so an old value cannot be mistaken for the item's.
  EXPECT_EQ(ReadTextItem(note_.handle, "Number", read), STATUS_ITEM_NOT_FOUND);
  EXPECT_TRUE(read.IsEmpty());
  read = CKRVString("stale");
  EXPECT_EQ(ERR(ReadTextItem(note_.handle, "Missing", read)), STATUS_ITEM_NOT_FOUND);
  EXPECT_TRUE(read.IsEmpty());
  // Four bytes hold the count and one length, so four lengths and the texts themselves are absent.
  // The reader has to compare the count with the value's size before it goes through the entries.
  Append("Damaged", TYPE_TEXT_LIST, std::string("\x05\x00\x01\x00", 4));  // five entries claimed
  EXPECT_NE(ReadTextItem(note_.handle, "Damaged", read), NOERROR);
  EXPECT_TRUE(read.IsEmpty());
}

TEST_F(ItemUtilities, ItemAsTextJoinsListEntries) {
  ASSERT_EQ(WriteTextListFromList(note_.handle, "List", {CKRVString("a"), CKRVString("b")}), NOERROR);
  CKRVString read;
  // The answer is the length of the joined text, 3 for "a|b", not the number of entries, which is
  // 2.
  EXPECT_EQ(ReadItemAsText(note_.handle, "List", read, '|'), 3u);
  EXPECT_EQ(Str(read), "a|b");
}

TEST_F(ItemUtilities, DeleteAndCopyEveryInstance) {
  // "Other" stands between the two instances of "Multi", so copying and deleting must carry on
  // past an item of another name.
  Append("Multi", TYPE_TEXT, "one");
  Append("Other", TYPE_TEXT, "keep");
  Append("Multi", TYPE_TEXT, "two");
  CINAPNoteHandle target;
  ASSERT_EQ(NoteCreate(db_.handle, &target.handle), NOERROR);
  target.owns = true;
  ASSERT_EQ(CopyItemAll(note_.handle, target.handle, "Multi"), NOERROR);
  // Copying an item that is not there succeeds and adds nothing, while RenameItem reports
  // STATUS_ITEM_NOT_FOUND for the same case.
  ASSERT_EQ(CopyItemAll(note_.handle, target.handle, "Missing"), NOERROR);
  const std::vector<ItemDump> copied = DumpItems(target.handle);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0].value, Value(TYPE_TEXT, "one"));
  EXPECT_EQ(copied[1].value, Value(TYPE_TEXT, "two"));
  // Three items and two copies make five. Were the copies, appended to the note being read, taken
  // up as sources too, the loop would go on feeding itself.
  ASSERT_EQ(CopyItemAll(note_.handle, note_.handle, "Multi"), NOERROR);  // into itself: once each
  EXPECT_EQ(Items().size(), 5u);
  ASSERT_EQ(DeleteItemAll(note_.handle, "Multi"), NOERROR);
  // The second call finds nothing left to delete and still succeeds, so callers need not check for
  // the item first.
  ASSERT_EQ(DeleteItemAll(note_.handle, "Multi"), NOERROR);
  ASSERT_EQ(Items().size(), 1u);
  EXPECT_EQ(Items()[0].name, "Other");
}

TEST_F(ItemUtilities, RenameKeepsFlagsTypesAndValues) {
  // The two instances differ in flags, type and value, so a rename that gave both the properties
  // of the first would show.
  Append("Old", TYPE_TEXT, "one", ITEM_SUMMARY | ITEM_SIGN);
  Append("Keep", TYPE_NUMBER, std::string(8, '\1'));
  Append("Old", TYPE_COMPOSITE, std::string("\x01\x02\x03", 3), 0);
  ASSERT_EQ(RenameItem(note_.handle, "Old", "New"), NOERROR);
  Reopen();
  const std::vector<ItemDump> items = Items();
  ASSERT_EQ(items.size(), 3u);
  // The renamed instances are appended and the old ones removed, which moves "Keep" to the front.
  // The instances of "New" keep their order among themselves.
  EXPECT_EQ(items[0].name, "Keep");
  EXPECT_EQ(items[1], (ItemDump{"New", ITEM_SUMMARY | ITEM_SIGN, Value(TYPE_TEXT, "one")}));
  EXPECT_EQ(items[2], (ItemDump{"New", 0, Value(TYPE_COMPOSITE, "\x01\x02\x03")}));
}

TEST_F(ItemUtilities, RenameWithEqualNamesOrNoOldItemChangesNothing) {
  Append("Same", TYPE_TEXT, "v");
  const std::vector<ItemDump> before = Items();
  // With equal names there is nothing to move, and the call must return before it appends or
  // deletes anything. A missing old item is an error, but it leaves the note just as untouched.
  EXPECT_EQ(RenameItem(note_.handle, "Same", "Same"), NOERROR);
  EXPECT_EQ(ERR(RenameItem(note_.handle, "Missing", "Other")), STATUS_ITEM_NOT_FOUND);
  EXPECT_EQ(Items(), before);
}

TEST_F(ItemUtilities, RenameThatOnlyChangesCaseEnds) {
  Append("Body", TYPE_TEXT, "one");
  Append("Body", TYPE_TEXT, "two");
  // If names are matched without regard to case, the new copies answer to the old name too. A loop
  // that runs until no old instance is left would then never finish, so the rename has to work on
  // the instances that were there at its start. Two items, not more, must come out.
  ASSERT_EQ(RenameItem(note_.handle, "Body", "BODY"), NOERROR);
  const std::vector<ItemDump> items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "BODY");
  EXPECT_EQ(items[1].value, Value(TYPE_TEXT, "two"));
}

// Refuses the second append, as a full note would.
int g_appends = 0;
// Has the parameters of ItemAppend, so RenameItemWith can take it in that function's place. The
// first call goes through to the note and the second is refused, which leaves exactly one copy to
// be undone. The count is a global because the parameters have no room for a context.
STATUS SecondAppendFails(NOTEHANDLE note, uint16_t flags, const char* name, uint16_t nameLength, uint16_t type,
                         const void* value, uint32_t valueLength) {
  if (++g_appends == 2) return STATUS_ITEM_TOO_LARGE;
  return ItemAppend(note, flags, name, nameLength, type, value, valueLength);
}

TEST_F(ItemUtilities, FailedAppendRemovesThePartialCopy) {
  // An instance under the target name from before the rename. Cleaning up by deleting everything
  // called "New" would take it along, so the undo must remove just the copy the rename itself
  // made.
  Append("New", TYPE_TEXT, "already there");
  Append("Old", TYPE_TEXT, "one");
  Append("Old", TYPE_TEXT, "two");
  const std::vector<ItemDump> before = Items();
  // The counter keeps its value between uses, and the failure must fall on the second append of
  // this rename.
  g_appends = 0;
  EXPECT_EQ(RenameItemWith(note_.handle, "Old", "New", SecondAppendFails), STATUS_ITEM_TOO_LARGE);
  EXPECT_EQ(Items(), before);
  // A name of 300 bytes is refused as an argument, and the note again stays as it was.
  EXPECT_EQ(RenameItem(note_.handle, "Old", std::string(300, 'n').c_str()), STATUS_ARGUMENT_INVALID);
  EXPECT_EQ(Items(), before);
}

// The summary texts of every match of a search of the whole database.
struct SummaryReads {
  std::vector<std::string> subjects;
  std::vector<STATUS> counts;
};

// Called by DbSearch for each match. It returns a STATUS, so gtest's ASSERT macros, which need a
// void function, cannot be used here. Results are collected in the context, and the caller checks
// them after the search.
STATUS ReadSummaries(void* context, const SEARCH_MATCH*, const void* summary) {
  auto* reads = static_cast<SummaryReads*>(context);
  CKRVString text("stale");
  if (ReadSummaryText(summary, "Subject", text) == NOERROR) reads->subjects.push_back(Str(text));
  // text still holds the subject when the number is read, so the check below proves that a failed
  // read empties it.
  reads->counts.push_back(ReadSummaryText(summary, "Count", text));
  if (!text.IsEmpty()) return STATUS_ARGUMENT_INVALID;
  reads->counts.push_back(ReadSummaryText(summary, "Missing", text));
  return NOERROR;
}

TEST_F(ItemUtilities, SummaryTextOfASearchMatch) {
  ASSERT_EQ(ItemSetText(note_.handle, "Subject", "Hello", 5), NOERROR);
  ASSERT_EQ(ItemSetNumber(note_.handle, "Count", 3), NOERROR);
  // The save inside Reopen puts the note into the database file, where the search looks for it.
  Reopen();
  SummaryReads reads;
  ASSERT_EQ(DbSearch(db_.handle, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, ReadSummaries,
                     &reads, nullptr),
            NOERROR);
  EXPECT_EQ(reads.subjects, std::vector<std::string>{"Hello"});
  // Two entries mean one match. "Count" is there but is a number, "Missing" is not there at all,
  // and both give the same status.
  EXPECT_EQ(reads.counts, (std::vector<STATUS>{STATUS_ITEM_NOT_FOUND, STATUS_ITEM_NOT_FOUND}));
}

TEST(IdentifierText, UnidPrintsTheSecondWordOfEachHalfFirst) {
  UNID unid;
  uint8_t bytes[16];
  // The bytes 0 to 15 make each word recognisable. Read low byte first, bytes 0 to 3 are 03020100
  // and bytes 4 to 7 are 07060504. The text puts the latter first, and does the same in the second
  // half.
  for (uint8_t i = 0; i < 16; ++i) bytes[i] = i;
  std::memcpy(&unid, bytes, sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  EXPECT_STREQ(text, "07060504030201000F0E0D0C0B0A0908");
  UNID back{};
  EXPECT_EQ(ParseUnidText(text, &back), 4);
  EXPECT_EQ(std::memcmp(&back, &unid, sizeof unid), 0);
}

TEST(IdentifierText, ParseUnidTextCountsTheFieldsRead) {
  // The field count can pass 4: text after the four words makes it 5, while trailing blanks leave
  // it at 4. A caller that wants an id and nothing behind it must therefore compare with 4.
  // firstHigh is the first word of the text, noteLow the last.
  const struct {
    const char* text;
    int fields;
    uint32_t firstHigh, noteLow;
  } cases[] = {
      {"0123456789abcdef00000000000000FF", 4, 0x01234567, 0xFF},
      {" 00000001 00000002 00000003 00000004  ", 4, 1, 4},
      {"00000001000000020000000300000004 tail", 5, 1, 4},
      {"0000000100000002zz", 2, 1, 0},
      {"", 0, 0, 0},
      {"not hex", 0, 0, 0},
  };
  for (const auto& c : cases) {
    UNID unid;
    // Filled with a pattern so that words the text does not supply are seen to be zeroed. For
    // "0000000100000002zz" two words are read and noteLow must still be 0, not 0xABABABAB.
    std::memset(&unid, 0xAB, sizeof unid);
    EXPECT_EQ(ParseUnidText(c.text, &unid), c.fields) << c.text;
    EXPECT_EQ(unid.File.Innards[1], c.firstHigh) << c.text;
    EXPECT_EQ(unid.Note.Innards[0], c.noteLow) << c.text;
  }
}

TEST(IdentifierText, ParseUnidDigitsTakesExactlyThirtyTwoDigits) {
  // The strict counterpart of ParseUnidText: lower-case digits pass, but 31 or 33 digits, a
  // leading blank or a "G" at the end are refused. No blanks are skipped and no partial result
  // counts as success.
  const struct {
    const char* text;
    bool parsed;
  } cases[] = {
      {"07060504030201000F0E0D0C0B0A0908", true},  {"07060504030201000f0e0d0c0b0a0908", true},
      {"07060504030201000F0E0D0C0B0A090", false},  {"07060504030201000F0E0D0C0B0A09080", false},
      {" 7060504030201000F0E0D0C0B0A0908", false}, {"07060504030201000F0E0D0C0B0A090G", false},
      {"", false},
  };
  UNID expected;
  // The same id as in the print test above, bytes 0 to 15, so its text can be reused here.
  for (int i = 0; i < 16; ++i) reinterpret_cast<uint8_t*>(&expected)[i] = static_cast<uint8_t>(i);
  for (const auto& c : cases) {
    UNID unid{};
    EXPECT_EQ(ParseUnidDigits(c.text, &unid), c.parsed) << c.text;
    // After a refusal the id's content is not checked, so callers should go by the return value
    // alone.
    if (c.parsed) {
      EXPECT_EQ(std::memcmp(&unid, &expected, sizeof unid), 0) << c.text;
    }
  }
}

// The element size is every value's length plus each attached file's size; a "$FILE" value
// too short for a file object adds its length only.
TEST_F(ItemUtilities, ElementSizeAddsAttachedFiles) {
  Append("Subject", TYPE_TEXT, "Hello");
  const std::string path = data_dir_.File("seven.txt");
  // The stream is a temporary that closes at the end of the statement, so the seven bytes are in
  // the file before it is attached.
  std::ofstream(path) << "1234567";
  ASSERT_EQ(NoteAttachFile(note_.handle, ATTACH_ITEM_NAME, 5, path.c_str(), "seven.txt", FILE_COMPRESS_NONE),
            NOERROR);
  Append(ATTACH_ITEM_NAME, TYPE_TEXT, "x");
  uint64_t values = 0;
  // A dumped value begins with its two type bytes, so the size counted for an item includes them.
  // The sum takes in each item of the note, both "$FILE" ones among them.
  for (const ItemDump& item : DumpItems(note_.handle)) values += item.value.size();
  uint64_t total = 0;
  ASSERT_EQ(ItemScan(note_.handle, CountElementSize, &total), NOERROR);
  // 7 is the attached file's size, added once. The one-byte "$FILE" text contributes nothing
  // beyond its length.
  EXPECT_EQ(total, values + 7);
}

TEST_F(ItemUtilities, DatabaseAndReplicaIds) {
  DBID id{};
  DBREPLICAINFO replica{};
  ASSERT_EQ(DbIdGet(db_.handle, &id), NOERROR);
  ASSERT_EQ(DbReplicationInfoGet(db_.handle, &replica), NOERROR);
  // Two different words make a swapped order visible: Innards[1], 01234567, is printed before
  // Innards[0], 89ABCDEF.
  replica.ID.Innards[0] = 0x89ABCDEF;
  replica.ID.Innards[1] = 0x01234567;
  ASSERT_EQ(DbReplicationInfoSet(db_.handle, &replica), NOERROR);
  CKRVString text;
  ASSERT_EQ(FormatReplicaId(db_.handle, text), NOERROR);
  EXPECT_STREQ(text, "0123456789ABCDEF");
  // The instance id comes out as the replica id just set, while FormatDbId below must print the id
  // from DbIdGet.
  ASSERT_EQ(FormatDbInstanceId(db_.handle, text), NOERROR);
  EXPECT_STREQ(text, "0123456789ABCDEF");
  // Sixteen hex digits and the terminating NUL.
  char expected[17];
  std::snprintf(expected, sizeof expected, "%.8X%.8X", id.Innards[1], id.Innards[0]);
  ASSERT_EQ(FormatDbId(db_.handle, text), NOERROR);
  EXPECT_STREQ(text, expected);
  EXPECT_EQ(FormatDbId(NULLHANDLE, text), STATUS_INVALID_HANDLE);
}

TEST(IdentifierText, TimeTextIsThePlatformsForm) {
  TIMEDATE time;
  ASSERT_EQ(TextToTime(nullptr, nullptr, "2024-02-29 13:45:00", 19, &time), NOERROR);
  CKRVString text;
  ASSERT_EQ(FormatTimeDateText(time, text), NOERROR);
  EXPECT_STREQ(text, "2024-02-29 13:45:00");
}

TEST(ScriptHeader, FieldsInTheirOrder) {
  RivovScriptHeader header;
  // The number of the second line's fields is of no matter: reading stops at the line feed, so
  // "Sub A:1:2:3" cannot overwrite what the header line gave.
  ParseRivovScriptHeader("'++RivovScript Development Environment:2:5:(Options):0:66\nSub A:1:2:3", header);
  EXPECT_EQ(header.Number1, 2);
  EXPECT_EQ(header.Number2, 5);
  EXPECT_STREQ(header.PartName, "(Options)");
  EXPECT_EQ(header.Number3, 0);
  EXPECT_EQ(header.Number4, 66);
}

TEST(ScriptHeader, ShortOrMissingHeadersKeepTheRest) {
  struct Case {
    const char* text;
    uint16_t number1, number2;
    const char* partName;
    uint16_t number3, number4;
  };
  // A number counts even when the text ends right after it, as the last case's 1 does, but a name
  // needs its closing colon: "Name" at the end of the text is dropped. In the fourth case the line
  // ends after 7, so the second number is not taken from the next line.
  const Case cases[] = {
      {"Sub Initialize:1:2:x:3:4", 9, 9, "", 9, 9},                              // no marker
      {"'++RivovScript Development Environment", 9, 9, "", 9, 9},                 // marker alone
      {"'++RivovScript Development Environment:7:8:Name", 7, 8, "", 9, 9},        // name not closed
      {"'++RivovScript Development Environment:7\n:8:Name:1:2", 7, 9, "", 9, 9},  // next line not read
      {"'++RivovScript Development Environment:7:8:Name:1", 7, 8, "Name", 1, 9},
  };
  for (const Case& c : cases) {
    RivovScriptHeader header;
    // 9 occurs in none of the texts, so a 9 afterwards means that the parser left the field alone.
    header.Number1 = header.Number2 = header.Number3 = header.Number4 = 9;
    ParseRivovScriptHeader(c.text, header);
    EXPECT_EQ(header.Number1, c.number1) << c.text;
    EXPECT_EQ(header.Number2, c.number2) << c.text;
    EXPECT_STREQ(header.PartName, c.partName) << c.text;
    EXPECT_EQ(header.Number3, c.number3) << c.text;
    EXPECT_EQ(header.Number4, c.number4) << c.text;
  }
}

TEST(ResourceString, LanguageNumberFromTheLibrarysOwnStrings) {
  // Starting from "stale" shows that the loaded string replaces the old content.
  CKRVString text("stale");
  ASSERT_EQ(LoadResourceStringNarrow(text), NOERROR);
  EXPECT_STREQ(text, "8");  // the test program's own resources name Japanese
}

}  // namespace
