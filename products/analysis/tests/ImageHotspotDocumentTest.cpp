// The image-hotspot writer on area blocks made by hand: shapes and their points, names, the
// link label, alternate text, targets, event code, where the walk stops, damaged records and
// where the document is filed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "ImageMapRecords.h"
#include "PartDocumentFixture.h"

namespace qord_test {
namespace {

// Runs CQORDImageHotspot::WriteDocument on single area blocks and compares the documents it saves
// with expected items. A test joins record bytes from the builder functions, and Write() parses
// them into a composite, adds a new hotspot under the shared image and lets it write from the
// first record. The test then reads the items back by the hotspot's note ID. SetUp has to save the
// image before that, because a hotspot's document refers to the image's document.
class ImageHotspotDocuments : public PartDocuments {
 protected:
  void SetUp() override {
    PartDocuments::SetUp();
    image_ = NewPart<CQORDImage>(nullptr);
    image_->SetKey("Image");
    image_->SetNoteId(SaveDocument(*image_));
  }
  // Writes the area at the first record; the hotspot node, and the stop record's index.
  CQORDImageHotspot* Write(const std::string& records, int32_t sequence = 0, size_t* stop = nullptr) {
    const std::string value = WordBytes(TYPE_COMPOSITE) + records;
    KRVSTATUS status = 0;
    composite_ = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
    auto* hotspot = static_cast<CQORDImageHotspot*>(image_->AddChild(std::make_unique<CQORDImageHotspot>(&context_)));
    auto position = composite_->GetRecords().begin();
    ORIGINATORID oid{};
    // Zero is expected for damaged blocks as well, since DamagedRecords sends its cut records
    // through here.
    EXPECT_EQ(hotspot->WriteDocument(sequence, composite_->GetRecords(), &position, &oid), 0u);
    if (stop) *stop = static_cast<size_t>(std::distance(composite_->GetRecords().begin(), position));
    // Without a document there is no UNID to compare, so the returned OID is checked only when a
    // note was saved.
    if (hotspot->GetNoteId()) EXPECT_EQ(UnidOf(oid), UnidText(hotspot->GetNoteId()));
    return hotspot;
  }

  CQORDImage* image_ = nullptr;
  std::unique_ptr<CKRVItemComposite> composite_;
};

TEST_F(ImageHotspotDocuments, ShapesAndPoints) {
  struct Case {
    uint16_t shape;
    std::string points;
    const char* word;
    const char* text;
  };
  // Rectangle and circle take two points, while a polygon starts with a count word. A polygon's
  // last point is left out of the text: count 3 with (1,2), (3,4), (5,6) gives "(1,2) - (3,4)",
  // and count 1 gives nothing. Shape 9 has no word, and its point is not shown.
  const Case cases[] = {
      {1, Point(10, 20) + Point(30, 40), "Rectangle", "(10,20) - (30,40)"},
      {2, Point(5, 6) + Point(7, 8), "Circle", "(5,6) - (7,8)"},
      {3, WordBytes(0), "Polygon", ""},
      {3, WordBytes(1) + Point(1, 1), "Polygon", ""},
      {3, WordBytes(3) + Point(1, 2) + Point(3, 4) + Point(5, 6), "Polygon", "(1,2) - (3,4)"},
      {4, "", "Default", ""},
      {9, Point(1, 1), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    CQORDImageHotspot* hotspot = Write(Begin() + Area(c.shape, 7, c.points) + End(), 1);
    const NOTEID id = hotspot->GetNoteId();
    EXPECT_EQ(Text(id, "fimhShape"), c.word);
    EXPECT_EQ(Text(id, "fimhPoints"), c.text);
    EXPECT_EQ(Number(id, "fimhTab"), 7);
    // The label carries the sequence as passed, here 1, whereas the document's name carries the
    // sequence plus one. For shape 9 only "1. " remains.
    EXPECT_EQ(std::string(hotspot->GetLinkLabel().GetText()), std::string("1. ") + c.word);
  }
}

TEST_F(ImageHotspotDocuments, ItemsOfTheBlock) {
  size_t stop = 0;
  CQORDImageHotspot* hotspot =
      Write(Begin() + IdNameRecord("northw") + AltText("North wing") + TargetRecord("_blank") +
                ResourceRecord(0, 1, 0, "http://example.com") + Area(2, 0, Point(1, 1) + Point(2, 2)) + End() +
                AltText("next area"),
            2, &stop);
  const NOTEID id = hotspot->GetNoteId();
  // Begin is record 0 and the area record 5, so End is 6. The alternate text behind it is record 7
  // and must not replace "North wing".
  EXPECT_EQ(stop, 6u);  // the End record
  EXPECT_EQ(Text(id, "Form"), "CIMH00");
  EXPECT_EQ(Number(id, "$QORDType"), 32);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 170);
  EXPECT_EQ(Number(id, "fspvSort_WB"), 2);
  // Sequence 2 is shown as 3, followed by the name from the ID record; the three items must agree.
  for (const char* item : {"fspvName_WB", "fimhName", "$QORDKey"}) EXPECT_EQ(Text(id, item), "3. northw") << item;
  EXPECT_EQ(Text(id, "fhtmID"), "northw");
  EXPECT_EQ(Text(id, "fimhAltText"), "North wing");
  EXPECT_EQ(Code(id, "fimhTarget"), "_blank");
  EXPECT_EQ(Text(id, "flnkType"), "URL");
  EXPECT_EQ(std::string(hotspot->GetKey().GetText()), "3. northw");
  // Filed by its own name directly under the image's parent, $REF to the image's document.
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order");
  EXPECT_EQ(PathOf(*hotspot, true), "Sales\\Order\\3. northw");
  EXPECT_EQ(RefTarget(id), UnidText(image_->GetNoteId()));

  // An empty ID name falls back to the word "Hotspot", and the default sequence 0 is shown as 1.
  EXPECT_EQ(Text(Write(Begin() + IdNameRecord("") + End())->GetNoteId(), "fspvName_WB"), "1. Hotspot");
}

TEST_F(ImageHotspotDocuments, EventCode) {
  struct Case {
    uint16_t action;
    std::string code;
    const char* type;
    const char* item;  // the code item, or null
  };
  const std::string script = std::string("'++RivovScript Development Environment:2:5:(Options):0:66\n") +
                             "Sub Click(Source As Button)\nEnd Sub\n";
  const Case cases[] = {
      {1, CompiledFormula("Subject"), "Formula", "fccdFormula"},
      {3, script, "Script", "fccdScript"},
      {4, "", "", nullptr},
      {8, "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    CQORDImageHotspot* hotspot = Write(Begin() + EventRecord(c.action, c.code) + End());
    const NOTEID id = hotspot->GetNoteId();
    EXPECT_EQ(Text(id, "fccdType"), c.type);
    // Only the item's presence is checked in the loop; the formula's text is compared once after
    // it. Actions 4 and 8 leave the type empty and have no code item to look for.
    if (c.item) EXPECT_NE(Code(id, c.item), "<missing>");
  }
  EXPECT_EQ(Code(Write(Begin() + EventRecord(1, CompiledFormula("Subject")) + End())->GetNoteId(), "fccdFormula"),
            "Subject");
}

TEST_F(ImageHotspotDocuments, AtTheEndNothingIsWritten) {
  const std::string value = WordBytes(TYPE_COMPOSITE) + Begin();
  KRVSTATUS status = 0;
  CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  auto* hotspot = static_cast<CQORDImageHotspot*>(image_->AddChild(std::make_unique<CQORDImageHotspot>(&context_)));
  // The block does hold a begin record, but the walk starts behind it, so no note may be saved and
  // a null OID pointer is enough.
  auto position = composite.GetRecords().end();
  EXPECT_EQ(hotspot->WriteDocument(0, composite.GetRecords(), &position, nullptr), 0u);
  EXPECT_EQ(hotspot->GetNoteId(), 0u);
}

// Counts and lengths past their record: what lies inside it is written, nothing past it read.
TEST_F(ImageHotspotDocuments, DamagedRecords) {
  const std::string records[] = {Area(3, 1, WordBytes(9) + Point(1, 2) + Point(3, 4)),
                                 Area(1, 1, Point(1, 2)), IdNameRecord("northw", 90), AltText("wing"),
                                 EventRecord(1, CompiledFormula("Subject"))};
  for (const std::string& whole : records) {
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      // A shorter cut has no room for the signature and length words, so the length could not be
      // set below.
      if (cut.size() < 4) return;
      std::string record(cut.begin(), cut.end());
      // The length word is set to the cut size, so the record itself stays well-formed and only
      // the counts and lengths inside it reach too far. The polygon cut from 40 to 38 bytes states
      // length 38 but still claims 9 points.
      PutWord(record, 2, static_cast<uint16_t>(record.size()));
      Write(Begin() + record + End());
    });
  }
  // Count 9 would call for eight points by the polygon rule, but the record ends after two. Both
  // are written, as neither is the last of the nine.
  const NOTEID id = Write(Begin() + Area(3, 1, WordBytes(9) + Point(1, 2) + Point(3, 4)) + End())->GetNoteId();
  EXPECT_EQ(Text(id, "fimhPoints"), "(1,2) - (3,4)");
  // A name stated as 90 bytes long in a shorter record is dropped whole, not cut to "northw", so
  // the fallback name appears.
  EXPECT_EQ(Text(Write(Begin() + IdNameRecord("northw", 90) + End())->GetNoteId(), "fspvName_WB"), "1. Hotspot");
}

}  // namespace
}  // namespace qord_test
