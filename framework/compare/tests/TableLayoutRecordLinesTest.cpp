// Table and layout records stored in rich text and read back: the cell's border forms and
// conditional colour, the colour style of a table, the layout text and field type, and the
// comparisons that let margins and widths alone differ.
#include <gtest/gtest.h>

#include "RecordNoteFixture.h"

namespace {

// The defaults describe a plain cell, so a test sets just the fields it is about and two cells
// differ in nothing else.
struct Cell {
  uint8_t row = 1, column = 1;
  uint16_t left = 100, right = 100, width = 5000;
  // The border byte holds two bits per side, from the low end left, right, top, bottom: 0xE4 is 11
  // 10 01 00 in binary, hence Left=0, Right=1, Top=2, Bottom=3.
  uint8_t border = 0, flags = 0;
  // The V42 border uses four bits per side in the same order, so 0x4321 reads as Left=1, Right=2,
  // Top=3, Bottom=4.
  uint16_t v42 = 0, color = 0;

  std::vector<uint8_t> Bytes(uint16_t signature = 0xA4) const {
    RecordBody body;
    body.Byte(row).Byte(column).Word(left).Word(right).Word(width).Byte(border).Byte(flags).Word(v42);
    // The two bytes of 1 are the row span and the column span.
    body.Byte(1).Byte(1).Word(color);
    return ByteRecord(signature, body);
  }
};

std::vector<uint8_t> TableBegin(uint16_t left, uint16_t spacing, uint16_t flags) {
  return ByteRecord(0xA3, RecordBody().Word(left).Word(spacing).Word(0).Word(0).Word(0).Word(flags));
}

class TableLayoutLinesTest : public RecordNodeTest {};

TEST_F(TableLayoutLinesTest, CellBorderFormsAndBackground) {
  Cell plain;
  plain.border = 0xE4;
  const std::vector<std::string> lines = Lines(plain.Bytes());
  EXPECT_EQ(lines.front(), "Row=1");
  EXPECT_TRUE(HasRun(lines, {"Fractional Width=5000", "Border=Left=0, Top=2, Right=1, Bottom=3", "Row Span=1",
                             "Column Span=1"}));
  // Without the flag for a background colour the lines stop at the spans, though the record still
  // stores a colour word.
  EXPECT_EQ(lines.back(), "Column Span=1");

  Cell v42;
  v42.flags = 0x03;
  v42.v42 = 0x4321;
  v42.color = 2;
  const std::vector<std::string> colored = Lines(v42.Bytes());
  EXPECT_TRUE(HasRun(colored, {"Flags=", "  Background color specified", "  Created with Rivov R4.5 or later",
                               "Border (V42)=Left=1, Top=3, Right=2, Bottom=4"}));
  // rfind with position 0 tests for a prefix, so the text of the colour itself is left open.
  EXPECT_EQ(colored.back().rfind("Background Color=", 0), 0u);
}

TEST_F(TableLayoutLinesTest, TableFlagsNameTheSolidColourStyle) {
  // The colour style is named even when no style bit is set, as "Solid". In 0x1101 the extra bits
  // turn it into "Top" and add the centring, while flags of 0 give no flag lines at all.
  EXPECT_TRUE(HasRun(Lines(TableBegin(0, 0, 0x0001)), {"Flags=", "  Fit table width to window", "  Color: Solid"}));
  const std::vector<std::string> top = Lines(TableBegin(0, 0, 0x1101));
  EXPECT_TRUE(HasRun(top, {"Flags=", "  Fit table width to window", "  Color: Top", "  Center-aligned"}));
  EXPECT_EQ(Lines(TableBegin(0, 0, 0)).back(), "V4 vertical spacing=0");
}

TEST_F(TableLayoutLinesTest, LayoutTextAndFieldType) {
  const RecordBody fixed = RecordBody().Zeros(20).Dword(0x20000000).Zeros(16);
  EXPECT_EQ(Lines(ByteRecord(0xB8, fixed)).back(), "Reserved= 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 ");
  // The text is appended to a copy of the 40 fixed bytes. Without it the reserved bytes are the
  // last line; with it the quoted text is.
  RecordBody withText = fixed;
  withText.Text("Name:");
  EXPECT_TRUE(HasRun(Lines(ByteRecord(0xB8, withText)), {"Flags=", "  Center"}));
  EXPECT_EQ(Lines(ByteRecord(0xB8, withText)).back(), "  \"Name:\"");

  const std::vector<std::string> field = Lines(ByteRecord(0xBA, RecordBody().Zeros(20).Dword(0).Byte(7).Zeros(15)));
  EXPECT_TRUE(HasRun(field, {"Field type=Unrecognized 7"}));
}

TEST_F(TableLayoutLinesTest, MarginsAndWidthsAloneAreNotSignificant) {
  struct Case {
    const char* what;
    std::vector<uint8_t> left, right;
    // Exact state first, then significant: 3 stands for same and 4 for different, so {4, 3} is a
    // change that shows in the exact comparison alone.
    std::pair<int32_t, int32_t> states;
  };
  Cell cell, margins, moved, nested, nestedMargins;
  margins.left = 0;
  margins.right = 40;
  margins.width = 2500;
  moved.row = 2;
  nestedMargins.left = 1;
  const Case cases[] = {
      {"same table", TableBegin(10, 0, 1), TableBegin(10, 0, 1), {3, 3}},
      {"table left margin", TableBegin(10, 0, 1), TableBegin(700, 0, 1), {4, 3}},
      {"table spacing", TableBegin(10, 0, 1), TableBegin(10, 5, 1), {4, 4}},
      {"cell margins and width", cell.Bytes(), margins.Bytes(), {4, 3}},
      {"cell row", cell.Bytes(), moved.Bytes(), {4, 4}},
      {"nested cell margins", nested.Bytes(0xD0), nestedMargins.Bytes(0xD0), {4, 3}},
  };
  for (const Case& test : cases) EXPECT_EQ(States(test.left, test.right), test.states) << test.what;
}

}  // namespace
