// The frame writer on frame records made by hand: sizes, scrolling, margins, options, caption
// display, names, target and caption data, the records it walks over, damaged records, and
// where the document is filed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartDocumentFixture.h"
#include "model/AnalyzerServices.h"

namespace qord_test {
namespace {

// A frame record: the fixed part after the header, then title, target and caption data.
struct FrameSpec {
  uint32_t flags = 0;
  uint16_t caption = 0;
  uint8_t border3d = 0, noResize = 0;
  uint16_t scrolling = 0, marginWidth = 0, marginHeight = 0;
  std::string title, target, captionData;
};
std::string Frame(const FrameSpec& spec) {
  std::string body(32, '\0');
  body.replace(0, 4, LongBytes(spec.flags));
  PutWord(body, 4, spec.caption);
  body[6] = static_cast<char>(spec.border3d);
  body[7] = static_cast<char>(spec.noResize);
  PutWord(body, 8, spec.scrolling);
  PutWord(body, 10, spec.marginWidth);
  PutWord(body, 12, spec.marginHeight);
  PutWord(body, 18, static_cast<uint16_t>(spec.title.size()));
  PutWord(body, 22, static_cast<uint16_t>(spec.target.size()));
  return WordRecord(0xFFF1, body + spec.title + spec.target + spec.captionData);
}
std::string CountedText(const std::string& text) { return WordBytes(static_cast<uint16_t>(text.size())) + text; }
std::string ColourValue(uint8_t red, uint8_t green, uint8_t blue) {
  return WordBytes(0) + std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), 0};
}
// An id-name record with its first text (the id) only.
std::string IdName(const std::string& name) {
  std::string body(22, '\0');
  PutWord(body, 0, static_cast<uint16_t>(name.size()));
  return WordRecord(0xFF7A, body + name);
}

class FrameDocuments : public PartDocuments {
 protected:
  void SetUp() override {
    PartDocuments::SetUp();
    frameset_ = AddElement<CQORDFrameset>(element_, "Main");
  }
  // Writes the frame at the first record of `records`; the frame node, the record the
  // position ends on (its index) through `stop`.
  CQORDFrame* Write(const std::string& records, int32_t number = 0, size_t* stop = nullptr,
                    const FramesetSizeEntry* width = nullptr, const FramesetSizeEntry* height = nullptr) {
    const std::string value = WordBytes(TYPE_COMPOSITE) + records;
    KRVSTATUS status = 0;
    composite_ = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
    auto* frame = static_cast<CQORDFrame*>(frameset_->AddChild(std::make_unique<CQORDFrame>(&context_)));
    auto position = composite_->GetRecords().cbegin();
    const FrameHandover handover{number, &composite_->GetRecords(), &position, width, height, nullptr, nullptr};
    EXPECT_EQ(frame->WriteDocument(handover), 0u);
    if (stop) *stop = static_cast<size_t>(std::distance(composite_->GetRecords().cbegin(), position));
    return frame;
  }

  CQORDFrameset* frameset_ = nullptr;
  std::unique_ptr<CKRVItemComposite> composite_;
};

TEST_F(FrameDocuments, SettingsBecomeItems) {
  const FramesetSizeEntry width{2, 40}, height{3, 1};
  const FrameSpec spec{.flags = 0x2 | 0x4 | 0x10 | 0x100,
                       .caption = 0x20 | 0x40,
                       .border3d = 1,
                       .noResize = 1,
                       .scrolling = 3,
                       .marginWidth = 7,
                       .marginHeight = 9,
                       .title = "Navigation",
                       .target = "Right"};
  const NOTEID id = Write(Frame(spec), 2, nullptr, &width, &height)->GetNoteId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Text(id, "Form"), "CFRE00");
  EXPECT_EQ(Number(id, "$QORDType"), 34);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 41);
  EXPECT_EQ(Number(id, "fspvSort_WB"), 2);
  EXPECT_EQ(Text(id, "ffreWidthOptions"), "Percent");
  EXPECT_EQ(Number(id, "ffreWidth"), 40);
  EXPECT_EQ(Text(id, "ffreHeightOptions"), "Relative");
  EXPECT_EQ(Text(id, "ffreScrollingOptions"), "Auto");
  EXPECT_EQ(Text(id, "ffreAllowResizing"), "No");
  EXPECT_EQ(Text(id, "ffreMarginWidth"), "7");
  EXPECT_EQ(Text(id, "ffreMarginHeight"), "9");
  EXPECT_EQ(List(id, "ffreOptions"), (std::vector<std::string>{"InitFocus", "3D"}));
  EXPECT_EQ(Text(id, "ffreCaptionDisp"), "Both");
  EXPECT_EQ(Text(id, "ffreTitle"), "Navigation");
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Navigation");
  EXPECT_EQ(Text(id, "$QORDKey"), "3. Navigation");
  EXPECT_EQ(Text(id, "ffreTarget"), "Right");
}

// Frames without a title or settings, and caption flags whose low word decides the display.
TEST_F(FrameDocuments, DefaultsAndCaptionDisplay) {
  struct Case {
    uint16_t caption;
    const char* display;  // null: no item
  };
  const Case cases[] = {{0, nullptr}, {0x20, "Caption"}, {0x40, "Arrow"}, {0x1, "None"}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.caption);
    const NOTEID id = Write(Frame({.caption = each.caption}))->GetNoteId();
    EXPECT_EQ(Has(id, "ffreCaptionDisp"), each.display != nullptr);
    if (each.display) EXPECT_EQ(Text(id, "ffreCaptionDisp"), each.display);
    EXPECT_EQ(Text(id, "fspvName_WB"), "1. Untitled Frame");
    EXPECT_EQ(Text(id, "$QORDKey"), "1. Untitled Frame");
    EXPECT_FALSE(Has(id, "ffreTitle"));
    EXPECT_FALSE(Has(id, "ffreTarget"));
    EXPECT_EQ(Text(id, "ffreWidthOptions"), "");
    EXPECT_EQ(Text(id, "ffreScrollingOptions"), "");
    EXPECT_EQ(Text(id, "ffreAllowResizing"), "Yes");
    EXPECT_EQ(Text(id, "ffreMarginWidth"), "Default");
    EXPECT_EQ(List(id, "ffreOptions"), (std::vector<std::string>{""}));
  }
}

TEST_F(FrameDocuments, CaptionDataInItsOrder) {
  const std::string data = CountedText(CompiledFormula("Subject")) + std::string{1, 0, 2, 0} + WordBytes(30) +
                           ColourValue(1, 2, 3) + LongBytes(0x0A000000) + ColourValue(4, 5, 6) +
                           CountedText("Verdana");
  const NOTEID id =
      Write(Frame({.flags = 0x80, .caption = 0x2000 | 0x4000 | 0x1000, .title = "T", .captionData = data}))
          ->GetNoteId();
  EXPECT_EQ(Code(id, "ffreCaptionFormula"), "Subject");
  EXPECT_EQ(Text(id, "ffreCaptionAlign"), "Bottom");
  EXPECT_EQ(Text(id, "ffreCaptionJustify"), "Center");
  EXPECT_EQ(Number(id, "ffreOpen"), 30);
  EXPECT_EQ(Text(id, "ffreOpenUnit"), "Percent");
  EXPECT_EQ(Text(id, "ffreCaptionBGColorRGB"), "RGB: (1,2,3)");
  EXPECT_EQ(Number(id, "ffreCaptionFontSize"), 10);
  EXPECT_EQ(Text(id, "ffreCaptionFontColorRGB"), "RGB: (4,5,6)");
  EXPECT_EQ(Text(id, "ffreCaptionFontName"), "Verdana");
}

// The walk takes the records up to the next frame and leaves the position on it.
TEST_F(FrameDocuments, FollowingRecordsUpToTheNextFrame) {
  size_t stop = 0;
  const NOTEID id = Write(Frame({}) + IdName("menu") + Frame({}) + IdName("other"), 0, &stop)->GetNoteId();
  EXPECT_EQ(stop, 2u);
  EXPECT_EQ(Text(id, "fhtmID"), "menu");
}

TEST_F(FrameDocuments, ARecordThatIsNoFrameGivesNoDocument) {
  size_t stop = 9;
  EXPECT_EQ(Write(IdName("menu"), 0, &stop)->GetNoteId(), 0u);
  EXPECT_EQ(stop, 0u);
}

// Lengths that run past the record: what lies inside it is written, nothing past it read.
TEST_F(FrameDocuments, DamagedRecordsAreReadWithinThemselves) {
  const std::string data = CountedText(CompiledFormula("Subject")) + std::string(6, '\0') +
                           ColourValue(1, 2, 3) + LongBytes(0) + ColourValue(4, 5, 6) + CountedText("Verdana");
  const std::string whole = Frame({.caption = 0x7000, .title = "Title", .target = "Tgt", .captionData = data});
  ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
    if (cut.size() < 4) return;
    std::string record(cut.begin(), cut.end());
    PutWord(record, 2, static_cast<uint16_t>(record.size()));
    Write(record);
  });
  std::string titleCut = Frame({.title = "Title"});
  PutWord(titleCut, 22, 200);
  const NOTEID id = Write(titleCut)->GetNoteId();
  EXPECT_EQ(Text(id, "fspvName_WB"), "1. Untitled Frame");
}

// A frame is filed under its frameset's parent, its $REF names the frameset's document.
TEST_F(FrameDocuments, FiledUnderTheFramesetsParent) {
  const NOTEID id = Write(Frame({.title = "Top"}))->GetNoteId();
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order");
  EXPECT_EQ(RefTarget(id), UnidText(frameset_->GetNoteId()));
}

}  // namespace
}  // namespace qord_test
