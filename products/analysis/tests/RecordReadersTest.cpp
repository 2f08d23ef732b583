// The on-disk record readers: structures of any type read inside the bytes given, record
// fixed parts, list cursors, finding a text and the parts of a collected reference.
#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "QordFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/filedata/FileData.h"
#include "records/FindTextNode.h"
#include "records/ListIterators.h"
#include "records/NoteReferences.h"
#include "records/OdsRecordReaders.h"

namespace {

// Checks the low-level readers on small inputs built in memory, and then the collection of
// references from a real note. The readers share one convention that the tests pin down: running
// out of data gives MSG_ENTRY_NOT_FOUND and leaves the caller's position or element as it was.
// Counted supplies bytes numbered from 1, so copied data differs from the zeroed output buffers.
// The last test needs the platform and a source database, which it gets from AnalysisDatabase.
std::vector<uint8_t> Counted(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  return bytes;
}

TEST(ReadOdsRecord, CopiesStructuresAboveThePlatformsTypesRaw) {
  const auto bytes = Counted(50);
  uint8_t out[48] = {};
  const uint8_t* position = bytes.data();
  // Two structures of 24 bytes make the 48 bytes of out. The input has 50, so the position must
  // stop at 48 and leave the last two bytes unread.
  ASSERT_EQ(ReadOdsRecord(&position, bytes.data() + bytes.size(), 835, out, sizeof out, 2), 0u);
  EXPECT_EQ(position, bytes.data() + 48);
  EXPECT_TRUE(std::equal(out, out + 48, bytes.begin()));
}

TEST(ReadOdsRecord, StructuresPastTheRecordsEndReadNothing) {
  const auto bytes = Counted(60);
  // The end field is how many of the 60 bytes the reader is told about. In the first case two
  // structures need 48 bytes and 47 are offered, so not even the first one, which would fit, may
  // be consumed.
  const struct {
    uint16_t type;
    uint16_t count;
    size_t end;
  } cases[] = {
      {835, 2, 47},         // the second structure runs one byte past the end
      {835, 1, 0},          // nothing left
      {ODS_TEXT, 1, 7},     // a platform structure (8 bytes) cut short
      {9999, 1, 60},        // a type no table knows
  };
  for (const auto& c : cases) {
    uint8_t out[64] = {};
    const uint8_t* position = bytes.data();
    EXPECT_EQ(ReadOdsRecord(&position, bytes.data() + c.end, c.type, out, 24u * c.count, c.count),
              MSG_ENTRY_NOT_FOUND)
        << c.type << " x" << c.count;
    // An unmoved position lets a caller tell that nothing was consumed, even where part of the
    // data would have fitted.
    EXPECT_EQ(position, bytes.data());
  }
}

TEST(FixedPartReaders, ReadTheFixedPartAtTheRecordsStart) {
  // The numbers are stored low byte first: 85 FF is the kind 0xFF85, 13 is the total length (8
  // fixed bytes and the 5 of "Hello"), and 01 00 00 08 is the font id 0x08000001.
  const uint8_t text[] = {0x85, 0xFF, 13, 0, 0x01, 0x00, 0x00, 0x08, 'H', 'e', 'l', 'l', 'o'};
  const CKRVCDRecord record(static_cast<int16_t>(0xFF85), text, sizeof text);
  ODS_TEXT_RECORD fixed{};
  const uint8_t* after = nullptr;
  ASSERT_EQ(ReadTextFixedPart(record, &fixed, &after), 0u);
  EXPECT_EQ(fixed.Header.Length, 13);
  EXPECT_EQ(fixed.FontId, 0x08000001u);
  EXPECT_EQ(after, record.GetData() + 8);
  // Six bytes end in the middle of the font id. The stored length still says 13, so the readers
  // must go by the record's given size.
  const CKRVCDRecord shortRecord(static_cast<int16_t>(0xFF85), text, 6);
  EXPECT_EQ(ReadTextFixedPart(shortRecord, &fixed, &after), MSG_ENTRY_NOT_FOUND);
  ODS_STYLE_NAME_RECORD style{};
  EXPECT_EQ(ReadStyleNameFixedPart(shortRecord, &style), MSG_ENTRY_NOT_FOUND);
}

TEST(ListIterators, HandOutEveryNodeInOrderThenNotFound) {
  const std::list<CKRVString> empty;
  ListCursor<std::list<CKRVString>> emptyCursor;
  const CKRVString* element = nullptr;
  EXPECT_EQ(ListIteratorNext(empty, &emptyCursor, &element), MSG_ENTRY_NOT_FOUND);
  // The element keeps its null value, so a caller must look at the status before using it.
  EXPECT_EQ(element, nullptr);

  const std::list<CKRVString> two = {CKRVString("first"), CKRVString("second")};
  ListCursor<std::list<CKRVString>> cursor;
  ASSERT_EQ(ListIteratorNext(two, &cursor, &element), 0u);
  EXPECT_STREQ(*element, "first");
  ASSERT_EQ(ListIteratorNext(two, &cursor, &element), 0u);
  EXPECT_STREQ(*element, "second");
  EXPECT_EQ(ListIteratorNext(two, &cursor, &element), MSG_ENTRY_NOT_FOUND);
  // Reaching the end does not clear the element; it still points at the last one handed out. A
  // loop has to stop on the status and not on a null pointer.
  EXPECT_STREQ(*element, "second");
}

TEST(ListIterators, CollectedReferencesInOrderThenNotFound) {
  DesignReferenceList list;
  size_t cursor = 0;
  const DesignReference* reference = nullptr;
  // The same cursor is used again after the list is filled and then yields "Order", so a failed
  // call must not advance it.
  EXPECT_EQ(ListIteratorNext2(list, &cursor, &reference), MSG_ENTRY_NOT_FOUND);
  for (const char* name : {"Order", "Invoice"})
    ASSERT_EQ(AddDesignReference(&list, std::make_unique<DesignReference>(1, name, nullptr)), 0u);
  ASSERT_EQ(ListIteratorNext2(list, &cursor, &reference), 0u);
  EXPECT_STREQ(reference->Name, "Order");
  ASSERT_EQ(ListIteratorNext2(list, &cursor, &reference), 0u);
  EXPECT_STREQ(reference->Name, "Invoice");
  EXPECT_EQ(ListIteratorNext2(list, &cursor, &reference), MSG_ENTRY_NOT_FOUND);
}

TEST(FindTextNode, FindsTheFirstEqualTextIgnoringCase) {
  const std::vector<CKRVString> names = {CKRVString("Title"), CKRVString("Body"), CKRVString("body")};
  // Both "Body" and "body" match; the earlier one, at index 1, has to win.
  EXPECT_EQ(FindTextNode("BODY", names.begin(), names.end()), names.begin() + 1);
  EXPECT_EQ(FindTextNode("Footer", names.begin(), names.end()), names.end());
  // The range here holds just "Title", so the result is the end that was passed in. That iterator
  // happens to point at "Body" in the full vector, which is why a result must be compared with the
  // end of the searched range.
  EXPECT_EQ(FindTextNode("Body", names.begin(), names.begin() + 1), names.begin() + 1);
}

TEST(MapEntryGetNameAndId, GivesKindIdAndTheNamesFirst130Characters) {
  // Ten characters over the limit, so the name must come back shortened to 130.
  const std::string longName(140, 'n');
  DesignReference reference(7, longName.c_str(), nullptr);
  // Marking the first and the last byte shows that the copy covers both ends of the 16-byte id.
  reference.ElementId[0] = 0xAB;
  reference.ElementId[15] = 0xCD;
  int32_t kind = 0;
  CKRVString name;
  uint8_t id[16] = {};
  EXPECT_EQ(MapEntryGetNameAndId(&kind, &name, id, reference), 0u);
  EXPECT_EQ(kind, 7);
  EXPECT_EQ(std::string(name.GetText()), std::string(130, 'n'));
  EXPECT_EQ(id[0], 0xAB);
  EXPECT_EQ(id[15], 0xCD);
  // Each output may be left out by passing null, and the call still succeeds.
  EXPECT_EQ(MapEntryGetNameAndId(nullptr, nullptr, nullptr, reference), 0u);
}

}  // namespace

namespace qord_test {
namespace {

// Takes over the base fixture unchanged, for its sourceDb_ and its set-up and clean-up.
class NoteReferences : public AnalysisDatabase {};

TEST_F(NoteReferences, AreCollectedThroughTheNotesDesignObject) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
  const uint16_t formClass = NOTE_CLASS_FORM;
  // The header field is set through a pointer, so the class needs a 16-bit variable of its own.
  NoteHeaderSet(note, NOTE_FIELD_CLASS, &formClass);
  ItemSetText(note, "$Flags", "gK", 2);
  ItemSetText(note, "$TITLE", "Home", 4);
  const std::string markup = "<xp:view xmlns:xp=\"x\"><xp:include pageName=\"/other.xsp\"/></xp:view>";
  // The markup goes in as exactly its own bytes, without a terminating zero.
  ASSERT_EQ(WriteFileData(note, std::vector<uint8_t>(markup.begin(), markup.end())), 0u);
  DesignReferenceList list;
  EXPECT_EQ(CollectNoteReferences(note, nullptr, &list), 0u);
  // The note is closed before the list is read, so the collected names have to outlive it.
  NoteClose(note);
  ASSERT_EQ(list.GetCount(), 1u);
  // The page is written as "/other.xsp" in the markup; the reference is expected without the
  // leading slash.
  EXPECT_STREQ(list.GetReference(0).Name, "other.xsp");
}

}  // namespace
}  // namespace qord_test
