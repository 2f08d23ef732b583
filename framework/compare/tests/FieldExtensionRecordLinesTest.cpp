// Field, table and layout extension records stored in rich text and read back: the number,
// currency and date/time display routines of the second field extension and its record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "RecordNoteFixture.h"
#include "compare/records/FieldTableExtensionRecordNodes.h"

namespace {

// A second field extension's fixed part (after its header) with the given bytes set.
RecordBody Ext2Fixed(std::initializer_list<std::pair<uint16_t, uint8_t>> bytes) {
  // The fixed part is 76 bytes, which with the 4-byte header covers record offsets 4 to 79.
  std::vector<uint8_t> fixed(76, 0);
  // Offsets are given as counted from the start of the record, so the header's 4 bytes are taken
  // off: offset 10 sets fixed[6]. There is no range check; an offset outside 4 to 79 would write
  // outside the vector.
  for (const auto& [offset, value] : bytes) fixed[offset - 4] = value;
  RecordBody body;
  for (uint8_t value : fixed) body.Byte(value);
  return body;
}

// Tests here work at two levels: RoutineLines calls a single display routine on an otherwise empty
// node, while the other tests print whole records and look at the resulting lines.
class FieldExtensionLinesTest : public RecordNodeTest {
 protected:
  // The lines one display routine prints on a second field extension's node.
  std::vector<std::string> RoutineLines(const std::function<void(CDIFFCDExt2FieldNodeData&)>& routine) {
    // The all-zero record serves only to get a node of the right class; the values under test are
    // handed to the routine itself.
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(WordRecord(0xFFFE, Ext2Fixed({})));
    auto* ext2 = dynamic_cast<CDIFFCDExt2FieldNodeData*>(node.get());
    std::vector<std::string> shown;
    // With the wrong node class the result is empty, so the caller's comparison fails with the
    // case's name instead of the test crashing on a null pointer.
    if (!ext2) return shown;
    routine(*ext2);
    // Every line the node holds is returned, so the exact comparison in the caller also requires
    // that the node has no lines before its routine runs.
    for (int32_t k = 0; k < ext2->Lines().GetCount(); ++k) shown.push_back(Show(ext2->Lines().GetLine(k).GetText()));
    return shown;
  }
};

TEST_F(FieldExtensionLinesTest, DisplayRoutinesNameTheirValues) {
  using Node = CDIFFCDExt2FieldNodeData;
  struct Case {
    const char* what;
    std::function<void(Node&)> routine;
    std::vector<std::string> lines;
  };
  // Flag words print one line per known bit and the rest in hex: 0x15 is 0x01, 0x04 and the
  // unnamed 0x10. The date order is one value made of two bits, 0x10000 and 0x20000, so 0x30008
  // prints 0x08 as "Display date" and a single order line for both others. Values without a name,
  // such as day format 0 or show date 9, print the title alone.
  const Case cases[] = {
      {"custom", [](Node& n) { n.AddNumericPreferences(1); }, {"Numeric preferences=", "  Custom preferences"}},
      {"any other", [](Node& n) { n.AddDateTimePreferences(7); }, {"Date/time preferences=", "  User preferences"}},
      {"common", [](Node& n) { n.AddCurrencyType(0); }, {"Currency type=", "  Common"}},
      {"currency bits and rest",
       [](Node& n) { n.AddCurrencyFlags(0x15); },
       {"Currency flags=", "  Symbol follows number", "  Using 3 letter ISO for currency symbol", "  0x10"}},
      {"both order bits",
       [](Node& n) { n.AddDateTimeFlags(0x30008); },
       {"Date/time flags 1=", "  Display date", "  Weekday, day, month, year"}},
      {"one order bit", [](Node& n) { n.AddDateTimeFlags(0x20000); }, {"Date/time flags 1=", "  Weekday, month, day, year"}},
      {"other order bit",
       [](Node& n) { n.AddDateTimeFlags(0x18040); },
       {"Date/time flags 1=", "  Year, month, day, weekday", "  24 hour", "  Use new Date/time format"}},
      {"day format 0", [](Node& n) { n.AddDayFormat(0); }, {"Day format="}},
      {"year format", [](Node& n) { n.AddYearFormat(5); },
       {"Year format=", "  Abbreviated epoch, 2 digit year (leading zeroes)"}},
      {"unknown show date", [](Node& n) { n.AddShowDate(9); }, {"Show date="}},
      {"date special hides the rest",
       [](Node& n) { n.AddDateSpecial(0x39); },
       {"Date special=", "  Show 'today' when appropriate", "  Show year only when not this year"}},
      {"time zone", [](Node& n) { n.AddTimeZone(2); }, {"Time zone=", "  Always show time zone"}},
  };
  // The whole list must be equal, so an extra line fails the case just as a missing one does.
  for (const Case& c : cases) EXPECT_EQ(RoutineLines(c.routine), c.lines) << c.what;
}

TEST_F(FieldExtensionLinesTest, Ext2RecordReadsItsPiecesInOrder) {
  // No decimal symbol: the thousands symbol is the first piece after the fixed part.
  RecordBody body = Ext2Fixed({{10, 1}, {5, 0}, {31, 1}, {48, 0x08}, {52, 0x20}, {60, 1}, {76, 0}});
  // The pieces carry no lengths or separators of their own; the fixed part holds the lengths, at
  // offsets 10, 31 and 60. They must be appended in the order they are read: thousands symbol,
  // currency symbol, date separator.
  body.Text(",").Text("$").Text("/");
  const std::vector<std::string> lines = Lines(WordRecord(0xFFFE, body));
  // A piece of length 0 prints no title either. The test is for lines that start with "Decimal",
  // since find has to answer 0.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Decimal") == 0; }), 0);
  EXPECT_TRUE(HasRun(lines, {"Numeric preferences=", "  User preferences", "Numeric flags=",
                             "Thousands symbol=", "  \",\"",
                             "Milli group size=0"}));
  EXPECT_TRUE(HasRun(lines, {"Currency symbol=", "  \"$\"", "ISO country=0"}));
  // Offset 48 holds 0x08, which has a name, and offset 52 holds 0x20, which has none in the second
  // flag word and so prints as hex.
  EXPECT_TRUE(HasRun(lines, {"Date/time flags 1=", "  Display date", "Date/time flags 2=", "  0x20"}));
  EXPECT_TRUE(HasRun(lines, {"Date separator 1=", "  \"/\"", "Show date=", "  Show all"}));
  // The thumbnail height has to be the last line: had one of the three pieces been skipped or read
  // short, the lines would not end here cleanly.
  EXPECT_EQ(lines.back(), "Thumbnail image height=0");
}

TEST_F(FieldExtensionLinesTest, Ext2PieceRunningPastTheEndEndsWithAnError) {
  // Offset 6 is the length of the decimal symbol, the first piece. It claims 9 bytes while the
  // record has only 2 after the fixed part.
  const std::vector<std::string> lines = Lines(WordRecord(0xFFFE, Ext2Fixed({{6, 9}}).Text("ab")));
  // back() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("ERROR"), std::string::npos);
  // Reading ends at the piece that fails: the group size, which would normally follow the symbols,
  // must not be printed.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Milli") == 0; }), 0);
}

TEST_F(FieldExtensionLinesTest, TableBorderAndLayerRecords) {
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> run;
  };
  // The label is a field of fixed width, 7 characters and 121 zeros making 128 bytes. The three
  // reserved words and the flag word 2 come after it.
  RecordBody label = RecordBody().Text("Tab one").Zeros(121).Word(0).Word(0).Word(0).Word(2);
  // The flags come first, 0x101 for two named bits, then rows and columns as single bytes. The
  // word 2 after the zeros is the length of the name "T1".
  RecordBody preTable = RecordBody().Dword(0x101).Byte(2).Byte(3).Zeros(28).Word(2).Word(0).Word(0);
  preTable.Text("T1");
  // Style 5 is followed by the widths as stored: top 1, left 2, bottom 3, right 4. They print in
  // another order, left first, so four different numbers are used to show a mix-up.
  RecordBody border = RecordBody().Dword(0).Word(5).Word(1).Word(2).Word(3).Word(4).Dword(0).Word(1).Word(7);
  border.Zeros(32);
  const Case cases[] = {
      {"table label", WordRecord(0xFFE3, label), {"Label=Tab one", "Reserved=    0     0     0 ", "Flags=", "  Tab label"}},
      {"pre table", WordRecord(0xFFFB, preTable),
       {"Flags=", "  Auto cell width", "  Show tabs on left", "Rows=2", "Columns=3"}},
      {"pre table name", WordRecord(0xFFFB, preTable), {"Name=", "  \"T1\""}},
      {"row height", ByteRecord(0xE2, RecordBody().Word(300)), {"Table Row Height=300"}},
      {"cell background", WordRecord(0xFFEE, RecordBody().Byte(5).Byte(0).Dword(0)), {"Repeat=Size to fit"}},
      {"unknown repeat", ByteRecord(0x63, RecordBody().Byte(9).Zeros(41)), {"Repeat=Unrecognized (9)"}},
      {"border", WordRecord(0xFFFC, border),
       {"Style=Ridge", "Width=Left 2, Top 1, Right 4, Bottom 3", "Spare=0", "Border flags=", "  Drop shadow",
        "Drop shadow width=7"}},
      {"border of the other kind", WordRecord(0xFF67, border), {"Style=Ridge"}},
      {"layer", ByteRecord(0x6C, RecordBody().Dword(1).Dword(2).Dword(3).Dword(4)), {"Reserved=         1          2          3          4 "}},
  };
  // Only a run of lines is looked for, so the lines around it can change without failing the case.
  for (const Case& c : cases) EXPECT_TRUE(HasRun(Lines(c.record), c.run)) << c.what;
}

TEST_F(FieldExtensionLinesTest, DataFlagsWordsByElementType) {
  struct Case {
    const char* what;
    uint16_t signature, count, type;
    std::vector<uint32_t> words;
    std::vector<std::string> tail;
  };
  // For a table cell the count is not used: it says 5, the record holds two words, and two are
  // printed. For a button 0x101 gives two lines, one for the low part and one for 0x100. An
  // element type without a name still has its words read, but none of them is shown.
  const Case cases[] = {
      {"table cell: the length decides", 0x57, 5, 0x83, {0x1, 0x2},
       {"Element Type=Table Cell", "Data=", "  Column Header", "Data=", "  Row Header"}},
      {"normal and default buttons", 0x62, 2, 0x82, {0, 0x101},
       {"  Normal Button", "Data=", "  OK Button", "  Default Button"}},
      {"field", 0x62, 1, 0x81, {0x20010}, {"Only Allow=", "  Text", "  Links"}},
      {"other type: words consumed", 0x62, 1, 0x99, {0x1}, {"Element Type=Unrecognized (153)"}},
  };
  for (const Case& c : cases) {
    // The count comes from the case and not from words.size(), so that the two can disagree.
    RecordBody body = RecordBody().Word(c.count).Word(c.type).Zeros(4);
    for (uint32_t word : c.words) body.Dword(word);
    const std::vector<std::string> lines = Lines(ByteRecord(c.signature, body));
    // The tail is cut out below by counting back from the end; with fewer lines than that the
    // iterator would fall before the beginning.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    // The comparison reaches the last line, so words left unread and printed as surplus data would
    // be noticed.
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
  // A count beyond the record ends with an error line.
  const std::vector<std::string> cut = Lines(ByteRecord(0x62, RecordBody().Word(3).Word(0x80).Zeros(4).Dword(1)));
  // The count asks for three words and the record holds one.
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

// A 12-byte length value.
RecordBody& LengthValue(RecordBody& body, uint16_t flags, double value, uint8_t units) {
  uint8_t bytes[8];
  // RecordBody is filled byte by byte here, so the double is copied to its bytes as they lie in
  // memory. With the flags (2), units (1) and a last zero byte the value comes to 12 bytes.
  std::memcpy(bytes, &value, sizeof bytes);
  body.Word(flags);
  for (uint8_t byte : bytes) body.Byte(byte);
  // The caller's own body is returned by reference, so further calls can be chained and still add
  // to the same record.
  return body.Byte(units).Byte(0);
}

TEST_F(FieldExtensionLinesTest, LengthValuesBoxesAndBars) {
  RecordBody box;
  LengthValue(box, 0x1, 2.5, 3);
  // The second value is the height. Its flags are 0, so the expected run goes from "Height="
  // straight to the value, and unit 9 has no name.
  LengthValue(box, 0, 0, 9).Zeros(64);
  EXPECT_TRUE(HasRun(Lines(ByteRecord(0x6A, box)), {"Width=", "  Flags=", "    Auto", "  Value=2.500000", "  Units=Percent",
                                                    "  Reserved=0", "Height=", "  Value=0.000000",
                                                    "  Units=Unrecognized (9)"}));

  // Button size 1 shows no width; size 2 does.
  auto bar = [](uint8_t buttonSize) {
    // Both records store the width 40, whatever the button size. The word has to be read even when
    // it is not shown; otherwise the margin after it would come out as 40 instead of 3.
    RecordBody body = RecordBody().Zeros(30).Byte(buttonSize).Byte(1).Word(40).Word(3).Dword(0x10).Dword(0);
    LengthValue(body, 0, 0, 0).Word(0).Zeros(46);
    return WordRecord(0xFF79, body);
  };
  const std::vector<std::string> background = Lines(bar(1));
  EXPECT_TRUE(HasRun(background, {"Button Size=Background Size", "Align text=Center", "Internal Margin=3", "Flags=",
                                  "  0x10"}));
  EXPECT_TRUE(HasRun(Lines(bar(2)), {"Align text=Center", "Button Width=40", "Internal Margin=3"}));

  // The tab font's colour only when the font length is above 8.
  auto tabFont = [](uint16_t fontLength) {
    // The length at the front counts the bytes of font data behind it: two dwords make 8, and the
    // 6 colour bytes make 14. The bytes are present in both records, so the length alone decides
    // whether the colour is printed.
    RecordBody body = RecordBody().Zeros(36).Word(fontLength).Zeros(6);
    body.Dword(0).Dword(0).Byte(0).Byte(0).Byte(255).Byte(0).Byte(0).Byte(0);
    return WordRecord(0xFF5C, body);
  };
  const std::vector<std::string> plain = Lines(tabFont(8));
  // std::count compares whole lines, including the two leading blanks.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), "  Font Color="), 0);
  EXPECT_TRUE(HasRun(Lines(tabFont(14)), {"  Font Color="}));
}

}  // namespace
