// Paragraph and text records stored in a note and read back: the paragraph definition's
// tabs, justify mode and flag words, the text and header records, a cut record, and the
// comparison that lets margins and the style id alone differ.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

struct PabDefinition {
  uint16_t styleId = 1;
  uint16_t justify = 0;
  uint16_t spacingBefore = 0;
  uint16_t leftMargin = 1440;
  uint16_t tabCount = 0;
  std::vector<int16_t> tabs;
  uint16_t flags = 0;
  uint32_t tabTypes = 0;
  uint16_t flags2 = 0;
  std::vector<uint8_t> extension;

  std::vector<uint8_t> Bytes() const {
    RecordBody body;
    body.Word(styleId)
        .Word(justify)
        .Word(0)
        .Word(spacingBefore)
        .Word(0)
        .Word(leftMargin)
        .Word(0)
        .Word(0)
        .Word(tabCount);
    for (size_t k = 0; k < 20; ++k) body.Word(k < tabs.size() ? static_cast<uint16_t>(tabs[k]) : 0);
    body.Word(flags).Dword(tabTypes).Word(flags2);
    for (uint8_t byte : extension) body.Byte(byte);
    return WordRecord(0xFF82, body);
  }
};

std::vector<std::string> TabLines(const std::vector<std::string>& lines) {
  std::vector<std::string> tabs;
  for (const std::string& line : lines)
    if (line.find("TWIPS.") != std::string::npos) tabs.push_back(line);
  return tabs;
}

class ParagraphTextLinesTest : public RecordNodeTest {};

TEST_F(ParagraphTextLinesTest, TabsAreNumberedWithTheirTypes) {
  PabDefinition three;
  three.tabCount = 3;
  three.tabs = {720, 1440, -2160};
  three.tabTypes = 1;  // right-aligned, then left-aligned; the decimal tab takes no bits
  EXPECT_EQ(TabLines(Lines(three.Bytes())),
            (std::vector<std::string>{"0: 720 TWIPS. Right-aligned", "1: 1440 TWIPS. Left-aligned",
                                      "2: 2160 TWIPS. Decimal"}));
  PabDefinition none;
  EXPECT_TRUE(TabLines(Lines(none.Bytes())).empty());
  PabDefinition tooMany;
  tooMany.tabCount = 25;
  EXPECT_EQ(TabLines(Lines(tooMany.Bytes())).size(), 20u);
}

TEST_F(ParagraphTextLinesTest, DefinitionLinesInOrder) {
  PabDefinition definition;
  definition.justify = 7;
  definition.flags2 = 0x8002;  // checked list, and the extension with a third flag word
  definition.extension = std::vector<uint8_t>(20, 0);
  definition.extension[12] = 1;
  definition.extension[16] = 0x02;
  const std::vector<std::string> lines = Lines(definition.Bytes());
  EXPECT_TRUE(HasRun(lines, {"Signature (WORD)=65410", "Length=90", "PABID=1", "Justify Mode=Invalid Value (7)",
                             "Line Spacing (0=single, 1=1.5,...)=0"}));
  EXPECT_TRUE(HasRun(lines, {"Left Margin=1440", "Right Margin=0", "First Line Left Margin=0", "Tabs=0",
                             "Flags2=", "  Checked list", "  0x8000", "Flags 3=", "  Hide from Mobile clients"}));
  // A flag word of 0 prints no line at all.
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line == "Flags="; }));
}

TEST_F(ParagraphTextLinesTest, TextAndHeaderRecords) {
  const uint32_t font = FONT_ID_MAKE(FONT_FACE_SWISS, 0, 0, 10);
  EXPECT_TRUE(HasRun(Lines(WordRecord(0xFF85, RecordBody().Dword(font))), {"Text=", "  \"\""}));
  EXPECT_TRUE(HasRun(Lines(WordRecord(0xFF85, RecordBody().Dword(font).Text("Hello"))), {"Text=", "  \"Hello\""}));

  std::string face = "Arial";
  face.resize(32, '\0');
  const std::vector<std::string> header =
      Lines(WordRecord(0xFF8E, RecordBody().Byte(0x22).Text(face).Dword(font).Word(4).Text("Page")));
  EXPECT_TRUE(HasRun(header, {"Font Pitch and Family=34", "Font Name=Arial", "Font="}));
  EXPECT_TRUE(HasRun(header, {"Text=", "  \"Page\""}));
}

TEST_F(ParagraphTextLinesTest, ShortRecordsShowWhatWasReadAndOneError) {
  PabDefinition definition;
  std::vector<uint8_t> cut = definition.Bytes();
  cut.resize(30);
  cut[2] = 30;
  const std::vector<std::string> lines = Lines(cut);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Signature (WORD)=65410");
  EXPECT_EQ(lines[2].rfind(ERROR_LINE_PREFIX, 0), 0u);

  // A header whose text length runs past the record.
  std::string face(32, '\0');
  const std::vector<std::string> header =
      Lines(WordRecord(0xFF8E, RecordBody().Byte(0).Text(face).Dword(0).Word(9).Text("ab")));
  EXPECT_EQ(header[header.size() - 2], "Text=");
  EXPECT_EQ(header.back().rfind(ERROR_LINE_PREFIX, 0), 0u);
}

TEST_F(ParagraphTextLinesTest, MarginsAndStyleIdAloneAreNotSignificant) {
  PabDefinition base;
  PabDefinition margins = base;
  margins.leftMargin = 720;
  margins.styleId = 4;
  PabDefinition spacing = base;
  spacing.spacingBefore = 100;
  PabDefinition extension = base;
  extension.flags2 = 0x8000;
  extension.extension = std::vector<uint8_t>(20, 0);
  PabDefinition extensionChanged = extension;
  extensionChanged.extension[16] = 1;
  EXPECT_EQ(States(base.Bytes(), base.Bytes()), std::make_pair(3, 3));
  EXPECT_EQ(States(base.Bytes(), margins.Bytes()), std::make_pair(4, 3));
  EXPECT_EQ(States(base.Bytes(), spacing.Bytes()), std::make_pair(4, 4));
  // Only the fixed part is compared again: bytes after it alone leave it significant-same.
  EXPECT_EQ(States(extension.Bytes(), extensionChanged.Bytes()), std::make_pair(4, 3));
}

}  // namespace
