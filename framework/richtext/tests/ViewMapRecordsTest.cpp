// Navigator records: shapes under their location entries, the dataset's initial view,
// action shapes by action type, and the references action shapes name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordRewriteSupport.h"
#include "core/design/DesignElementKind.h"
#include "core/messages/FrameworkMessageIds.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/rewrite/DesignServices.h"

namespace {

constexpr uint16_t kLayout = 19, kDataset = 18;

// A shape: a byte header (signature below 0x100) or a word header, the fixed part of
// `fixedLength` bytes with its name and label lengths, then name, label and tail.
std::string Shape(uint16_t signature, size_t fixedLength, const std::string& name, const std::string& label,
                  const std::string& tail = "pts") {
  // Decides where the lengths stand as well as how the header is written.
  const bool byteHeader = signature < 0x100;
  std::string bytes(fixedLength, '\0');
  // A word header is 4 bytes and a byte header 2, which moves both length words by two.
  const size_t nameAt = byteHeader ? 20 : 22;
  PutWord(bytes, nameAt, static_cast<uint16_t>(name.size()));
  PutWord(bytes, nameAt + 2, static_cast<uint16_t>(label.size()));
  bytes += name + label + tail;
  if (byteHeader) {
    bytes[0] = static_cast<char>(signature);
    // One byte holds the whole length, so a shape built here must stay below 256 bytes. The
    // largest with a byte header is the polygon with "Longer" twice: 80 + 6 + 6 + 3 = 95.
    bytes[1] = static_cast<char>(bytes.size());
  } else {
    PutWord(bytes, 0, signature);
    PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  }
  return bytes;
}

// Both strings follow the 72 fixed bytes, the target first, with their lengths at 14 and 60.
// "Target" and "extra" make 72 + 6 + 5 = 83 bytes.
std::string Action(uint16_t type, const std::string& target, const std::string& extra = "") {
  std::string bytes(72, '\0');
  PutWord(bytes, 0, 0xFFBA);
  PutWord(bytes, 12, type);
  PutWord(bytes, 14, static_cast<uint16_t>(target.size()));
  PutWord(bytes, 60, static_cast<uint16_t>(extra.size()));
  bytes += target + extra;
  PutWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  return bytes;
}

struct ShapeCase {
  const char* name;
  uint16_t signature;
  size_t fixedLength;
  // The word that the location entry shows before the shape's quoted name.
  const char* word;
};

const ShapeCase kShapeCases[] = {
    {"button rectangle", 0xB9, 78, "Button"},   {"ellipse", 0xB6, 78, "Ellipse"},
    {"hotspot region", 0xB4, 74, "Hotspot rectangle"}, {"byte polygon", 0xB2, 80, "Polygon"},
    {"text box", 0xFFBB, 80, "Text"},          {"polygon", 0xFFBC, 82, "Polygon"},
    {"polyline", 0xFFBD, 76, "Polyline"},
};

class ViewMapRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(out_.InitFixed(), 0u); }
  void TearDown() override { InstallDesignServices({}); }
  CKRVGrowBuffer out_;
};

TEST_F(ViewMapRecords, ShapesOfferNameAndLabelUnderTheirEntry) {
  for (const ShapeCase& c : kShapeCases) {
    SCOPED_TRACE(c.name);
    const std::string input = Shape(c.signature, c.fixedLength, "Go", "Label");
    auto record = MakeRecord(kLayout, input);
    CKRVLocationPath path;
    PartRecorder recorder{"Longer", {}};
    // The second pass finds the entry left by the first. A depth that stays 1 shows that it is
    // replaced and not stacked.
    for (int pass = 0; pass < 2; ++pass) {
      out_.SetUsed(0);
      // Clearing in each pass means the checks after the loop see the second pass alone.
      recorder.parts.clear();
      ASSERT_EQ(record->Rewrite(0x0006, &out_, &path, PartRecorder::Callback, &recorder), 0u);
      EXPECT_EQ(path.GetDepth(), 1u);
    }
    // The label's place still says 'Go', although the name has been replaced by "Longer" before
    // the label is offered.
    const std::string place = std::string(c.word) + " 'Go'";
    ASSERT_EQ(recorder.parts.size(), 2u);
    EXPECT_EQ(recorder.parts[0].kind, TEXT_PART_NAME);
    EXPECT_EQ(recorder.parts[0].text, "Go");
    EXPECT_EQ(recorder.parts[0].place, place);
    EXPECT_EQ(recorder.parts[1].kind, TEXT_PART_TEXT);
    EXPECT_EQ(recorder.parts[1].text, "Label");
    EXPECT_EQ(recorder.parts[1].place, place);
    EXPECT_EQ(Bytes(out_), Shape(c.signature, c.fixedLength, "Longer", "Longer"));

    out_.SetUsed(0);
    // The recorder still answers "Longer" for both strings; find-only has to put "Go" and "Label"
    // back.
    ASSERT_EQ(record->Rewrite(0x0006 | REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
  }
}

// Two strings of 200 bytes would make 78 + 200 + 200 + 3 = 481, more than the one-byte length can
// hold. The status is the one for records over 64K, although the limit here is 255.
TEST_F(ViewMapRecords, ByteLengthShapeThatWouldOverflowIsRefused) {
  auto record = MakeRecord(kLayout, Shape(0xB1, 78, "Go", "Label"));
  out_.SetUsed(0);
  // Stands for records written earlier; the refused shape must take back its own bytes and leave
  // these.
  ASSERT_EQ(out_.AppendBytes("kept", 4), 0u);
  PartRecorder recorder{std::string(200, 'x'), {}};
  EXPECT_EQ(record->Rewrite(0x0006, &out_, nullptr, PartRecorder::Callback, &recorder), MSG_RECORD_EXCEEDS_64K);
  EXPECT_EQ(Bytes(out_), "kept");
}

TEST_F(ViewMapRecords, DamagedShapeIsCopied) {
  std::string input = Shape(0xFFBB, 80, "Go", "Label");
  // With a word header the name length is at 22 and the label length at 24. A label of 500 bytes
  // cannot fit in this record.
  PutWord(input, 24, 500);
  LogCapture log;
  auto record = MakeRecord(kLayout, input);
  PartRecorder recorder{"X", {}};
  ASSERT_EQ(record->Rewrite(0x0006, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
  EXPECT_EQ(Bytes(out_), input);
  // The name is undamaged, but nothing is offered: the lengths are checked before the first
  // callback.
  EXPECT_TRUE(recorder.parts.empty());
}

TEST_F(ViewMapRecords, DatasetOffersTheInitialView) {
  std::string fixed(278, '\0');
  PutWord(fixed, 6, 7);
  // `fixed` is laid out with offsets from the start of the record. Its first four bytes are
  // dropped because WordRecord writes the header itself.
  const std::string input = WordRecord(0xFF57, fixed.substr(4) + "Main vw" + "rest");
  auto record = MakeRecord(kDataset, input);
  CKRVLocationPath path;
  PartRecorder recorder{"All", {}};
  ASSERT_EQ(record->Rewrite(0x0002, &out_, &path, PartRecorder::Callback, &recorder), 0u);
  ASSERT_EQ(recorder.parts.size(), 1u);
  EXPECT_EQ(recorder.parts[0].text, "Main vw");
  // The path was empty, so the place begins with the separator.
  EXPECT_EQ(recorder.parts[0].place, "\\Initial view or folder");
  std::string expected = input.substr(0, 278) + "All" + "rest";
  PutWord(expected, 2, static_cast<uint16_t>(expected.size()));
  // The name's length goes from 7 to 3, and the record's from 278 + 7 + 4 = 289 to 285.
  PutWord(expected, 6, 3);
  EXPECT_EQ(Bytes(out_), expected);
}

TEST_F(ViewMapRecords, ActionsOfferTheirStringByType) {
  struct Case {
    uint16_t type;
    uint32_t flags;
    int32_t kind;
    const char* place;
  };
  const Case cases[] = {{1, 0x02, TEXT_PART_TEXT, "Open a view"},
                        {3, 0x02, TEXT_PART_TEXT, "Alias a folder"},
                        {6, 0x01, TEXT_PART_FORMULA, "Formula"},
                        {8, 0x02, TEXT_PART_TEXT, "Open URL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto record = MakeRecord(kLayout, Action(c.type, "Target", "extra"));
    out_.SetUsed(0);
    CKRVLocationPath path;
    PartRecorder recorder{"T", {}};
    // 0x40 would offer object code. These types must still offer one part, so their extra bytes
    // are copied without being shown to the callback.
    ASSERT_EQ(record->Rewrite(c.flags | 0x40, &out_, &path, PartRecorder::Callback, &recorder), 0u);
    ASSERT_EQ(recorder.parts.size(), 1u);
    EXPECT_EQ(recorder.parts[0].kind, c.kind);
    EXPECT_EQ(recorder.parts[0].place, std::string("\\") + c.place);
    EXPECT_EQ(Bytes(out_), Action(c.type, "T", "extra"));
  }
  // These two types offer nothing even with every flag of the low 16 bits set except find-only.
  for (uint16_t type : {4, 7}) {
    const std::string input = Action(type, "Target", "extra");
    auto record = MakeRecord(kLayout, input);
    out_.SetUsed(0);
    PartRecorder recorder{"T", {}};
    ASSERT_EQ(record->Rewrite(0xFFFF & ~REWRITE_FIND_ONLY, &out_, nullptr, PartRecorder::Callback, &recorder), 0u);
    EXPECT_EQ(Bytes(out_), input);
    EXPECT_TRUE(recorder.parts.empty());
  }
}

// Answers "remove" for object code and keeps every other part.
KRVSTATUS DropObjectCode(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                         CKRVLocationPath*, void* userData) {
  static_cast<std::vector<int32_t>*>(userData)->push_back(kind);
  if (kind == TEXT_PART_OBJECT_CODE) {
    // Bytes appended before the "remove" answer must not reach the record.
    out->AppendBytes("partial", 7);
    return MSG_REMOVE_ITEM;
  }
  return out->AppendBytes(text, length);
}

TEST_F(ViewMapRecords, ScriptActionDropsItsObjectCodeWhenTold) {
  auto record = MakeRecord(kLayout, Action(5, "Sub Click", "objcode"));
  std::vector<int32_t> kinds;
  // The "remove" answer is used up by the record, so Rewrite still returns 0.
  ASSERT_EQ(record->Rewrite(0x20 | 0x40, &out_, nullptr, DropObjectCode, &kinds), 0u);
  EXPECT_EQ(kinds, (std::vector<int32_t>{TEXT_PART_SCRIPT, TEXT_PART_OBJECT_CODE}));
  // The extra length becomes 0 and the record shrinks from 72 + 9 + 7 = 88 bytes to 81.
  EXPECT_EQ(Bytes(out_), Action(5, "Sub Click"));

  out_.SetUsed(0);
  kinds.clear();
  const std::string kept = Action(5, "Sub Click", "objcode");
  // Without 0x40 the object code is not offered, so the callback cannot drop it and it is copied.
  ASSERT_EQ(record->Rewrite(0x20, &out_, nullptr, DropObjectCode, &kinds), 0u);
  EXPECT_EQ(Bytes(out_), kept);
}

TEST_F(ViewMapRecords, ActionsNameTheViewsAndFoldersTheyOpen) {
  ReferenceNotes::Install();
  ReferenceNotes notes;
  CKRVLocationPath path;
  path.Push(4, "Nav");  // any named entry
  // The URL action names no design element, so four records give three references. The folder's
  // stored name has a NUL after "Archive", and the reference ends there.
  for (const std::string& input :
       {Action(1, "Orders"), Action(3, std::string("Archive\0x", 9)), Action(8, "http://x"), Action(2, "Home")})
    EXPECT_EQ(MakeRecord(kLayout, input)->CollectReferences(0, &path, notes.AsList()), 0u);
  // In the order of the records, each place showing only its own action below the shared "Nav"
  // entry.
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {DESIGN_KIND_VIEW, "Orders@Field 'Nav'\\Open a view"},
      {DESIGN_KIND_FOLDER, "Archive@Field 'Nav'\\Alias a folder"},
      {DESIGN_KIND_NAVIGATOR, "Home@Field 'Nav'\\Open another navigator"}};
  EXPECT_EQ(notes.named, expected);
}

}  // namespace
