// Rich text written by the platform's compound text, read back record by record through the
// factory: every record has its class, and a find-only rewrite of the whole item gives back
// exactly its records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestSupport.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordClasses.h"
#include "richtext/records/RecordFactory.h"
#include "rivov/compound_text.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/records.h"

namespace {

// Holds its own copy of the record's bytes, so it can be used after the scan has ended.
struct Walked {
  uint16_t signature;
  std::string bytes;
};

STATUS CollectRecord(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  static_cast<std::vector<Walked>*>(context)->push_back(
      {signature, std::string(reinterpret_cast<const char*>(record), length)});
  return NOERROR;
}

// Despite its name it writes other bytes than it was given, so the output can match only if
// find-only mode puts each offered part back. The user data is an int that counts the calls.
KRVSTATUS KeepPart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                   void* seen) {
  ++*static_cast<int*>(seen);
  return out->AppendBytes("changed", 7);
}

class CompoundTextRecords : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("records.nsf");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    // An assertion in SetUp can end it before both handles are set, so each is tested. The note is
    // closed before the database it belongs to.
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
  }

  // Writes two runs in different fonts, which gives two text records, then scans the stored item.
  // The expectations do not stop the method, so after a failure the list can come back empty or
  // short.
  std::vector<Walked> WriteAndWalk() {
    const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note_, "Body", "Plain", "Verdana", 0);
    const std::string first = "A first paragraph";
    const std::string second = "and a run in another font";
    EXPECT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, first.data(), first.size(), nullptr),
              NOERROR);
    EXPECT_EQ(CompoundTextAddText(body.builder, body.style, FONT_ID_MAKE(body.face, 1, 0, 10), second.data(),
                                  second.size(), nullptr, 0, nullptr),
              NOERROR);
    // The builder is closed before the item is looked up, so the scan reads the finished text.
    EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);

    std::vector<Walked> records;
    BLOCKID block;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    EXPECT_EQ(ItemInfo(note_, "Body", 4, &block, nullptr, &value, &length), NOERROR);
    EXPECT_EQ(ItemValueScan(value, 0, length, CollectRecord, &records), NOERROR);
    return records;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

TEST_F(CompoundTextRecords, FindOnlyRewriteGivesTheRecordsBack) {
  const std::vector<Walked> records = WriteAndWalk();
  // Guards against an empty walk, in which the loop would check nothing.
  ASSERT_GE(records.size(), 3u);

  CKRVLocationPath path;
  path.Push(6, "Body");
  path.SetTopPinned(true);
  int offered = 0;
  int texts = 0;
  for (const Walked& walked : records) {
    std::unique_ptr<CKRVCDRecord> record;
    ASSERT_EQ(CreateCDRecord(TYPE_COMPOSITE, walked.signature, walked.bytes.data(),
                             static_cast<uint16_t>(walked.bytes.size()), &record),
              0u);
    if (walked.signature == RECSIG_TEXT) {
      // Compares the exact class; a dynamic_cast would also accept a class derived from it.
      EXPECT_EQ(typeid(*record), typeid(CKRVCDText));
      ++texts;
    }
    if (walked.signature == RECSIG_PARAGRAPH_DEFINITION) {
      EXPECT_EQ(typeid(*record), typeid(CKRVCDPABDefinition));
    }

    CKRVGrowBuffer out;
    ASSERT_EQ(out.InitFixed(), 0u);
    // 0x4C67 sets every offer bit, from formulas to Java, and the design-editor bit; 0x8000 makes
    // the pass find only.
    ASSERT_EQ(record->Rewrite(0x8000 | 0x4C67, &out, &path, KeepPart, &offered), 0u);
    EXPECT_EQ(Bytes(out), walked.bytes) << std::hex << walked.signature;
  }
  EXPECT_EQ(texts, 2);
  // The pinned entry for the item is all that may remain after the last record, so no record has
  // left an entry of its own behind.
  EXPECT_EQ(path.GetDepth(), 1u);
}

}  // namespace
