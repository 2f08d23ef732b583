// Frameset records stored in rich text and read back: a frameset's defaults by its flags
// and its rows or columns, a frame's defaults and the border caption parts its data flags
// name.
#include <gtest/gtest.h>

#include "CompiledFormula.h"
#include "RecordBuilder.h"
#include "RecordNoteFixture.h"

namespace {

// Builds frameset and frame records by setting words at fixed offsets and appending the variable
// parts, then checks the lines that Lines returns for them. The records hold non-default widths,
// margins and scrolling throughout, so a line reading "Default" shows that the flags decided and
// not the stored value. Sizes and caption parts follow the fixed part, so they are checked at the
// end of the output or as a run within it, and cut records must end in an error line.
class FramesetLinesTest : public RecordNodeTest {
 protected:
  // Compares whole lines, so a longer line that merely contains the text does not count.
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // A frameset with these flags, row and column counts, and size entries (type, size).
  static std::vector<uint8_t> Frameset(uint16_t flags, uint16_t rows, uint16_t columns,
                                       std::vector<std::pair<uint16_t, uint16_t>> entries) {
    // The fixed part is 50 bytes. Offset 14 holds the border width 9 and offset 18 the spacing 3,
    // values that differ from the defaults 7 and 0. Row and column counts sit at 34 and 36.
    RecordImage record(0xFFF0, 50);
    record.Set(4, flags).Set(8, 0x0201).Set(14, 9).Set(18, 3).Set(34, rows).Set(36, columns);
    // An entry is two words, type then size. Row entries come before column entries, with nothing
    // else to tell them apart than the two counts.
    for (auto [type, size] : entries) record.Append(RecordBody().Word(type).Word(size).Bytes());
    return record.Bytes();
  }
};

TEST_F(FramesetLinesTest, FramesetSizesAndDefaults) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // A single row gets no line, but its entry must still be skipped: otherwise column 1 would show
  // 7 pixels instead of 30 percentage. Type 7 is not a known unit, so its size is followed by the
  // bad-length text.
  const Case cases[] = {
      {"three rows",
       Frameset(0, 3, 0, {{1, 100}, {2, 50}, {3, 1}}),
       {"Row 1 frameset height:  100 pixels", "Row 2 frameset height:  50 percentage",
        "Row 3 frameset height:  1 relative"}},
      {"one row, two columns",
       Frameset(0, 1, 2, {{1, 7}, {2, 30}, {7, 70}}),
       {"Reserved7=0", "Column 1 frameset width:  30 percentage",
        "Column 2 frameset width:  70 Frameset length is bad."}},
      {"none", Frameset(0, 0, 0, {}), {"Reserved6=0", "Theme setting=Use database setting", "Reserved7=0"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.record);
    // Keeps the iterator arithmetic below within the vector when fewer lines come back than
    // expected.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }

  const std::vector<std::string> plain = Lines(Frameset(0, 0, 0, {}));
  EXPECT_TRUE(HasRun(plain, {"Length=50", "Frame border width=Default (7 pixels)",
                             "Frame spacing width=Default (0 pixels)", "Frame border color="}));
  // Flag 1 brings out the stored spacing but leaves the border width at its default. Flag 4 brings
  // out both.
  const std::vector<std::string> bordered = Lines(Frameset(1, 0, 0, {}));
  EXPECT_TRUE(HasRun(bordered, {"Border is set.=1", "Frame border width=Default (7 pixels)", "Frame spacing width=3"}));
  EXPECT_TRUE(HasRun(Lines(Frameset(4, 0, 0, {})), {"Frame border width=9", "Frame spacing width=3"}));
  // Three rows are announced and one entry is there: row 1 is shown, then the output ends with the
  // error.
  const std::vector<std::string> cut = Lines(Frameset(0, 3, 0, {{1, 1}}));
  EXPECT_TRUE(HasRun(cut, {"Row 1 frameset height:  1 pixels"}));
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

TEST_F(FramesetLinesTest, FrameDefaultsAndBorderCaption) {
  // Words 22 and 26 hold the lengths of name and target, 1 and 2, which split "nt_" into "n" and
  // "t_". Caption data follows directly, without padding.
  auto frame = [](uint32_t flags, uint16_t dataFlags, const RecordBody& after) {
    RecordImage record(0xFFF1, 36);
    record.Set(4, static_cast<uint16_t>(flags)).Set(8, dataFlags).Set(10, 0x0101).Set(12, 2).Set(14, 5).Set(16, 6);
    record.Set(22, 1).Set(26, 2).Append(std::string("nt_")).Append(after.Bytes());
    return record.Bytes();
  };
  // Scrolling 2 and margins 5 and 6 are in the record, yet without flags they show as defaults.
  // With 0x17 below, the stored values appear.
  const std::vector<std::string> defaults = Lines(frame(0, 0, {}));
  EXPECT_FALSE(Has(defaults, "Border is set.=1"));
  EXPECT_TRUE(HasRun(defaults, {"No resize=1", "Scrolling is =Default", "Margin width=Default", "Margin height=Default",
                                "dwReserved=0"}));
  EXPECT_TRUE(HasRun(Lines(frame(0x17, 0, {})), {"Border is set.=1", "No resize=1", "Scrolling is =never on.",
                                                 "Margin width=5", "Margin height=6"}));

  const std::vector<std::string> fontName = Lines(frame(0, 0x1000, RecordBody().Word(5).Text("Arial")));
  EXPECT_TRUE(HasRun(fontName, {"Frame Name=", "  \"n\"", "Frame Target=", "  \"t_\"", "Border caption font name=",
                                "  \"Arial\""}));
  EXPECT_FALSE(Has(fontName, "Border caption formula="));

  const std::vector<uint8_t> formula = CompiledFormula("\"Title\"");
  RecordBody caption;
  // The length word tells where the formula ends and the alignment bytes begin.
  caption.Word(static_cast<uint16_t>(formula.size())).Text(std::string(formula.begin(), formula.end()));
  caption.Byte(1).Byte(0).Byte(9).Byte(0).Word(40);              // align, justify, open
  caption.Word(0).Dword(0).Dword(0).Word(0).Dword(0);          // the colour block
  const std::vector<std::string> all = Lines(frame(0, 0x6000, caption));
  EXPECT_TRUE(HasRun(all, {"Border caption formula=", "  \"Title\"", "Border caption align=Bottom",
                           "Border caption justify=Undefined", "Border caption open=40",
                           "Border caption background color="}));
  EXPECT_TRUE(Has(all, "Border caption font="));
  EXPECT_EQ(all.back().rfind("  ", 0), 0u);  // the font colour's value lines end it

  // The formula is complete with its 2 bytes, but just one byte follows, so the record ends inside
  // the caption data and the last line must be the error.
  RecordBody cutCaption;
  cutCaption.Word(2).Text("ab").Byte(0);
  EXPECT_NE(Lines(frame(0, 0x2000, cutCaption)).back().find("ERROR"), std::string::npos);
}

}  // namespace
