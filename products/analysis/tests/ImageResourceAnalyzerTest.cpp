// The image resource analyzer: names, stacking counts and options of the resource, and its
// real GIF, JPEG and PNG pictures measured and copied with a header of the measured size.
#include <gtest/gtest.h>

#include <optional>

#include "PictureRecords.h"
#include "WriterNote.h"
#include "gdiplus.h"
#include "rivov/records.h"

namespace qord_test {
namespace {

// A header cut short of its fixed part (type, width, height only).
std::string ShortHeader() { return LongRecord(0x007D, RecordBody().Word(2).Word(0).Word(0).AsText()); }

// What a picture's analysis shows: the format, the measured size, and the copied header.
struct Measured {
  // "<missing>" means that no fimgType item is expected; "Unknown" is a value the analyzer writes.
  std::string type;
  // -1 stands for an item that must be absent, which differs from a measured size of 0.
  double width, height, dataSize;
  // Empty when no fimgBody may exist; the two body sizes below are then not compared.
  std::vector<uint16_t> bodyKinds;
  uint16_t bodyWidth, bodyHeight;
};
// The records of a rich-text item as the platform walks them.
struct WalkedRecords {
  std::vector<uint16_t> kinds;
  // Starts at a value no case expects. The undecodable picture expects 0 by 0, so a start at 0
  // would hide a missing header.
  uint16_t headerWidth = 0xFFFF, headerHeight = 0xFFFF;
};
STATUS TakeRecord(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  auto* walked = static_cast<WalkedRecords*>(context);
  walked->kinds.push_back(signature);
  // The size words end at byte 12: signature and length take six bytes, the type two, then width
  // and height two each. They are stored low byte first, so width 300 arrives as 2C 01.
  if (signature == 0x007D && length >= 12) {
    walked->headerWidth = static_cast<uint16_t>(record[8] | record[9] << 8);
    walked->headerHeight = static_cast<uint16_t>(record[10] | record[11] << 8);
  }
  return NOERROR;
}

// Gives each case a source design note and an analysis note with old values. Design() builds both,
// Analyze() runs the analyzer from one to the other, and Body() reads back the copied picture.
// Design() has to come before Analyze(), which uses the handles it leaves in design_ and note_.
class ImageResourceAnalyzer : public WriterNote {
 protected:
  void SetUp() override {
    WriterNote::SetUp();
    Gdiplus::GdiplusStartupInput input;
    // GDI+ can be used only between its startup and shutdown, so it is kept running for the whole
    // test.
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override {
    if (design_) NoteClose(design_);
    Gdiplus::GdiplusShutdown(gdiplus_);
    WriterNote::TearDown();
  }
  // A new analysis note holding values of an earlier analysis, which items written only
  // under a condition must not keep.
  void FreshNote() {
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
    for (const char* item : {"fimgAlias", "fimgOptions"}) ASSERT_EQ(ItemSetText(note_, item, "stale", 5), NOERROR);
    // No case expects 99, so a number left over from here shows up as a mismatch.
    for (const char* item : {"fimgHigh", "fimgWide", "fimgDataSize", "fimgWidth", "fimgHeight"})
      ASSERT_EQ(ItemSetNumber(note_, item, 99), NOERROR);
    const std::string body = Graphic() + ImageHeader(2, 1, 1, 1) + Segment("gone");
    ASSERT_EQ(ItemSetText(note_, "fimgType", "PNG", 3), NOERROR);
    ASSERT_EQ(ItemAppend(note_, 0, "fimgBody", 8, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())),
              NOERROR);
  }
  // An image resource design note with the titles, numbers and the picture's records.
  void Design(const Texts& titles, const std::vector<std::pair<const char*, double>>& numbers,
              const std::vector<std::string>& records) {
    FreshNote();
    if (design_) NoteClose(design_);
    ASSERT_EQ(NoteCreate(sourceDb_, &design_), NOERROR);
    std::vector<CKRVString> list;
    for (const std::string& title : titles) list.emplace_back(title.c_str());
    // With no titles the $TITLE item is not written at all, which is a different case from an
    // empty list.
    if (!list.empty()) WriteTextListFromList(design_, "$TITLE", list);
    ASSERT_EQ(ItemSetText(design_, "$Comment", "Company logo", 12), NOERROR);
    for (const auto& [name, value] : numbers) ASSERT_EQ(ItemSetNumber(design_, name, value), NOERROR);
    std::string data;
    // Records in a composite item start at even offsets, so an odd record gets one zero byte
    // behind it. The length stated in the record does not count that byte.
    for (const std::string& record : records) data += record + (record.size() % 2 ? std::string(1, '\0') : "");
    // Without records the note has no $ImageData item, which is how a test makes the loading of
    // the picture fail.
    if (records.empty()) return;
    ASSERT_EQ(ItemAppend(design_, 0, "$ImageData", 10, TYPE_COMPOSITE, data.data(), static_cast<uint32_t>(data.size())),
              NOERROR);
  }
  KRVSTATUS Analyze() {
    CQORDImageResource element(&context_);
    EXPECT_EQ(element.GetKind(), 17);
    return element.Analyze(note_, design_);
  }
  // An empty result means that there is no fimgBody item, so a test can tell an absent body from
  // one without records.
  std::optional<WalkedRecords> Body() const {
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    if (ItemInfo(note_, "fimgBody", 8, nullptr, nullptr, &value, &length) != NOERROR) return std::nullopt;
    WalkedRecords walked;
    EXPECT_EQ(ItemValueScan(value, 0, length, TakeRecord, &walked), NOERROR);
    return walked;
  }

  ULONG_PTR gdiplus_ = 0;
  NOTEHANDLE design_ = NULLHANDLE;
};

TEST_F(ImageResourceAnalyzer, NamesCountsAndOptions) {
  const std::string picture = EncodedPicture("PNG", 4, 4);
  const struct {
    const char* name;
    Texts titles;
    std::vector<std::pair<const char*, double>> numbers;
    Texts title, aliases;
    double high, wide;  // -1: deleted
    Texts options;
  } cases[] = {
      {"high without wide, one title", {"Logo"}, {{"$ImagesHigh", 3}}, {"Logo"}, {"<missing>"}, 3, -1, {"<missing>"}},
      {"fractions truncated, two titles", {"Logo", "logo_small"}, {{"$ImagesHigh", 2.9}, {"$ImagesWide", 1.5}},
       {"Logo"}, {"logo_small"}, 2, 1, {"<missing>"}},
      {"no title, colorize 0", {}, {{"$ImagesColorize", 0}}, {"<missing>"}, {"stale"}, -1, -1, {"<missing>"}},
      {"colorize 1", {"Logo"}, {{"$ImagesColorize", 1}}, {"Logo"}, {"<missing>"}, -1, -1, {"1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Design(c.titles, c.numbers, {Graphic(), ImageHeader(2, 0, 0, 0), Segment(picture)});
    ASSERT_EQ(Analyze(), 0u);
    EXPECT_EQ(NumberOf("$QORDType"), 17);
    EXPECT_EQ(TextOf("Form"), "CIMG00");
    EXPECT_EQ(NumberOf("fspvIcon_WB"), 17);
    EXPECT_EQ(TextOf("fimgComment"), "Company logo");
    EXPECT_EQ(List("fimgTitle"), c.title);
    // The first title goes to fimgTitle and the second to fimgAlias. One title alone removes the
    // old alias, but with no title the item is not touched and "stale" stays.
    EXPECT_EQ(List("fimgAlias"), c.aliases);
    EXPECT_EQ(NumberOf("fimgHigh"), c.high);
    // High and wide are handled separately: with only $ImagesHigh set, fimgHigh gets 3 and the old
    // fimgWide is removed.
    EXPECT_EQ(NumberOf("fimgWide"), c.wide);
    // Colorize 0 gives the same result as no colorize item: the old options are removed. Only the
    // case with 1 expects a value.
    EXPECT_EQ(List("fimgOptions"), c.options);
  }
}

TEST_F(ImageResourceAnalyzer, PicturesAreMeasuredAndCopiedWithTheirSize) {
  // The graphic record, the image header and one segment, in the order in which they stand in the
  // source.
  const std::vector<uint16_t> kCopied = {0x0099, 0x007D, 0x007C};
  const struct {
    const char* name;
    std::vector<std::string> records;
    Measured expected;
  } cases[] = {
      {"JPEG under a 0 by 0 header",
       {Graphic(), ImageHeader(2, 0, 0, 4242), Segment(EncodedPicture("JPEG", 300, 200))},
       {"JPEG", 300, 200, 4242, kCopied, 300, 200}},
      {"GIF", {Graphic(), ImageHeader(1, 0, 0, 77), Segment(GifPicture(30, 20))}, {"GIF", 30, 20, 77, kCopied, 30, 20}},
      {"PNG, a second segment copied along",
       {Graphic(), ImageHeader(2, 5, 5, 9), Segment(EncodedPicture("PNG", 120, 80)), Segment("tail")},
       {"PNG", 120, 80, 9, {0x0099, 0x007D, 0x007C, 0x007C}, 120, 80}},
      {"undecodable segment", {Graphic(), ImageHeader(2, 40, 30, 5), Segment("not a picture")},
       {"<missing>", 0, 0, 5, kCopied, 0, 0}},
      {"header of another type", {Graphic(), ImageHeader(3, 40, 30, 5), Segment(EncodedPicture("PNG", 4, 4))},
       {"Unknown", -1, -1, -1, {}, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Design({"Logo"}, {}, c.records);
    ASSERT_EQ(Analyze(), 0u);
    EXPECT_EQ(List("fimgType"), Texts{c.expected.type});
    EXPECT_EQ(NumberOf("fimgWidth"), c.expected.width);
    EXPECT_EQ(NumberOf("fimgHeight"), c.expected.height);
    // The data size is taken from the header and not counted from the segments: the JPEG case
    // expects the 4242 its header states.
    EXPECT_EQ(NumberOf("fimgDataSize"), c.expected.dataSize);
    const auto body = Body();
    // Stops here on a mismatch, because the lines below read the body.
    ASSERT_EQ(body.has_value(), !c.expected.bodyKinds.empty());
    if (!body) continue;
    EXPECT_EQ(body->kinds, c.expected.bodyKinds);
    // The copied header carries the measured size, not the source's: 5 by 5 becomes 120 by 80.
    // When nothing can be decoded, 40 by 30 becomes 0 by 0.
    EXPECT_EQ(body->headerWidth, c.expected.bodyWidth);
    EXPECT_EQ(body->headerHeight, c.expected.bodyHeight);
  }
}

// Damaged pictures end the analysis after what was written, without reading past a record;
// image data that does not load ends it with its status after the resource's own items.
TEST_F(ImageResourceAnalyzer, DamagedOrMissingPicturesEndTheAnalysis) {
  const std::string picture = EncodedPicture("PNG", 4, 4);
  const struct {
    const char* name;
    std::vector<std::string> records;
    bool loads;
    Texts type;
    double dataSize;
  } cases[] = {
      {"segment stated past its record", {Graphic(), ImageHeader(2, 0, 0, 600), Segment(picture, 0xFFF0)}, true,
       {"<missing>"}, 600},
      {"header short of its fixed part", {Graphic(), ShortHeader(), Segment(picture)}, true, {"Unknown"}, -1},
      {"no image data", {}, false, {"<missing>"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Design({"Logo"}, {{"$ImagesHigh", 2}}, c.records);
    const KRVSTATUS status = Analyze();
    // Only success or failure is compared; the status value is printed when they differ. Damaged
    // records still count as success, and only the missing item is a failure.
    EXPECT_EQ(status == 0, c.loads) << status;
    EXPECT_EQ(TextOf("fimgTitle"), "Logo");
    // Title and counts are written before the picture is looked at, so they are there in all three
    // cases.
    EXPECT_EQ(NumberOf("fimgHigh"), 2);
    EXPECT_EQ(List("fimgType"), c.type);
    // 600 shows that the header's data size is stored before the segment is examined. The other
    // two cases expect the old 99 to be gone, even where the image data does not load.
    EXPECT_EQ(NumberOf("fimgDataSize"), c.dataSize);
    EXPECT_FALSE(Has("fimgWidth"));
    // FreshNote() stored a body, so its absence shows that the old picture is removed even when no
    // new one can be copied.
    EXPECT_FALSE(Body().has_value());
  }
}

}  // namespace
}  // namespace qord_test
