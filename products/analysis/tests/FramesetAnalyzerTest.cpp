// The frameset analyzer on frameset notes made through the platform: the frameset's own
// items, and the row and column sizes the walk over $FrameSet hands each frame, for nested
// framesets and for records out of the declared layout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LinkRecordBuilders.h"
#include "WriterNote.h"
#include "model/AnalyzerServices.h"

namespace qord_test {
namespace {

// A frameset record: flag byte, border width, spacing, colour (red, green, blue), theme byte,
// row and column counts, then the size entries as given.
struct FramesetSpec {
  // The tests fill this by position, so the field order matters: {1, 1, sizes, 0x48, 0x05, 3, 0}
  // means flags 0x48, theme 5, border width 3 and spacing 0.
  uint16_t rows = 0, columns = 0;
  std::string sizes;
  uint8_t flags = 0, theme = 0;
  uint16_t borderWidth = 0, spacing = 0;
};
// The fixed body is 46 bytes after the header, and the size entries follow it directly. The counts
// are written as given even when `sizes` holds fewer entries, which is how the short record below
// is made.
std::string Frameset(const FramesetSpec& spec) {
  std::string body(46, '\0');
  body[0] = static_cast<char>(spec.flags);
  PutWord(body, 10, spec.borderWidth);
  PutWord(body, 14, spec.spacing);
  PutWord(body, 30, spec.rows);
  PutWord(body, 32, spec.columns);
  // The colour is the same in each record, so a frameset that uses it shows "RGB: (1,2,3)".
  body[40] = 1;
  body[41] = 2;
  body[42] = 3;
  body[44] = static_cast<char>(spec.theme);
  return WordRecord(0xFFF0, body + spec.sizes);
}
// The entry's first word stays 1; the walk test tells entries apart by the size alone.
std::string Size(uint16_t size) { return WordBytes(1) + WordBytes(size); }
// The frames are all alike, so whatever differs between two handovers comes from the walk and not
// from the frame record.
std::string Frame() { return WordRecord(0xFFF1, std::string(32, '\0')); }

// What the frame analyzer was handed: the frame number and the sizes (0 for none).
struct Handed {
  // Listed as number, column, row, while a frameset record stores its rows before its columns.
  int32_t number;
  uint16_t column, row;
  bool operator==(const Handed&) const = default;
};
// Kept outside the fixture because RecordFrame is a free function and can't reach the fixture's
// members. The list outlives a test, so it is cleared in SetUp and before each case.
std::vector<Handed>& HandedFrames() {
  static std::vector<Handed> handed;
  return handed;
}
// Stands in for the frame analyzer: it notes the handover, writes no document and leaves the
// record position where it is. A missing size comes as a null pointer and is noted as 0.
KRVSTATUS RecordFrame(CQORDFrame*, const FrameHandover& handover) {
  HandedFrames().push_back({handover.number, handover.column ? handover.column->size : uint16_t{0},
                            handover.row ? handover.row->size : uint16_t{0}});
  return 0;
}

// Tests the frameset walk alone, with the frame analyzer exchanged for RecordFrame while a test
// runs.
class FramesetAnalysis : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    replaced_ = SetFrameAnalyzer(RecordFrame);
    HandedFrames().clear();
  }
  void TearDown() override {
    // The analyzer is process-wide state for these tests; left replaced, later tests in the same
    // program would get RecordFrame.
    SetFrameAnalyzer(replaced_);
    AnalysisDatabase::TearDown();
  }
  // Analyzes a frameset note with these items into a new document; the frameset element.
  CQORDFrameset* Analyze(const std::string& records, const std::vector<std::pair<const char*, std::string>>& texts = {},
                         const std::string& windowTitle = "") {
    // The design note is built in memory and never saved; the analyzer reads it through its
    // handle.
    NOTEHANDLE design = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &design), NOERROR);
    for (const auto& [name, text] : texts) WriteTextItem(design, name, CKRVString(text.c_str()));
    // Empty records mean no $FrameSet item at all, not an item with an empty value.
    if (!records.empty())
      EXPECT_EQ(
          ItemAppend(design, 0, "$FrameSet", 9, TYPE_COMPOSITE, records.data(), static_cast<uint32_t>(records.size())),
          NOERROR);
    if (!windowTitle.empty())
      EXPECT_EQ(ItemAppend(design, 0, "$WindowTitle", 12, TYPE_FORMULA, windowTitle.data(),
                           static_cast<uint32_t>(windowTitle.size())),
                NOERROR);
    CQORDFrameset* frameset = AddElement<CQORDFrameset>(root_.get(), "Frames");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, frameset->GetNoteId(), 0, &note), NOERROR);
    EXPECT_EQ(frameset->Analyze(note, design), 0u);
    // The tests read the items back by note id, so the document has to be saved before it is
    // closed.
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    NoteClose(design);
    return frameset;
  }
  std::string Code(NOTEID id, const char* name) const { return CodeText(analysisDb_, id, name); }

  FrameAnalyzer replaced_ = nullptr;
};

// Which sizes each frame gets, by layout; records out of the declared layout get none and
// disturb nothing after them.
TEST_F(FramesetAnalysis, FramesGetTheirRowAndColumnSizes) {
  struct Case {
    const char* label;
    std::string records;
    std::vector<Handed> handed;
  };
  // Row sizes come first, then column sizes: {2, 1} with 10, 20, 100 is rows 10 and 20 and column
  // 100, so frame 0 gets column 100 and row 10. A nested frameset divides one direction and takes
  // the other from its cell: rows 40 and 60 inside column 70 give (70, 40) and (70, 60), and its
  // own column entry 99 is not used. Once the outer layout is used up there is no cell to take
  // from, hence column 0.
  const Case cases[] = {
      {"two rows of one column",
       Frameset({2, 1, Size(10) + Size(20) + Size(100)}) + Frame() + Frame(),
       {{0, 100, 10}, {1, 100, 20}}},
      {"two columns, the second a frameset of two rows",
       Frameset({1, 2, Size(50) + Size(30) + Size(70)}) + Frame() + Frameset({2, 1, Size(40) + Size(60) + Size(99)}) +
           Frame() + Frame(),
       {{0, 30, 50}, {1, 70, 40}, {2, 70, 60}}},
      {"two rows, the first a frameset of two columns",
       Frameset({2, 1, Size(10) + Size(20) + Size(100)}) + Frameset({1, 2, Size(77) + Size(41) + Size(42)}) + Frame() +
           Frame() + Frame(),
       {{0, 41, 10}, {1, 42, 10}, {2, 100, 20}}},
      {"more frames than declared",
       Frameset({2, 1, Size(10) + Size(20) + Size(100)}) + Frame() + Frame() + Frame(),
       {{0, 100, 10}, {1, 100, 20}, {2, 0, 0}}},
      {"a frame before the first frameset record",
       Frame() + Frameset({1, 1, Size(10) + Size(100)}) + Frame(),
       {{0, 0, 0}, {1, 100, 10}}},
      {"a nested frameset after the layout is used up",
       Frameset({1, 1, Size(10) + Size(100)}) + Frame() + Frameset({2, 1, Size(40) + Size(60) + Size(99)}) + Frame() +
           Frame(),
       {{0, 100, 10}, {1, 0, 40}, {2, 0, 60}}},
      {"a frameset record short of the sizes it declares",
       Frameset({2, 1, Size(10)}) + Frame() + Frame(),
       {{0, 0, 10}, {1, 0, 0}}},
      {"no frameset item", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    HandedFrames().clear();
    const CQORDFrameset* frameset = Analyze(c.records);
    EXPECT_EQ(HandedFrames(), c.handed);
    // Frames beyond the declared layout get no sizes but still count, both in the item and as
    // child nodes.
    EXPECT_EQ(Number(frameset->GetNoteId(), "ffraFrames"), static_cast<double>(c.handed.size()));
    EXPECT_EQ(frameset->GetChildCount(), c.handed.size());
  }
}

// Covers the items of the frameset's own document, once with its settings bits clear and once with
// settings, title formula and composite application given.
TEST_F(FramesetAnalysis, FramesetItems) {
  struct Case {
    const char* label;
    std::string records;
    std::vector<std::pair<const char*, std::string>> texts;
    std::string windowTitle;
    std::vector<std::pair<const char*, Texts>> expected;
    std::string titleCode;
  };
  // In the first case width and spacing are stored as 9, yet the items say Default because the
  // flags are 0: the bits decide, not the values. In the second, "Main | Alt | Other" splits into
  // the title and two aliases, and the id-name record ahead of the first frame goes to the
  // frameset's own document.
  const Case cases[] = {
      {"no settings bits, no window title",
       Frameset({1, 1, Size(1) + Size(1), 0, 0, 9, 9}) + Frame(),
       {{"$TITLE", "Main"}},
       "",
       {{"ffraTitle", {"Main"}},
        {"ffraAlias", {"<absent>"}},
        {"ffraBorderWidth", {"Default"}},
        {"ffraBorderColor", {"Default"}},
        {"ffraFrameSpacing", {"Default"}},
        {"ffraThemeSetting", {"0"}},
        {"ffraOptions", {"<absent>"}},
        {"ffraFramesetCompositeApp", {"<absent>"}},
        {"fhtmID", {"<absent>"}}},
       "<missing>"},
      {"every setting, a formula window title, HTML attributes and a composite application",
       Frameset({1, 1, Size(1) + Size(1), 0x48, 0x05, 3, 0}) + IdNameRecord("main") + Frame(),
       {{"$TITLE", "Main | Alt | Other"}, {"$Comment", "Frames"}, {"$CompAppName", "App"}, {"$CompAppPageName", "P1"}},
       CompiledFormula("Subject + \"!\""),
       {{"ffraTitle", {"Main"}},
        {"ffraAlias", {"Alt", "Other"}},
        {"ffraComment", {"Frames"}},
        {"ffraBorderWidth", {"3"}},
        {"ffraBorderColor", {"RGB: (1,2,3)"}},
        {"ffraThemeSetting", {"5"}},
        {"ffraOptions", {"Title_Formula"}},
        {"fspvFieldXRef", {"Subject"}},
        {"ffraFramesetCompositeApp", {"App"}},
        {"ffraFramesetCompositeAppPage", {"P1"}},
        {"fhtmID", {"main"}}},
       "Subject + \"!\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const NOTEID id = Analyze(c.records, c.texts, c.windowTitle)->GetNoteId();
    EXPECT_EQ(List(id, "Form"), Texts{"CFRA00"});
    EXPECT_EQ(Number(id, "$QORDType"), 15);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 19);
    for (const auto& [name, expected] : c.expected) EXPECT_EQ(List(id, name), expected) << name;
    // A frameset without a window title formula has no code item, which Code reports as
    // "<missing>", where List says "<absent>".
    EXPECT_EQ(Code(id, "ffraFramesetTitle"), c.titleCode);
  }
  // The spacing is a number when set.
  const NOTEID spaced = Analyze(Frameset({1, 1, Size(1) + Size(1), 0x08, 0, 0, 7}))->GetNoteId();
  EXPECT_EQ(Number(spaced, "ffraFrameSpacing"), 7);
}

}  // namespace
}  // namespace qord_test
