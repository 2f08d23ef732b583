// Navigator records stored in view-map items and read back: the drawn objects' common part
// and own fields, their points, the action string by the action's type, and the dataset's
// shape defaults and default view.
#include <gtest/gtest.h>

#include "CompiledFormula.h"
#include "RecordNoteFixture.h"

namespace {

class ViewMapLinesTest : public RecordNodeTest {
 protected:
  // A drawn object: the common part (rectangle 1, 2, 30, 40, visible), `own` fields, the
  // name and label, then `after` (the points).
  static RecordBody Shape(const RecordBody& own, const std::string& name, const std::string& label,
                          const RecordBody& after = RecordBody()) {
    // The common part takes 48 bytes: 18 for the rectangle and flags, 4 for the two lengths, then
    // 10 and 16 bytes of zeros. The lengths are taken from the strings themselves, so they agree
    // with the text appended below. `after` is written last, which puts the points behind the
    // label.
    RecordBody body;
    body.Dword(1).Dword(2).Dword(30).Dword(40).Word(0x0002);
    body.Word(static_cast<uint16_t>(name.size())).Word(static_cast<uint16_t>(label.size()));
    body.Dword(0).Word(0).Word(0).Word(0).Zeros(16);
    return body.Text(Str(own)).Text(name).Text(label).Text(Str(after));
  }
  // Own fields of a rectangle with these styles.
  static RecordBody RectFields(uint16_t lineStyle, uint16_t fillStyle) {
    // The styles are raw codes. The tests expect line style 0 and fill style 1 to print as Solid,
    // while line style 2 and fill style 0 print as Unrecognized. With its zeros the block is 28
    // bytes.
    return RecordBody().Word(1).Word(2).Word(3).Word(lineStyle).Word(1).Word(fillStyle).Zeros(16);
  }
  static RecordBody Points(uint16_t count) {
    RecordBody points;
    // Point k is (10k, -k). The cast keeps a negative y as two's complement, so k = 2 stores 20
    // and 0xFFFFFFFE, which must be read back as a signed -2.
    for (int32_t k = 0; k < count; ++k) points.Dword(static_cast<uint32_t>(10 * k)).Dword(static_cast<uint32_t>(-k));
    return points;
  }
  // Built from a byte range, so zero bytes inside a body survive; construction from a C string
  // would stop at the first one.
  static std::string Str(const RecordBody& body) { return std::string(body.Bytes().begin(), body.Bytes().end()); }

  std::vector<std::string> Layout(const std::vector<uint8_t>& record) { return Lines(record, TYPE_VIEWMAP_LAYOUT); }
};

TEST_F(ViewMapLinesTest, RectangleStylesAndTheObjectsThatPrintAsIt) {
  // The expected length of 83 is a 2-byte header, the 48-byte common part, 28 bytes of own fields,
  // and 3 + 2 characters of text.
  const std::vector<uint8_t> rect = ByteRecord(0xB1, Shape(RectFields(2, 0), "box", "Go"));
  const std::vector<std::string> lines = Layout(rect);
  EXPECT_TRUE(HasRun(lines, {"Signature (BYTE)=177", "Length=83", "Rect=Left 1, Top 2, Right 30, Bottom 40", "Flags=",
                             "  Visible", "Name length=3", "Label length=2"}));
  EXPECT_TRUE(HasRun(lines, {"Line Style=Unrecognized (2)", "Line Width=1", "Fill Style=Unrecognized (0)"}));
  EXPECT_TRUE(HasRun(lines, {"Name=", "  \"box\"", "Label=", "  \"Go\""}));
  EXPECT_EQ(lines.back(), "  \"Go\"");
  EXPECT_TRUE(HasRun(Layout(ByteRecord(0xB1, Shape(RectFields(0, 1), "", ""))), {"Line Style=Solid", "Line Width=1",
                                                                               "Fill Style=Solid"}));

  // Ellipse, rounded rectangle and button: the rectangle's lines under their own keys.
  for (uint16_t signature : {0xB6, 0xB8, 0xB9}) {
    // The copy differs from the rectangle in its signature byte alone, so the first printed line
    // is the one permitted difference and is overwritten before the comparison. The node keys must
    // still differ, although the printed fields agree.
    std::vector<uint8_t> same = rect;
    same[0] = static_cast<uint8_t>(signature);
    std::vector<std::string> shown = Layout(same);
    shown[0] = lines[0];
    EXPECT_EQ(shown, lines) << signature;
    EXPECT_NE(Node(same, TYPE_VIEWMAP_LAYOUT)->GetKey(), Node(rect, TYPE_VIEWMAP_LAYOUT)->GetKey());
  }
}

TEST_F(ViewMapLinesTest, PolygonsAndPolylinesListTheirPoints) {
  auto polygon = [](uint16_t count) {
    return RecordBody().Word(1).Word(2).Word(3).Word(0).Word(1).Word(1).Word(count).Zeros(16);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    std::vector<std::string> tail;
  };
  // The small polyline carries one more word behind its point count than the word-header polyline
  // does. It is filled with 0xEEEE rather than zero, so a reader that takes it for data gives
  // visibly wrong output.
  const Case cases[] = {
      {"small polygon of 3", ByteRecord(0xB2, Shape(polygon(3), "p", "", Points(3))),
       {"Label=", "  \"\"", "Points=", "  x = 0, y = 0", "  x = 10, y = -1", "  x = 20, y = -2"}},
      {"small polygon of none", ByteRecord(0xB2, Shape(polygon(0), "p", "")), {"Label=", "  \"\"", "Points="}},
      {"polygon, word header", WordRecord(0xFFBC, Shape(polygon(1), "", "", Points(1))),
       {"Points=", "  x = 0, y = 0"}},
      {"small polyline skips a word",
       ByteRecord(0xB3, Shape(RecordBody().Word(1).Word(0).Word(1).Word(2).Word(0xEEEE).Zeros(16), "", "", Points(2))),
       {"Points=", "  x = 0, y = 0", "  x = 10, y = -1"}},
      {"polyline", WordRecord(0xFFBD, Shape(RecordBody().Word(1).Word(0).Word(1).Word(1).Zeros(16), "", "", Points(1))),
       {"Points=", "  x = 0, y = 0"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Layout(c.record);
    // Checked first and fatally, because `lines.end() - c.tail.size()` would step in front of the
    // first line if fewer lines were printed than the tail holds.
    ASSERT_GE(lines.size(), c.tail.size()) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.tail.size(), lines.end()), c.tail) << c.what;
  }
  // Here the header takes 4 bytes, so the length is 4 + 48 + 30 bytes of polygon fields + 8 for
  // one point = 90.
  const std::vector<std::string> word = Layout(WordRecord(0xFFBC, Shape(polygon(1), "", "", Points(1))));
  EXPECT_TRUE(HasRun(word, {"Signature (WORD)=65468", "Length=90", "Rect=Left 1, Top 2, Right 30, Bottom 40"}));

  // More points than the record holds: the points so far and an error.
  const std::vector<std::string> cut = Layout(ByteRecord(0xB2, Shape(polygon(5), "", "", Points(1))));
  EXPECT_TRUE(HasRun(cut, {"Points=", "  x = 0, y = 0"}));
  EXPECT_NE(cut.back().find("ERROR"), std::string::npos);
}

TEST_F(ViewMapLinesTest, ActionStringFollowsTheActionType) {
  // Both lengths come from the arguments, and the two strings follow the fixed fields without
  // padding. The extra data therefore starts where the action string ends: with "Main" and "xy", 4
  // bytes further on.
  auto action = [](uint16_t type, const std::string& text, const std::string& extra = "") {
    RecordBody body;
    body.Word(1).Word(0).Word(2).Word(3).Word(type).Word(static_cast<uint16_t>(text.size())).Word(1).Word(0);
    body.Zeros(40).Word(static_cast<uint16_t>(extra.size())).Word(0).Zeros(8).Text(text).Text(extra);
    return WordRecord(0xFFBA, body);
  };
  const std::vector<uint8_t> formula = CompiledFormula("\"Main\"");
  // Type 6 holds compiled bytes, not text. The quotes in its expected line belong to the formula's
  // own string constant, while for the link of type 4 the stored text is a bare Main and the
  // quotes are added in printing.
  const std::vector<std::string> byFormula = Layout(action(6, std::string(formula.begin(), formula.end())));
  EXPECT_TRUE(HasRun(byFormula, {"Action Type=Run a formula"}));
  EXPECT_TRUE(HasRun(byFormula, {"Action String=", "  \"Main\""}));

  const std::vector<std::string> byLink = Layout(action(4, "Main", "xy"));
  EXPECT_TRUE(HasRun(byLink, {"Action Type=Open a link", "Action String Length =4", "Highlight Outline Width =1",
                              "Line Style=Solid", "Link Info="}));
  EXPECT_TRUE(HasRun(byLink, {"Extra Data Length =2", "Design Type=0", "Spare=         0          0 "}));
  EXPECT_TRUE(HasRun(byLink, {"Action String=", "  \"Main\"", "Extra Data=", "  0000  78 79 "}));

  // With both lengths zero, neither string gets a heading, so the spare field ends the output even
  // though the type is unknown.
  const std::vector<std::string> none = Layout(action(7, ""));
  EXPECT_TRUE(HasRun(none, {"Action Type=Unrecognized (7)"}));
  EXPECT_EQ(none.back(), "Spare=         0          0 ");
}

TEST_F(ViewMapLinesTest, DatasetDefaultsAndDefaultView) {
  auto dataset = [](const std::string& view) {
    RecordBody body;
    body.Word(1).Word(static_cast<uint16_t>(view.size())).Word(8).Word(0x0003).Word(0).Word(1).Zeros(64);
    // Each word holds its own index, so a printed value tells which word was read: 11 is the shape
    // group's fill style, 26 opens the region group and 32 the button group. A group read one word
    // too short or too long shifts the numbers of the groups behind it.
    for (int k = 0; k < 66; ++k) body.Word(static_cast<uint16_t>(k));  // the six groups, fonts included
    body.Word(16).Word(0).Word(0).Dword(0x00030201).Zeros(56).Text(view);
    return WordRecord(0xFF57, body);
  };
  const std::vector<std::string> lines = Lines(dataset(""), TYPE_VIEWMAP_DATASET);
  EXPECT_TRUE(HasRun(lines, {"Grid size=8", "Flags=", "  Show grid", "  Snap to grid", "Auto adjust=0"}));
  EXPECT_TRUE(HasRun(lines, {"Shape defaults=", "  Highlight when touched=0", "  Highlight when clicked=1"}));
  EXPECT_TRUE(HasRun(lines, {"  Fill style=11", "  Font ID="}));
  EXPECT_TRUE(HasRun(lines, {"Region defaults=", "  Highlight when touched=26", "  Highlight when clicked=27"}));
  EXPECT_TRUE(HasRun(lines, {"Button defaults=", "  Highlight when touched=32"}));
  EXPECT_TRUE(HasRun(lines, {"Palette entries required=16", "View design type=0", "Background color value="}));
  // `rfind` with position 0 tests for a prefix. An empty view name must leave the spare field
  // last, with no default view heading after it.
  EXPECT_EQ(lines.back().rfind("Spare=", 0), 0u);

  const std::vector<std::string> named = Lines(dataset("Main"), TYPE_VIEWMAP_DATASET);
  EXPECT_TRUE(HasRun(named, {"Default view/folder=", "  \"Main\""}));
  EXPECT_EQ(named.back(), "  \"Main\"");
}

}  // namespace
