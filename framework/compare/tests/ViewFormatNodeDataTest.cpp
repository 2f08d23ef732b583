// View format items on test notes: the properties and column children, their lines for the
// parts a view format may hold, column keys and pairing, the comparison of the shares, and
// damaged values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "compare/nodes/DIFFViewFormatItemNodeData.h"
#include "compare/views/DIFFViewNodeData.h"
#include "compare/views/ViewFormatLines.h"
#include "rivov/ods.h"

namespace {

constexpr char VIEW_FORMAT[] = "$ViewFormat";

// A field of a structure's memory form.
struct Field {
  // Counted in bytes from the start of the structure. width says how many low bytes of value are
  // stored, so it must not exceed 4, and offset plus width must stay inside the buffer, which
  // neither Ods nor Raw checks.
  uint16_t offset;
  uint8_t width;
  uint32_t value;
};

// One structure of `type` written by the platform's structure writer.
std::string Ods(uint16_t type, std::initializer_list<Field> fields) {
  // Fields that are not named stay zero. The eight bytes beyond OdsLength leave slack in case the
  // memory form is longer than the stored one.
  std::vector<uint8_t> memory(OdsLength(type) + 8, 0);
  for (const Field& field : fields) std::memcpy(memory.data() + field.offset, &field.value, field.width);
  std::string stored(OdsLength(type), '\0');
  // The writer takes the address of a pointer, so it gets this separate variable and the string
  // keeps its own.
  void* target = stored.data();
  OdsWrite(&target, type, memory.data(), 1);
  return stored;
}

// Raw parts: `length` bytes with words or dwords set.
std::string Raw(size_t length, std::initializer_list<Field> fields) {
  std::string bytes(length, '\0');
  for (const Field& field : fields)
    for (uint8_t k = 0; k < field.width; ++k) bytes[field.offset + k] = static_cast<char>(field.value >> (8 * k));
  // Stores the low byte first whatever the host's byte order: 0xFFF6 with width 2 becomes F6 FF.
  return bytes;
}

struct Column {
  std::string name;
  std::string title;
  uint16_t flags1 = 0;
  uint16_t flags2 = 0;
};

// A view format value built part by part in stored order.
struct ViewValue {
  std::string bytes;

  ViewValue(const std::vector<Column>& columns, uint16_t flags = 0, uint16_t flags2 = 0, uint8_t version = 1) {
    // All fixed structures come first and all texts after them, hence the two loops. The texts
    // have no terminators: Subject/Title and Date/empty are stored as "SubjectTitleDate", and only
    // the lengths 7, 5, 4 and 0 in the column structures tell where each begins.
    bytes = Ods(ODS_VIEW_TABLE_FORMAT, {{0, 1, version},
                                        {2, 2, static_cast<uint32_t>(columns.size())},
                                        {6, 2, flags},
                                        {8, 2, flags2}});
    for (const Column& column : columns)
      bytes += Ods(ODS_VIEW_COLUMN_FORMAT, {{2, 2, column.flags1},
                                            {4, 2, static_cast<uint32_t>(column.name.size())},
                                            {6, 2, static_cast<uint32_t>(column.title.size())},
                                            {12, 2, 100},
                                            {18, 2, column.flags2}});
    for (const Column& column : columns) bytes += column.name + column.title;
  }
  ViewValue& Table2(uint16_t signature) {
    // The signature is a parameter so that a case can store a wrong one; the cases that expect the
    // fields to be read pass 0x2BAD. The last two fields are the 2 lines per row and the row
    // spacing code 3, which prints as 1.75.
    bytes += Ods(ODS_VIEW_TABLE_FORMAT2, {{0, 2, 38}, {18, 2, 30}, {22, 2, signature}, {24, 1, 2}, {25, 1, 3}});
    return *this;
  }
  ViewValue& Format2(uint16_t flags3 = 0, uint16_t hideLength = 0, uint16_t twistieLength = 0,
                     uint16_t signature = 0x4357) {
    // To be called once per column, in column order. The two lengths only announce bytes; the
    // caller has to add the bytes themselves later with Append, after the table parts that come
    // between.
    bytes += Ods(ODS_VIEW_COLUMN_FORMAT2,
                 {{0, 2, signature}, {24, 2, flags3}, {26, 2, hideLength}, {28, 2, twistieLength}});
    return *this;
  }
  ViewValue& Table5(uint32_t flags) {
    // The first word repeats the part's own length, 66 here and 8 in Table6. Both are laid out by
    // hand with Raw instead of the structure writer.
    bytes += Raw(66, {{0, 2, 66}, {2, 4, flags}, {24, 2, 7}});
    return *this;
  }
  ViewValue& Table6(uint16_t repeat) {
    bytes += Raw(8, {{0, 2, 8}, {6, 2, repeat}});
    return *this;
  }
  ViewValue& Append(const std::string& more) {
    bytes += more;
    return *this;
  }
};

// A resource record of `length` bytes (signature 0xFFF6, its length at offset 2).
std::string ResourceRecord(uint16_t length) { return Raw(length, {{0, 2, 0xFFF6}, {2, 2, length}}); }

// The pointers in lines are the node's to release, so the texts are copied into strings before
// ReleasePropertyLines is called.
std::vector<std::string> LinesOf(CDIFFNodeData& node) {
  std::vector<const char*> lines;
  node.GetPropertyLines(lines);
  std::vector<std::string> out(lines.begin(), lines.end());
  node.ReleasePropertyLines(lines);
  return out;
}

// Compares whole lines, leading blanks included, so a heading such as "##DIFFProperty<<Flags>>" is
// not found inside a longer line.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class ViewFormatNodeData : public ItemFixture {
 protected:
  NOTEHANDLE ViewNote(DBHANDLE db, const ViewValue& value) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_VIEW);
    Append(note, VIEW_FORMAT, TYPE_VIEW_FORMAT, value.bytes);
    return note;
  }
  NodeDataList Children(NOTEHANDLE note) {
    // This item node is gone when the function returns, so the children must work without it; they
    // do need the note to stay open. The properties child comes first, then one child per column
    // in stored order.
    CDIFFViewFormatItemNodeData item(note, VIEW_FORMAT);
    NodeDataList children;
    item.BuildChildren(children, 0);
    return children;
  }
};

std::vector<std::string> PropertiesLines(NodeDataList& children) { return LinesOf(*children.front()); }

bool HasCentreLine(const std::vector<std::string>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.rfind("##DIFFCentreLine<<", 0) == 0; });
}

const std::vector<Column> kTwoColumns = {{"Subject", "Title"}, {"Date", ""}};

TEST_F(ViewFormatNodeData, PropertiesShowThePartsTheValueHolds) {
  // Some flag lines appear when their bit is clear: flags 0 prints the response hierarchy and the
  // column headings, and setting bits removes them. A bit without a name is printed as a number,
  // as 0x8000 is in the second case.
  const struct {
    const char* what;
    // The later parts are reached in a chain. Table2 without its signature still lets the V5 part
    // be read but hides its own row fields; one column format with signature 0x1234 ends the
    // reading, so the Table5 behind it is not shown.
    ViewValue value;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {"old format, flags 0", ViewValue(kTwoColumns),
       {"##DIFFProperty<<Header Version>>1", "##DIFFProperty<<Style - Table>>0", "##DIFFProperty<<Columns>>2",
        "##DIFFProperty<<Flags>>", "  Show response documents in a hierarchy", "  Show column headings",
        "  Show selection margin", "  On refresh: Display indicator"},
       {"  Collapse all when database is first opened"}},
      {"second flags, refresh from bottom, unknown bit", ViewValue(kTwoColumns, 0x8000 | 0x2000 | 0x0302, 0x0012),
       {"  Colorize View Icons", "  View has not been customized", "  On refresh: Refresh display from bottom row",
        "  0x8000"},
       {"  Show column headings", "  Show response documents in a hierarchy", "  Header Style"}},
      {"table format 2 without its signature", ViewValue(kTwoColumns).Table2(0).Format2().Format2().Table5(0x10),
       {"##DIFFCentreLine<<Additional View Properties>>", "##DIFFProperty<<Alternate Row Color>>Black",
        "##DIFFCentreLine<<Additional V5 View Properties>>", "  Allow Customizations"},
       {"##DIFFProperty<<Lines per Row>>2"}},
      {"table format 2 with its signature", ViewValue(kTwoColumns).Table2(0x2BAD),
       {"##DIFFProperty<<Lines per Row>>2", "##DIFFProperty<<Row Spacing>>1.75"},
       {"##DIFFCentreLine<<Additional V5 View Properties>>"}},
      {"a column format 2 without its signature", ViewValue(kTwoColumns).Table2(0).Format2().Format2(0, 0, 0, 0x1234).Table5(0),
       {"##DIFFCentreLine<<Additional View Properties>>"},
       {"##DIFFCentreLine<<Additional V5 View Properties>>"}},
      {"V5 background image after the V6 part",
       ViewValue(kTwoColumns).Table2(0x2BAD).Format2().Format2().Table5(0x200).Table6(9).Append(ResourceRecord(11)),
       {"  Has background image", "##DIFFProperty<<BK Image Repeat Type>>Unrecognized (9)",
        "##DIFFProperty<<View Background Image>>"},
       {"  ERROR: "}},
  };
  for (const auto& test : cases) {
    NodeDataList children = Children(ViewNote(m_left, test.value));
    const std::vector<std::string> lines = PropertiesLines(children);
    for (const std::string& line : test.present) EXPECT_TRUE(HasLine(lines, line)) << test.what << ": " << line;
    for (const std::string& line : test.absent) EXPECT_FALSE(HasLine(lines, line)) << test.what << ": " << line;
  }
  // The cases look for particular headings; this shows that a value with no later parts has no
  // centre heading at all.
  NodeDataList old = Children(ViewNote(m_left, ViewValue(kTwoColumns)));
  EXPECT_FALSE(HasCentreLine(PropertiesLines(old)));
}

TEST_F(ViewFormatNodeData, ColumnsShowTheirOwnShare) {
  // A has no flags. B's single value 6 gives both the centred column and the subtotal type Total.
  // C's 0x0009 prints Sort and Hidden, and its 0xC000 has no names and is printed as 0xc000.
  const std::vector<Column> flagged = {{"A", "a"}, {"B", "b", 0, 0x0006}, {"C", "c", 0x0009, 0xC000}};
  const struct {
    const char* what;
    // Data of earlier columns must be skipped to reach a later one. With hide lengths 3 and 5 over
    // "xyz12345", column 1 owns "12345". With extended dates, column 0 takes 30 bytes and "/", so
    // column 1 starts at byte 31 and owns "-" and ".".
    ViewValue value;
    uint16_t column;
    std::vector<std::string> present;
    // Mostly texts of the neighbouring columns, which would show up here if a share began at the
    // wrong byte. In the name format case "Names" has 5 bytes, so a filler byte follows and the
    // alias "abc" starts at offset 6.
    std::vector<std::string> absent;
  } cases[] = {
      {"no flags", ViewValue(flagged), 0, {"##DIFFProperty<<Title>>", "  \"a\""},
       {"##DIFFProperty<<Flags1>>", "##DIFFProperty<<Flags 2>>", "##DIFFProperty<<Column Justification>>Left"}},
      {"flags 2 of 6", ViewValue(flagged), 1,
       {"##DIFFProperty<<Flags 2>>", "##DIFFProperty<<Column Justification>>Center",
        "##DIFFProperty<<Subtotal type>>Total", "##DIFFProperty<<Title Justification>>Left", "  \"b\""},
       {"##DIFFProperty<<Flags1>>", "  \"a\""}},
      {"flags 1 and the bits flags 2 does not name", ViewValue(flagged), 2,
       {"##DIFFProperty<<Flags1>>", "  Sort", "  Hidden", "  0xc000"}, {"  Categorize"}},
      {"hide formula of the column only",
       ViewValue(flagged).Table2(0x2BAD).Format2(0x0008, 3).Format2(0x0008, 5).Format2().Table5(0).Append("xyz12345"),
       1, {"  ##DIFFProperty<<Hide when formula>>"}, {"  ERROR: "}},
      {"extended dates of three columns",
       ViewValue(flagged).Table2(0x2BAD).Format2(0x40).Format2(0x40).Format2(0x40).Table5(0).Table6(1)
           .Append(Raw(30, {{15, 1, 1}}) + "/").Append(Raw(30, {{15, 1, 1}, {16, 1, 1}}) + "-.")
           .Append(Raw(30, {{15, 1, 1}}) + "|"),
       1, {"##DIFFCentreLine<<Column Properties 3>>", "Extended date formating", "    \"-\"", "    \".\""},
       {"    \"/\"", "    \"|\"", "  ERROR: "}},
      {"a name format's odd name before its alias",
       ViewValue(flagged).Table2(0x2BAD).Format2().Format2().Format2(0x0800).Table5(0).Table6(1)
           .Append(Raw(28, {{4, 4, 1}, {8, 2, 5}, {10, 2, 3}}) + "Names" + std::string(1, '\0') + "abc"),
       2, {"##DIFFCentreLine<<Column Properties 5>>", "Name Format", "    Column contains a name",
           "    \"Names\"", "    \"abc\""}, {"  ERROR: "}},
  };
  for (const auto& test : cases) {
    NodeDataList children = Children(ViewNote(m_left, test.value));
    // The properties child and three columns; this is why a column's child is found at 1 + column
    // below.
    ASSERT_EQ(children.size(), 4u) << test.what;
    const std::vector<std::string> lines = LinesOf(*children[1 + test.column]);
    for (const std::string& line : test.present) EXPECT_TRUE(HasLine(lines, line)) << test.what << ": " << line;
    for (const std::string& line : test.absent) EXPECT_FALSE(HasLine(lines, line)) << test.what << ": " << line;
  }
  // A column of an old format ends with the empty heading of the second format.
  NodeDataList old = Children(ViewNote(m_left, ViewValue(flagged)));
  const std::vector<std::string> lines = LinesOf(*old[1]);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "##DIFFCentreLine<<Column Properties>>");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), "##DIFFCentreLine<<Column Properties 2>>");
}

TEST_F(ViewFormatNodeData, ChildrenAreKeyedByNumberAndTitle) {
  NodeDataList children = Children(ViewNote(m_left, ViewValue(kTwoColumns)));
  ASSERT_EQ(children.size(), 3u);
  EXPECT_STREQ(children[0]->GetKey().GetText(), "View Properties");
  // The number counts from 0 in stored order. The blank after the bracket is part of the key, and
  // an empty title still gets its quotes.
  EXPECT_STREQ(children[1]->GetKey().GetText(), "Column 0 ('Title') ");
  EXPECT_STREQ(children[2]->GetKey().GetText(), "Column 1 ('') ");
  EXPECT_EQ(children[1]->GetKind(), NODE_KIND_VIEW_COLUMN);
  EXPECT_TRUE(children[1]->CanMatch());
  EXPECT_FALSE(children[0]->CanMatch());
  // Made without a note: both answers must come from the kind of item, not from its value.
  CDIFFViewFormatItemNodeData item(NULLHANDLE, VIEW_FORMAT);
  EXPECT_TRUE(item.HasChildren());
  EXPECT_FALSE(item.HasDetails());
}

TEST_F(ViewFormatNodeData, SharesCompareAllButTheirFirstLine) {
  // The properties begin with the header version, so versions 1 and 8 compare as the same. The
  // extra flag line is tried on both sides, because a comparison that ran over the left lines only
  // would miss one that the right has more.
  const struct {
    const char* what;
    ViewValue left;
    ViewValue right;
    size_t child;
    int32_t state;
  } cases[] = {
      {"header version only", ViewValue(kTwoColumns, 0, 0, 1), ViewValue(kTwoColumns, 0, 0, 8), 0,
       COMPARE_STATE_SAME},
      {"a flag line more on the left", ViewValue(kTwoColumns, 0x0001), ViewValue(kTwoColumns), 0,
       COMPARE_STATE_DIFFERENT},
      {"a flag line more on the right", ViewValue(kTwoColumns), ViewValue(kTwoColumns, 0x0001), 0,
       COMPARE_STATE_DIFFERENT},
      {"a column's name", ViewValue(std::vector<Column>{{"Subject", "Title"}}), ViewValue(std::vector<Column>{{"Subjekt", "Title"}}), 1,
       COMPARE_STATE_DIFFERENT},
      {"the same column", ViewValue(std::vector<Column>{{"Subject", "Title"}}), ViewValue(std::vector<Column>{{"Subject", "Title"}}), 1,
       COMPARE_STATE_SAME},
  };
  for (const auto& test : cases) {
    NodeDataList left = Children(ViewNote(m_left, test.left));
    NodeDataList right = Children(ViewNote(m_right, test.right));
    int32_t exact = -1, significant = -1;
    left[test.child]->CompareContents(right[test.child].get(), &exact, &significant, 0);
    EXPECT_EQ(exact, test.state) << test.what;
    EXPECT_EQ(significant, test.state) << test.what;
  }
}

TEST_F(ViewFormatNodeData, ColumnsAddedRemovedOrRetitledPairByKey) {
  NodeDataList left = Children(ViewNote(m_left, ViewValue({{"A", "One"}, {"B", "Two"}})));
  // Number and title both belong to the key, so the retitled column 1 no longer has a counterpart
  // with the same key, and column 2 exists on the right only. Properties and column 0 keep equal
  // keys.
  NodeDataList right = Children(ViewNote(m_right, ViewValue({{"A", "One"}, {"B", "Deux"}, {"C", "Three"}})));
  std::vector<std::string> leftKeys, rightKeys;
  for (auto& node : left) leftKeys.push_back(node->GetKey().GetText());
  for (auto& node : right) rightKeys.push_back(node->GetKey().GetText());
  EXPECT_EQ(leftKeys, (std::vector<std::string>{"View Properties", "Column 0 ('One') ", "Column 1 ('Two') "}));
  EXPECT_EQ(rightKeys, (std::vector<std::string>{"View Properties", "Column 0 ('One') ", "Column 1 ('Deux') ",
                                                 "Column 2 ('Three') "}));
}

TEST_F(ViewFormatNodeData, LongTitleKeyIsCutAtAWholeCharacter) {
  std::string utf8;
  for (int i = 0; i < 300; ++i) utf8 += "é";
  const std::string title = Lmbcs(utf8);
  CKRVString key;
  FormatViewColumnKey(7, reinterpret_cast<const uint8_t*>(title.data()), static_cast<uint16_t>(title.size()), key);
  const std::string text = key.GetText();
  ASSERT_LT(text.size(), static_cast<size_t>(VIEW_COLUMN_KEY_BYTES));
  ASSERT_EQ(text.rfind("Column 7 ('", 0), 0u);
  ASSERT_EQ(text.substr(text.size() - 3), "') ");
  // "Column 7 ('" has 11 bytes and the closing "') " has 3, so 14 bytes of the key are not title.
  const std::string kept = text.substr(11, text.size() - 14);
  EXPECT_EQ(title.compare(0, kept.size(), kept), 0);
  uint32_t chars = 0;
  // Counting fails on a character cut in half, so NOERROR shows that the cut fell between two
  // characters. The count above 50 rules out a key that dropped nearly all of the title.
  EXPECT_EQ(CountTextChars(kept.data(), static_cast<uint32_t>(kept.size()), &chars, nullptr), NOERROR);
  EXPECT_GT(chars, 50u);
}

TEST_F(ViewFormatNodeData, AGoneItemShowsNoLines) {
  NOTEHANDLE note = ViewNote(m_left, ViewValue(kTwoColumns));
  NodeDataList children = Children(note);
  // The children are still alive but their item is gone from the note; the lines are fetched when
  // asked for, and a missing value gives an empty list.
  ASSERT_EQ(ItemDelete(note, VIEW_FORMAT, static_cast<uint16_t>(std::strlen(VIEW_FORMAT))), NOERROR);
  for (auto& child : children) EXPECT_TRUE(LinesOf(*child).empty());
}

// Every cut and every changed byte decodes inside the value (the sanitizers watch the reads).
TEST_F(ViewFormatNodeData, DamagedValuesDecodeInsideTheValue) {
  ViewValue value({{"Subject", "Title", 1, 6}, {"Date", ""}});
  // Column 0 announces 4 hide bytes, "abcd", and a resource record of 9. The single bytes after
  // the records of 9 and 11 bytes fill them up to an even length, and '?' shows that the filler's
  // value does not matter. The published field part comes last: 84 bytes, then "pq", "r" and one
  // more filler.
  value.Table2(0x2BAD).Format2(0x0018 | 0x0040 | 0x2000, 4, 9).Format2(0x8000).Table5(0x200).Append("abcd")
      .Append(ResourceRecord(9)).Append(std::string(1, '\0')).Table6(2).Append(ResourceRecord(11))
      .Append(std::string(1, '?')).Append(Raw(30, {{15, 1, 2}}) + "ab").Append(Words({3}) + "xyz")
      .Append(Raw(84, {{0, 2, 0x4361}, {12, 2, 1}, {14, 2, 2}}) + "pq" + "r" + std::string(1, '\0'));
  const std::string& whole = value.bytes;
  const auto decode = [](const std::string& bytes) {
    // The copy has exactly the value's size, so a read one byte past the end leaves the allocation
    // and the address sanitizer can see it.
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    for (int32_t share = VIEW_SHARE_PROPERTIES; share < 3; ++share) {
      CDIFFNodeData node;
      AddViewFormatLines(node, exact.data(), static_cast<uint16_t>(exact.size()), share);
    }
  };
  // Begins with the empty value and stops one byte short of the whole one.
  for (size_t cut = 0; cut < whole.size(); ++cut) decode(whole.substr(0, cut));
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string changed = whole;
    // Flips all eight bits, which turns a small count or length such as 2 into 253. Nothing is
    // asserted about the lines; the decoding only has to stay within the buffer.
    changed[at] = static_cast<char>(changed[at] ^ 0xFF);
    decode(changed);
  }
  // The whole value reaches every column's last parts.
  NodeDataList children = Children(ViewNote(m_left, value));
  // If the decoder gave up early on the intact value, the loops above would test its front parts
  // only. Finding the last texts of both columns rules that out.
  ASSERT_EQ(children.size(), 3u);
  const std::vector<std::string> first = LinesOf(*children[1]), second = LinesOf(*children[2]);
  EXPECT_TRUE(HasLine(first, "    \"ab\"")) << "date separators";
  EXPECT_TRUE(HasLine(first, "  \"xyz\"")) << "shared column alias";
  EXPECT_TRUE(HasLine(second, "    \"pq\"")) << "published field";
  EXPECT_TRUE(HasLine(second, "    \"r\"")) << "attributes";
  CDIFFNodeData cutNode;
  // The last 4 bytes are "pq", "r" and the filler, so cutting 5 also takes one byte of the 84-byte
  // record before them. That must give one error line, not one for each text that can no longer be
  // read.
  const std::string cut = whole.substr(0, whole.size() - 5);
  AddViewFormatLines(cutNode, reinterpret_cast<const uint8_t*>(cut.data()), static_cast<uint16_t>(cut.size()), 0);
  int errors = 0;
  for (int32_t i = 0; i < cutNode.Lines().GetCount(); ++i)
    errors += std::string(cutNode.Lines().GetLine(i).GetText()).rfind("  ERROR: ", 0) == 0;
  EXPECT_EQ(errors, 1);
}

}  // namespace
