// Text, paragraph and HTML records stored in rich text and read back: a second colour group,
// the rule's conditional colours, a name field without its NUL, an inline record without a
// type, an alignment outside its table, an empty HTML formula, and a caption cut short.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

std::vector<uint8_t> Color(uint16_t flags, bool second) {
  RecordBody body;
  body.Word(flags).Byte(10).Byte(20).Byte(30).Byte(0);
  if (second) body.Word(0x0001).Byte(40).Byte(50).Byte(60).Byte(0);
  return ByteRecord(0xD2, body);
}

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class TextHtmlLinesTest : public RecordNodeTest {};

TEST_F(TextHtmlLinesTest, ColourGroups) {
  const std::vector<std::string> two = Lines(Color(0x0011, true));
  EXPECT_EQ(Count(two, "Color="), 2u);
  EXPECT_EQ(Count(two, "  Blue=30") + Count(two, "  Blue=60"), 2u);
  EXPECT_EQ(Count(Lines(Color(0x0001, false)), "Color="), 1u);
  // A table cell's colour prints as the colour record does.
  EXPECT_EQ(Count(Lines(ByteRecord(0xD3, RecordBody().Word(0x0001).Zeros(4))), "Color="), 1u);
  // The second group announced but missing.
  EXPECT_EQ(Lines(Color(0x0010, false)).back().rfind(ERROR_LINE_PREFIX, 0), 0u);
}

TEST_F(TextHtmlLinesTest, RuleColoursFollowTheirFlags) {
  const auto rule = [](uint32_t flags) {
    return WordRecord(0xFFC9, RecordBody().Dword(flags).Word(100).Word(2).Word(3).Word(4));
  };
  const std::vector<std::string> both = Lines(rule(3));
  EXPECT_TRUE(HasRun(both, {"Flags=", "  Use color", "  Use gradient", "Width=100", "Height=2"}));
  EXPECT_EQ(both.back().rfind("Gradient color=", 0), 0u);
  EXPECT_EQ(both[both.size() - 2].rfind("Color=", 0), 0u);
  EXPECT_EQ(Lines(rule(0)), (std::vector<std::string>{"Signature (WORD)=65481", "Length=16", "Width=100", "Height=2"}));
}

TEST_F(TextHtmlLinesTest, FixedFieldsAndFallbacks) {
  const std::string name(36, 'N');
  EXPECT_EQ(Lines(WordRecord(0xFFE6, RecordBody().Word(1).Word(0).Word(2).Text(name))).back(), "Name=" + name);
  EXPECT_TRUE(
      HasRun(Lines(WordRecord(0xFF73, RecordBody().Word(0).Dword(0).Zeros(16))), {"Data Length=0", "  Unknown"}));
  EXPECT_TRUE(HasRun(Lines(WordRecord(0xFF73, RecordBody().Word(0).Dword(6).Zeros(16))),
                     {"Inline Type Flags=", "  Style Sheet", "  HTML File"}));
  EXPECT_EQ(Lines(ByteRecord(0xDF, RecordBody().Word(3))).back(), "Alignment=Unrecognized (3)");
  EXPECT_EQ(Lines(WordRecord(0xFFCE, RecordBody().Dword(0).Zeros(4))),
            (std::vector<std::string>{"Signature (WORD)=65486", "Length=12", "Reserved=0", "Formula=<Empty>"}));
  EXPECT_EQ(Lines(ByteRecord(0x59, RecordBody().Word(6).Dword(1).Zeros(24))),
            (std::vector<std::string>{"Signature (BYTE)=89", "Length=32", "Rivov Version=6", "Flags=1"}));
}

TEST_F(TextHtmlLinesTest, CaptionAndItsDamage) {
  RecordBody caption;
  caption.Word(5).Byte(1).Dword(0x0A000001).Word(0).Zeros(4).Zeros(11).Text("Chart");
  const std::vector<std::string> lines = Lines(WordRecord(0xFF76, caption));
  EXPECT_TRUE(HasRun(lines, {"Position=Centered on image", "Font ID="}));
  EXPECT_TRUE(HasRun(lines, {"Caption=", "  \"Chart\""}));

  // Shorter than its fixed part: the header lines and one error line.
  const std::vector<std::string> cut = Lines(WordRecord(0xFF76, RecordBody().Word(5).Byte(1)));
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[1], "Length=7");
  EXPECT_EQ(cut[2].rfind(ERROR_LINE_PREFIX, 0), 0u);
}

}  // namespace
