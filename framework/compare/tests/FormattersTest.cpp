// Property formatters: the lines each one writes for small values and byte fixtures,
// including values cut by the end of their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CompiledFormula.h"
#include "compare/nodes/DIFFNodeData.h"
#include "data_dir.h"
#include "rivov/rivov.h"

namespace {

// Calls the AddProperty methods of CDIFFNodeData with small values and compares the text of the
// lines they append. A check fills a fresh node, sometimes with several calls in a row, and
// LinesOf reads the lines back in call order. Formatters over bytes take a CKRVRecordReader, and
// several checks also look at its offset: the hex dump and the formula move past their bytes,
// while the string list and the modify-field record leave the reader where it was. Formulas, times
// and typed values run on the PlatformFormatters fixture, the rest as plain tests.
constexpr KRVSTATUS LABEL_TITLE = 69388;  // "Title"
// A one-line formatter writes its value straight after this label, as in TITLE + "-1". A formatter
// with several lines writes the label alone and puts the values on the lines below it.
const std::string TITLE = "##DIFFProperty<<Title>>";

// Copies the lines out by index, so a whole result can be compared with one vector. Indentation is
// part of the text, so a line at the wrong level fails the comparison.
std::vector<std::string> LinesOf(const CDIFFNodeData& node) {
  std::vector<std::string> lines;
  for (int32_t k = 0; k < node.Lines().GetCount(); ++k) lines.push_back(node.Lines().GetLine(k).GetText());
  return lines;
}

// Byte k holds k, so a dumped byte equals its own offset: the 17th byte shows as 10 in the row
// labelled 0010. Values would repeat from 256 bytes on.
std::vector<uint8_t> Counting(size_t count) {
  std::vector<uint8_t> bytes(count);
  for (size_t k = 0; k < count; ++k) bytes[k] = static_cast<uint8_t>(k);
  return bytes;
}

TEST(Formatters, HexDump) {
  // A full row holds 16 bytes, with a colon instead of a space after the eighth and a space after
  // the last. The expected lines keep that trailing space.
  const std::string full = "0000  00 01 02 03 04 05 06 07:08 09 0A 0B 0C 0D 0E 0F ";
  const struct {
    size_t count;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {TITLE + "<Empty>"}},
      {16, {TITLE, "  " + full}},
      {17, {TITLE, "  " + full, "  0010  10 "}},
      {18, {TITLE, "  " + full, "  0010  10 11 "}},
  };
  // With no bytes, "<Empty>" joins the label's line and no row follows. With 17 bytes a second row
  // starts for the one left over.
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Counting(c.count);
    CDIFFNodeData node;
    CKRVRecordReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    node.AddPropertyHexDump(LABEL_TITLE, reader, static_cast<uint16_t>(c.count));
    EXPECT_EQ(LinesOf(node), c.lines) << c.count;
    // The dump must leave the reader just behind the bytes it showed, or whatever is read next
    // from the same reader would start in the wrong place.
    EXPECT_EQ(reader.GetOffset(), c.count);
  }
  // A dump cut by the end of the value shows the bytes there and an error line.
  const std::vector<uint8_t> bytes = Counting(3);
  CDIFFNodeData node;
  CKRVRecordReader reader(bytes.data(), 3);
  // Asks for 20 bytes where 3 are left. The result is the label, one short row and the error line,
  // and the reader stays marked as failed.
  node.AddPropertyHexDump(LABEL_TITLE, reader, 20);
  const auto lines = LinesOf(node);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  0000  00 01 02 ");
  // rfind with position 0 can match only at the start, so this is a prefix test. The message
  // behind "ERROR: " is left open.
  EXPECT_EQ(lines[2].rfind("  ERROR: ", 0), 0u);
  EXPECT_TRUE(reader.Failed());
}

TEST(Formatters, FlagsAndEnumerations) {
  // The first number says when an entry applies: 1 when its whole mask is set, 0 when its bits are
  // clear. So "System color" shows while 0x8 is clear. The entry of zeros ends the table.
  const NodeFlagEntry table[] = {{1, 0x1, 70461}, {1, 0x6, 70462}, {0, 0x8, 70463}, {0, 0, 0}};  // RGB, No color, System color
  const struct {
    uint32_t value;
    std::vector<std::string> lines;
  } flagCases[] = {
      {0, {}},
      {0x7, {TITLE, "  RGB", "  No color", "  System color"}},
      {0xF, {TITLE, "  RGB", "  No color"}},
      {0x31, {TITLE, "  RGB", "  System color", "  0x30"}},
      {0x2, {TITLE, "  System color", "  0x2"}},
  };
  // 0x31 gives RGB for 0x1, "System color" because 0x8 is clear, and the unclaimed bits as 0x30.
  // 0x2 is half of the mask 0x6, so "No color" does not apply and the bit is left over as 0x2. A
  // value of 0 writes nothing at all, not even the label, although 0x8 is clear there too.
  for (const auto& c : flagCases) {
    CDIFFNodeData node;
    node.AddPropertyFlags(LABEL_TITLE, c.value, table);
    EXPECT_EQ(LinesOf(node), c.lines) << c.value;
  }
  const NodeEnumEntry enumTable[] = {{1, 70461}, {0, 0}};
  const struct {
    KRVSTATUS label;
    uint32_t value;
    KRVSTATUS fallback;
    std::string line;
  } enumCases[] = {
      {LABEL_TITLE, 1, 69893, TITLE + "RGB"},
      {NO_LABEL, 1, 69893, "RGB"},
      {NO_LABEL, 7, 69893, "Unrecognized (7)"},
      {LABEL_TITLE, 7, 70627, TITLE + "Unrecognized (7)"},  // a %ld fallback
      {LABEL_TITLE, 9, 67663, TITLE + "Unrecognized (9)"},
  };
  // A value found in the table shows its label's text; one that is not goes through the fallback
  // text, which carries the number. NO_LABEL drops the leading title and leaves the value alone on
  // the line.
  for (const auto& c : enumCases) {
    CDIFFNodeData node;
    node.AddPropertyEnum(c.label, c.value, enumTable, c.fallback);
    EXPECT_EQ(LinesOf(node), std::vector<std::string>{c.line}) << c.value;
  }
}

TEST(Formatters, ColoursAndFonts) {
  CDIFFNodeData node;
  // 239 still has a colour name, while 240 has none and shows as a number.
  node.AddPropertyColor(LABEL_TITLE, 239);
  node.AddPropertyColor(LABEL_TITLE, 240);
  EXPECT_EQ(LinesOf(node), (std::vector<std::string>{TITLE + "Black", TITLE + "Unrecognized (240)"}));
  const struct {
    uint8_t attributes;
    std::string line;
  } fonts[] = {{0x10, "Superscript"}, {0x90, "Emboss"}, {0xA0, "Extrude"}};
  for (const auto& c : fonts) {
    CDIFFNodeData font;
    // The id packs point size, colour, attributes and face from the top byte down. 0x0A020001 is
    // size 10, colour 2 (Red) and face 1 (Helv), and the shift puts the attributes into the second
    // lowest byte. 0x10 alone is Superscript, but 0x90 and 0xA0 must each give one name of their
    // own, not a list of their bits.
    font.AddPropertyFontId(LABEL_TITLE, 0x0A020001u | c.attributes << 8);
    EXPECT_EQ(LinesOf(font), (std::vector<std::string>{TITLE, "  ##DIFFProperty<<Face>>Helv",
                                                       "  ##DIFFProperty<<Attributes>>", "    " + c.line,
                                                       "  ##DIFFProperty<<Color>>Red",
                                                       "  ##DIFFProperty<<PointSize>>10"}))
        << int(c.attributes);
  }
  CDIFFNodeData plainFont;
  plainFont.AddPropertyFontId(LABEL_TITLE, 0x0A000007u);
  // Face 7 has no name here, so its number is shown.
  EXPECT_EQ(LinesOf(plainFont)[1], "  ##DIFFProperty<<Face>>7");
  CDIFFNodeData value;
  // The first two bytes are a little-endian flag word, 0x0011, which gives RGB and Gradient. Red,
  // green, blue and the unused byte follow.
  const uint8_t colour[6] = {0x11, 0x00, 1, 2, 3, 4};
  value.AddPropertyColorValue(colour);
  EXPECT_EQ(LinesOf(value), (std::vector<std::string>{"##DIFFProperty<<Flags>>", "  RGB", "  Gradient",
                                                      "##DIFFProperty<<Red>>1", "##DIFFProperty<<Green>>2",
                                                      "##DIFFProperty<<Blue>>3", "##DIFFProperty<<Unused>>4"}));
}

TEST(Formatters, TextsAndLists) {
  const char list[] = "a\0\0b\0c";  // "c" has no terminator of its own
  CDIFFNodeData node;
  CKRVRecordReader reader(list, 6);
  node.AddPropertyStringList(LABEL_TITLE, reader, 6);
  // The two zeros in a row make an empty entry, which keeps its own line. The unterminated "c" is
  // left out, and no error line is written for it.
  EXPECT_EQ(LinesOf(node), (std::vector<std::string>{TITLE, "a", "", "b"}));
  EXPECT_EQ(reader.GetOffset(), 0u);
  const char text[] = "one\r\ntwo\0rest";
  CDIFFNodeData quoted;
  CKRVRecordReader textReader(text, sizeof text - 1);
  // Quoted text stays one line even with a line break inside it. The length of 8 stops in front of
  // the zero byte, so "rest" does not show.
  quoted.AddPropertyQuotedText(LABEL_TITLE, textReader, 8);
  quoted.AddPropertyMultiLineText(LABEL_TITLE, textReader, 0);
  EXPECT_EQ(LinesOf(quoted), (std::vector<std::string>{TITLE, "  \"one\r\ntwo\"", TITLE + "<Empty>"}));
  CKRVRecordReader lines(text, 8);
  CDIFFNodeData multi;
  multi.AddPropertyMultiLineText(LABEL_TITLE, lines, 8);
  // The multi-line text has used up all 8 bytes, so this call fails for want of data. Had the
  // reader not moved, 4 bytes would have been there to quote.
  multi.AddPropertyQuotedText(LABEL_TITLE, lines, 4);  // past the end
  const auto written = LinesOf(multi);
  ASSERT_EQ(written.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 4),
            (std::vector<std::string>{TITLE, "  one", "  two", TITLE}));
  EXPECT_EQ(written[4].rfind("  ERROR: ", 0), 0u);
  // A platform text list: count, lengths, then the texts.
  const uint8_t textList[] = {2, 0, 1, 0, 2, 0, 'x', 'y', 'z'};
  CDIFFNodeData entries;
  CKRVRecordReader listReader(textList, sizeof textList);
  entries.AddPropertyTextList(LABEL_TITLE, listReader, sizeof textList);
  EXPECT_EQ(LinesOf(entries), (std::vector<std::string>{TITLE, "  x", "  yz"}));
}

TEST(Formatters, NumbersIdentifiersAndFormats) {
  CDIFFNodeData node;
  // The word is shown as signed, so 0xFFFF becomes -1. For the boolean below, 5 counts as true
  // like 1.
  node.AddPropertyShort(LABEL_TITLE, 0xFFFF);
  node.AddPropertyBool(LABEL_TITLE, 5);
  // The temporary vector lives until the end of this statement, long enough for the call to use
  // its pointer.
  node.AddPropertyByteArray(LABEL_TITLE, std::vector<uint8_t>{1, 22}.data(), 2);
  // The first three fields are little-endian, so 1, 0, 0, 0 shows as 00000001. The last eight
  // bytes are shown in stored order.
  const uint8_t guid[16] = {1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11};
  node.AddPropertyGuid(LABEL_TITLE, guid);
  // Bytes in order: 2 decimal places, format 3 (Currency), attributes 0x05 for two flags, and an
  // unused 0.
  const uint8_t number[4] = {2, 3, 0x05, 0};
  node.AddPropertyNumberFormat(LABEL_TITLE, number);
  const uint8_t time[4] = {1, 9, 2, 3};
  node.AddPropertyTimeFormat(LABEL_TITLE, time);
  node.AddPropertyDataType(LABEL_TITLE, 1281);
  node.AddPropertyDataType(LABEL_TITLE, 23);
  node.AddPropertySimpleActionType(0xFF92);
  node.AddPropertyEventType(290, NO_LABEL);
  EXPECT_EQ(LinesOf(node), (std::vector<std::string>{
                               TITLE + "-1",
                               TITLE + "True",
                               TITLE + " 1 22 ",
                               TITLE + "{00000001-0002-0003-0405-060708091011}",
                               TITLE,
                               "##DIFFProperty<<Decimal places>>2",
                               "##DIFFProperty<<Format>>Currency",
                               "##DIFFProperty<<Attributes>>",
                               "  Punctuated at thousands",
                               "  Percentage",
                               "##DIFFProperty<<Unused>>0",
                               TITLE,
                               "##DIFFProperty<<Date format>>Month and day, year if not this year",
                               "##DIFFProperty<<Time format>>Unrecognized (9)",
                               "##DIFFProperty<<Time zone>>Always show time zone",
                               "##DIFFProperty<<Show>>'Today' and time",
                               TITLE + "TYPE_TEXT_LIST",
                               TITLE + "Unrecognized (23)",
                               "##DIFFProperty<<Action type>>Formula Only",
                               "Client Event - Sched: SuggestionsAvailable",
                           }));
  // Within the replica id the low word is stored first but shown last, so 2 at offset 0 and 1 at
  // offset 4 read as 00000001:00000002.
  uint8_t link[40] = {};
  link[0] = 0x02;  // replica id low word
  link[4] = 0x01;  // replica id high word
  CDIFFNodeData linked;
  linked.AddPropertyNoteLink(LABEL_TITLE, link);
  const auto lines = LinesOf(linked);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "  ##DIFFProperty<<Replica ID>>00000001:00000002");
  EXPECT_EQ(lines[2], "  ##DIFFProperty<<View UNID>>OF00000000:00000000-ON00000000:00000000");
}

// Formatters over platform conversions: formulas and times.
using PlatformFormatters = rivov::testkit::PlatformTest;

// The lines of one formula, and where the reader stands after it.
std::vector<std::string> FormulaLines(const std::vector<uint8_t>& formula, uint32_t* offset = nullptr) {
  CDIFFNodeData node;
  CKRVRecordReader reader(formula.data(), static_cast<uint32_t>(formula.size()));
  node.AddPropertyFormula(LABEL_TITLE, reader, static_cast<uint16_t>(formula.size()));
  if (offset) *offset = reader.GetOffset();
  return LinesOf(node);
}

TEST_F(PlatformFormatters, FormulasOfEveryLength) {
  // Up to two bytes count as no formula and show as empty, but the reader must still move over
  // them.
  for (uint16_t length : {0, 1, 2}) {
    const uint8_t bytes[2] = {};
    CDIFFNodeData node;
    CKRVRecordReader reader(bytes, 2);
    node.AddPropertyFormula(LABEL_TITLE, reader, length);
    EXPECT_EQ(LinesOf(node), std::vector<std::string>{TITLE + "<Empty>"}) << length;
    EXPECT_EQ(reader.GetOffset(), length);
  }
  const std::vector<uint8_t> formula = CompiledFormula("A := 1;\nA + 2");
  uint32_t offset = 0;
  const auto lines = FormulaLines(formula, &offset);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], TITLE);
  EXPECT_EQ(lines[1].rfind("  ", 0), 0u);
  EXPECT_NE(lines[1].find(":= 1"), std::string::npos) << lines[1];
  EXPECT_EQ(offset, formula.size());
  // A hidden formula and damaged bytes show their placeholder and the status.
  for (auto [bytes, placeholder] : {std::pair{CompiledFormula("A := 1", true), "<Formula Hidden>"},
                                    std::pair{std::vector<uint8_t>(6, 0xFF), "<Formula Error>"}}) {
    // The placeholder stands unindented under the label, with the error line below it. The reader
    // still moves past the whole formula, so a failure does not disturb what is read after it.
    const auto shown = FormulaLines(bytes, &offset);
    ASSERT_EQ(shown.size(), 3u) << placeholder;
    EXPECT_EQ(shown[0], TITLE);
    EXPECT_EQ(shown[1], placeholder);
    EXPECT_EQ(shown[2].rfind("  ERROR: ", 0), 0u);
    EXPECT_EQ(offset, bytes.size());
  }
}

TEST_F(PlatformFormatters, TimesAndValues) {
  TIMEDATE time{};
  ASSERT_EQ(TimeValueConvert(738000, 360000, &time), NOERROR);
  CDIFFNodeData node;
  node.AddPropertyTimeDate(LABEL_TITLE, time);
  ASSERT_EQ(node.Lines().GetCount(), 1);
  // The written form of the time is left open; the line must just hold more than the label.
  EXPECT_NE(std::string(node.Lines().GetLine(0).GetText()), TITLE);
  // A time the platform cannot convert: the label alone and an error line.
  TIMEDATE invalid{};
  invalid.Innards[0] = invalid.Innards[1] = 0xFFFFFFF0u;
  CDIFFNodeData bad;
  bad.AddPropertyTimeDate(LABEL_TITLE, invalid);
  const auto badLines = LinesOf(bad);
  ASSERT_EQ(badLines.size(), 2u);
  EXPECT_EQ(badLines[0], TITLE);
  EXPECT_EQ(badLines[1].rfind("  ERROR: ", 0), 0u);
  // The type word comes first, low byte first, and counts towards the length: two bytes of type
  // and two of text.
  const uint8_t value[] = {0x00, 0x05, 'a', 'b'};  // TYPE_TEXT "ab"
  CKRVRecordReader reader(value, sizeof value);
  CDIFFNodeData text;
  text.AddPropertyValueText(LABEL_TITLE, reader, sizeof value);
  EXPECT_EQ(LinesOf(text), (std::vector<std::string>{TITLE, "  ab"}));
}

TEST_F(PlatformFormatters, ModifyFieldAction) {
  // Six words come first: total length 22, operator 1, name length 4, value length 4, type and
  // spare. The value length includes the value's own type word. The total is shown as stored and
  // not held against the 20 bytes given here.
  const uint8_t action[] = {22, 0, 1, 0, 4, 0, 4, 0, 0x00, 0x05, 0, 0,  // fixed part
                            'B', 'o', 'd', 'y', 0x00, 0x05, 'a', 'b'};
  CKRVRecordReader reader(action, sizeof action);
  CDIFFNodeData node;
  node.AddPropertyModifyFieldRecord(LABEL_TITLE, reader);
  EXPECT_EQ(reader.GetOffset(), 0u);
  EXPECT_EQ(LinesOf(node), (std::vector<std::string>{
                               TITLE,
                               "  ##DIFFProperty<<Total Length>>22",
                               "  ##DIFFProperty<<Operator>>Replace value",
                               "  ##DIFFProperty<<Field Name Length >>4",
                               "  ##DIFFProperty<<Value Length>>4",
                               "  ##DIFFProperty<<Value Data Type>>TYPE_TEXT",
                               "  ##DIFFProperty<<Spare>>0",
                               "  ##DIFFProperty<<Field Name>>",
                               "    \"Body\"",
                               "  ##DIFFProperty<<Value>>",
                               "    ab",
                           }));
  // Cut inside its value: the lines so far and one error line.
  CKRVRecordReader cut(action, sizeof action - 1);
  CDIFFNodeData shortNode;
  shortNode.AddPropertyModifyFieldRecord(LABEL_TITLE, cut);
  const auto lines = LinesOf(shortNode);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[9], "  ##DIFFProperty<<Value>>");
  EXPECT_EQ(lines[10].rfind("    ERROR: ", 0), 0u) << lines[10];
}

}  // namespace
