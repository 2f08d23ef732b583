// Property lines: the grammar as written and read back, depth and indentation, error lines
// and the identifier texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/lines/PropertyLineList.h"
#include "core/messages/FrameworkMessages.h"
#include "rivov/status.h"

namespace {

// Gives a line's text as a std::string, so the tests compare contents. The tests fill a
// PropertyLineList and look at the stored text: two spaces for each depth level, then a marker,
// the label between << and >>, and the value. ParsePropertyLine goes the other way and recovers
// kind, depth, label and value from such a line.
std::string Line(const PropertyLineList& list, int32_t index) { return list.GetLine(index).GetText(); }

constexpr KRVSTATUS LABEL_TITLE = 69388;                   // "Title"

TEST(PropertyLines, DepthIndentsEveryKindButCentreLines) {
  PropertyLineList list;
  // Lowering at depth 0 has no effect; the depth does not go negative.
  list.LowerDepth();
  EXPECT_EQ(list.GetDepth(), 0);
  list.AddLine("");
  list.RaiseDepth();
  list.RaiseDepth();
  list.AddProperty(LABEL_TITLE, "");
  list.AddCentreLine("##DIFFCentreLine<<Entry 1>>");
  list.LowerDepth();
  // The depth is 1 here, yet the error line is expected with four spaces: it sits one level deeper
  // than a property added at the same depth, which gets two.
  list.AddErrorLine(STATUS_ITEM_NOT_FOUND);
  list.AddProperty(LABEL_TITLE, "a >> b");
  ASSERT_EQ(list.GetCount(), 5);
  EXPECT_EQ(Line(list, 0), "");
  EXPECT_EQ(Line(list, 1), "    ##DIFFProperty<<Title>>");
  EXPECT_EQ(Line(list, 2), "##DIFFCentreLine<<Entry 1>>");
  EXPECT_EQ(Line(list, 3).rfind("    ERROR: ", 0), 0u) << Line(list, 3);
  // The longer size shows that a message text follows the prefix.
  EXPECT_GT(Line(list, 3).size(), std::string("    ERROR: ").size());
  EXPECT_EQ(Line(list, 4), "  ##DIFFProperty<<Title>>a >> b");
}

TEST(PropertyLines, ReadersFindKindDepthLabelAndValue) {
  // Four leading spaces give depth 2. The first >> ends the label, so a later one stays in the
  // value, as in @If(a >> b). A marker that does not directly follow the indentation, or has no
  // closing >>, makes the line plain, and a plain line reports depth 0 even when it is indented.
  const struct {
    const char* line;
    PropertyLineKind kind;
    int32_t depth;
    const char* label;
    const char* value;
  } cases[] = {
      {"    ##DIFFProperty<<Title>>", PropertyLineKind::Property, 2, "Title", ""},
      {"##DIFFProperty<<Formula>>@If(a >> b)", PropertyLineKind::Property, 0, "Formula", "@If(a >> b)"},
      {"##DIFFCentreLine<<Additional View Properties>>", PropertyLineKind::Centre, 0, "Additional View Properties", ""},
      {"  ERROR: Note item not found", PropertyLineKind::Plain, 0, "", ""},
      {"  x ##DIFFProperty<<Title>>", PropertyLineKind::Plain, 0, "", ""},
      {"##DIFFProperty<<unterminated", PropertyLineKind::Plain, 0, "", ""},
      {"", PropertyLineKind::Plain, 0, "", ""},
  };
  for (const auto& c : cases) {
    const PropertyLineParts parts = ParsePropertyLine(c.line);
    EXPECT_EQ(parts.kind, c.kind) << c.line;
    EXPECT_EQ(parts.depth, c.depth) << c.line;
    EXPECT_EQ(parts.label, c.label) << c.line;
    EXPECT_EQ(parts.value, c.value) << c.line;
  }
}

TEST(PropertyLines, MultiLineTextsBecomePlainLines) {
  // A CR LF pair counts as one break. A break at the end still opens another line, so "x\ny\n"
  // gives three, the last holding only the indentation.
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"x\r\ny", {"  x", "  y"}},
      {"x\ny\n", {"  x", "  y", "  "}},
      {"one", {"  one"}},
  };
  for (const auto& c : cases) {
    PropertyLineList list;
    list.RaiseDepth();
    list.AddTextLines(c.text.data(), c.text.size());
    ASSERT_EQ(list.GetCount(), static_cast<int32_t>(c.lines.size())) << c.text;
    for (int32_t i = 0; i < list.GetCount(); ++i) EXPECT_EQ(Line(list, i), c.lines[i]) << c.text;
  }
}

TEST(PropertyLines, HandOutAndClear) {
  PropertyLineList list;
  list.RaiseDepth();
  list.AddLine("a");
  list.AddLine("b");
  const std::vector<const char*> texts = list.HandOut();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_STREQ(texts[1], "  b");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  // Clear drops the lines but keeps the depth, so lines added afterwards are still indented.
  EXPECT_EQ(list.GetDepth(), 1);
}

TEST(PropertyLines, LabelsAndIdentifiers) {
  CKRVString text;
  MakePropertyLabel(LABEL_TITLE, text);
  EXPECT_STREQ(text, "##DIFFProperty<<Title>>");
  const uint32_t unid[4] = {0x11111111, 0x2222AAAA, 0x33333333, 0x4444BBBB};
  FormatUnidDisplayText(unid, text);
  // Each pair of words is printed with its second word first: elements 1 and 0 after OF, then 3
  // and 2 after ON.
  EXPECT_STREQ(text, "OF2222AAAA:11111111-ON4444BBBB:33333333");
  // The length cuts the text: 7 characters of "Subject and more" leave "Subject".
  FormatLabelledText(LABEL_TITLE, "Subject and more", 7, text);
  EXPECT_STREQ(text, "Title Subject");
}

}  // namespace
