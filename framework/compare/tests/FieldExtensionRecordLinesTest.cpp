// Field, table and layout extension records stored in rich text and read back: the number,
// currency and date/time display routines of the second field extension and its record.
#include <gtest/gtest.h>

#include <functional>

#include "RecordNoteFixture.h"
#include "compare/records/FieldTableExtensionRecordNodes.h"

namespace {

// A second field extension's fixed part (after its header) with the given bytes set.
RecordBody Ext2Fixed(std::initializer_list<std::pair<uint16_t, uint8_t>> bytes) {
  std::vector<uint8_t> fixed(76, 0);
  for (const auto& [offset, value] : bytes) fixed[offset - 4] = value;
  RecordBody body;
  for (uint8_t value : fixed) body.Byte(value);
  return body;
}

class FieldExtensionLinesTest : public RecordNodeTest {
 protected:
  // The lines one display routine prints on a second field extension's node.
  std::vector<std::string> RoutineLines(const std::function<void(CDIFFCDExt2FieldNodeData&)>& routine) {
    std::unique_ptr<CDIFFCDRecordNodeData> node = Node(WordRecord(0xFFFE, Ext2Fixed({})));
    auto* ext2 = dynamic_cast<CDIFFCDExt2FieldNodeData*>(node.get());
    std::vector<std::string> shown;
    if (!ext2) return shown;
    routine(*ext2);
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
  for (const Case& c : cases) EXPECT_EQ(RoutineLines(c.routine), c.lines) << c.what;
}

TEST_F(FieldExtensionLinesTest, Ext2RecordReadsItsPiecesInOrder) {
  // No decimal symbol: the thousands symbol is the first piece after the fixed part.
  RecordBody body = Ext2Fixed({{10, 1}, {5, 0}, {31, 1}, {48, 0x08}, {52, 0x20}, {60, 1}, {76, 0}});
  body.Text(",").Text("$").Text("/");
  const std::vector<std::string> lines = Lines(WordRecord(0xFFFE, body));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Decimal") == 0; }), 0);
  EXPECT_TRUE(HasRun(lines, {"Numeric preferences=", "  User preferences", "Numeric flags=",
                             "Thousands symbol=", "  \",\"",
                             "Milli group size=0"}));
  EXPECT_TRUE(HasRun(lines, {"Currency symbol=", "  \"$\"", "ISO country=0"}));
  EXPECT_TRUE(HasRun(lines, {"Date/time flags 1=", "  Display date", "Date/time flags 2=", "  0x20"}));
  EXPECT_TRUE(HasRun(lines, {"Date separator 1=", "  \"/\"", "Show date=", "  Show all"}));
  EXPECT_EQ(lines.back(), "Thumbnail image height=0");
}

TEST_F(FieldExtensionLinesTest, Ext2PieceRunningPastTheEndEndsWithAnError) {
  const std::vector<std::string> lines = Lines(WordRecord(0xFFFE, Ext2Fixed({{6, 9}}).Text("ab")));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("ERROR"), std::string::npos);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Milli") == 0; }), 0);
}

}  // namespace
