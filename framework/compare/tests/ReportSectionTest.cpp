// Report node sections: property lines classified and merged, identical groups dropped,
// headings by state and name, the headings never written, and the body's paragraphs.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "compare/report/ReportLines.h"
#include "compare/report/ReportStyles.h"
#include "core/items/IdentifierText.h"

namespace {

// The indent comes before the marker, as in "  ##DIFFProperty<<Name>>A", so the classifier has to
// look past leading spaces to find it.
std::string Property(const std::string& indent, const std::string& label, const std::string& value) {
  return indent + "##DIFFProperty<<" + label + ">>" + value;
}

// Indentation separates the two property kinds: none or two spaces give 5, four give 6. A marker
// without its closing >> counts as plain text, kind 7, and keeps its characters, while a line of
// 65403 bytes is replaced by an error text that is itself classed as a property.
TEST(ReportLines, ClassifiedByMarkerAndPlace) {
  const struct {
    std::string line;
    const char* text;
    int32_t kind;
  } cases[] = {
      {Property("  ", "Name", "A"), "  Name:\tA", 5},
      {Property("", "Name", ""), "Name:\t", 5},
      {Property("    ", "Flags", "0x1"), "    Flags:\t0x1", 6},
      {"##DIFFCentreLine<<Columns>>", "Columns", 8},
      {"      plain text", "      plain text", 7},
      {"  ##DIFFProperty<<no end", "  ##DIFFProperty<<no end", 7},
      {std::string(65403, 'x'), " Varix error: Property is too large.", 5},
  };
  for (const auto& c : cases) {
    CKRVString text;
    EXPECT_EQ(ClassifyPropertyLine(c.line.c_str(), text), c.kind) << c.line.substr(0, 40);
    EXPECT_STREQ(text.GetText(), c.text);
  }
}

// The lines of a merge as "side:text".
std::vector<std::string> Merge(const std::vector<std::string>& left, const std::vector<std::string>& right,
                               bool hideIdentical) {
  std::vector<const char*> a, b;
  for (const auto& line : left) a.push_back(line.c_str());
  for (const auto& line : right) b.push_back(line.c_str());
  ReportLineList output;
  // A line already in the list must survive the merge, also when identical groups are removed, so
  // each expected result starts with 0:Heading.
  output.Add(2, 0, true, CKRVString("Heading"), nullptr);
  AppendPropertyDiff(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), 0,
                     hideIdentical, output);
  std::vector<std::string> shown;
  // Side 0 stands for lines common to both, 1 for left only and 2 for right only.
  for (const ReportLine& line : output.Lines()) shown.push_back(std::to_string(line.side) + ":" + line.text.GetText());
  return shown;
}

// B differs, so it and the line under it are held back per side. At C, the next property, the left
// group comes out whole and then the right one: old B and x before new B and y, not B against B
// and x against y.
TEST(ReportLines, ChangedGroupsLeaveAtTheirSidesNextProperty) {
  const std::vector<std::string> left = {Property("", "A", "1"), Property("  ", "B", "old"), "    x",
                                         Property("", "C", "1")};
  const std::vector<std::string> right = {Property("", "A", "1"), Property("  ", "B", "new"), "    y",
                                          Property("", "C", "1")};
  EXPECT_EQ(Merge(left, right, false),
            (std::vector<std::string>{"0:Heading", "0:A:\t1", "1:  B:\told", "1:    x", "2:  B:\tnew", "2:    y",
                                      "0:C:\t1"}));
}

// A group runs from an unindented property to the next one or to a centred line, and one changed
// line keeps it whole. Value differs, so Changed and the equal Kept stay with it, while Same with
// Nested, the centred Quiet and Also same go.
TEST(ReportLines, HideIdenticalPropertiesKeepsOnlyTheChangedProperty) {
  const std::vector<std::string> left = {
      Property("", "Same", "1"),    Property("    ", "Nested", "1"), Property("", "Changed", ""),
      Property("    ", "Kept", "1"), Property("    ", "Value", "old"), "##DIFFCentreLine<<Quiet>>",
      Property("", "Also same", "2")};
  std::vector<std::string> right = left;
  right[4] = Property("    ", "Value", "new");
  EXPECT_EQ(Merge(left, right, true), (std::vector<std::string>{"0:Heading", "0:Changed:\t", "0:    Kept:\t1",
                                                                "1:    Value:\told", "2:    Value:\tnew"}));
}

// Inside a script property each marker line opens a section of its own that can be dropped alone.
// Index 7 is the line under Initialize, so Script keeps its heading and that section but loses
// Options, and Unchanged goes entirely.
TEST(ReportLines, HideIdenticalPropertiesDropsUnchangedScriptSections) {
  const std::string marker = "  '++RivovScript Development Environment:";
  const std::vector<std::string> left = {Property("", "Unchanged", ""), marker + "Options", "    same",
                                         Property("", "Script", ""),    marker + "Options", "    same",
                                         marker + "Initialize",         "    old"};
  std::vector<std::string> right = left;
  right[7] = "    new";
  EXPECT_EQ(Merge(left, right, true),
            (std::vector<std::string>{"0:Heading", "0:Script:\t", "0:" + marker + "Initialize", "1:    old",
                                      "2:    new"}));
}

// Writes one node pair through a real report writer and inspects the paragraphs that result. The
// writer is given the address of m_filters, so entries a test adds after SetUp still count.
class ReportSections : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    m_writer = std::make_unique<CDIFFReportWriter>(m_db, CKRVString("L"), CKRVString("R"), &m_filters,
                                                   CKRVString(""));
  }
  void TearDown() override {
    if (m_writer && m_writer->m_documentOpen) m_writer->FinishDocument();
    ReportTest::TearDown();
  }

  // One section of the pair at `level` in a fresh document; its paragraphs after the titles.
  std::vector<BodyParagraph> Section(CDIFFNode* pair, int32_t level) {
    EXPECT_EQ(m_writer->WriteHeaderDocument(CKRVString("Section"), m_options), 0u);
    m_writer->AppendNodeSection(pair, level);
    // The bit is set only for the finish, after which the note is read through m_note, and is
    // taken off again so that a further call starts from the test's own options.
    m_options.m_reportOptions |= REPORT_INTO_CALLER_NOTE;
    m_writer->FinishDocument();
    m_options.m_reportOptions &= ~REPORT_INTO_CALLER_NOTE;
    auto body = Body(m_writer->m_note);
    // The header contributes three paragraphs, so index 0 is the first one of the section and an
    // empty result means the section wrote nothing.
    body.erase(body.begin(), body.begin() + 3);
    return body;
  }

  std::unique_ptr<CDIFFReportWriter> m_writer;
};

NodeSpec Item(std::string key, std::vector<std::string> lines, std::string content = "") {
  NodeSpec spec = Leaf(std::move(key), std::move(content));
  spec.lines = std::move(lines);
  return spec;
}

TEST_F(ReportSections, IdenticalPairHiddenButItsStateKept) {
  m_options.m_reportOptions = REPORT_HIDE_IDENTICAL;
  CDIFFNode* pair = Insert(Item("Name", {Property("", "A", "1")}, "x"), Item("Name", {Property("", "A", "1")}, "x"));
  EXPECT_TRUE(Section(pair, 3).empty());
  // The pair's state reaches the document even though no paragraph does: 3 here, 4 for the
  // differing pair in EqualNamesGetOneHeadingInTheCommonFont.
  EXPECT_EQ(Number(m_writer->m_note, REPORT_ITEM_DIFFERENCE_TYPE), 3);
}

TEST_F(ReportSections, DifferentNamesGetTheDifferenceTwice) {
  const std::vector<std::string> left = {Property("  ", "A", "1"), Property("  ", "B", "old")};
  const std::vector<std::string> right = {Property("  ", "A", "1"), Property("  ", "B", "new")};
  CDIFFNode* pair = Insert(Item("Old name", left, "1"), Item("New name", right, "2"));
  const auto body = Section(pair, 3);
  std::vector<std::pair<uint16_t, std::vector<BodyRun>>> shown;
  for (const BodyParagraph& paragraph : body) shown.push_back({paragraph.style, paragraph.runs});
  // The second argument picks the side: 0 common, 1 left, 2 right.
  const uint32_t common = DefaultReportFont(5, 0), green = DefaultReportFont(5, 1), blue = DefaultReportFont(5, 2);
  const uint32_t lineBreak = 0x08000001;
  const std::vector<BodyRun> properties = {{common, "  A:\t1"}, {lineBreak, "\n"}, {green, "  B:\told"},
                                           {lineBreak, "\n"},   {blue, "  B:\tnew"}};
  const decltype(shown) expected = {{5, {{DefaultReportFont(3, 1), "Old name"}}},
                                    {7, properties},
                                    {5, {{DefaultReportFont(3, 2), "New name"}}},
                                    {7, properties}};
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(body[0].defined);
  // Paragraphs 0 and 2 share style 5; the definition comes with the first use and the later one
  // only refers to it.
  EXPECT_FALSE(body[2].defined);
}

TEST_F(ReportSections, EqualNamesGetOneHeadingInTheCommonFont) {
  CDIFFNode* pair = Insert(Item("Same", {}, "1"), Item("Same", {}, "2"));
  const auto body = Section(pair, 2);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].runs, (std::vector<BodyRun>{{DefaultReportFont(2, 0), "Same"}}));
  EXPECT_EQ(Number(m_writer->m_note, REPORT_ITEM_DIFFERENCE_TYPE), 4);
}

TEST_F(ReportSections, ItemHeadingsNeverWritten) {
  const struct {
    const char* name;
    uint16_t dataType;
    bool written;
  } cases[] = {{"$ScriptLib_O", 0, false},         {"$DBScript_O", 0, false}, {"$$FormPostOpenAction", 0, false},
               {"Object code", 20, false},         {"$Body", 1, true},        {"$Body\nsecond line", 1, true}};
  for (const auto& c : cases) {
    NodeSpec left = Item(c.name, {Property("", "A", "1")}, "1");
    left.dataType = c.dataType;
    CDIFFNode* pair = Insert(left, Item(c.name, {Property("", "A", "2")}, "2"));
    const auto body = Section(pair, 3);
    EXPECT_EQ(!body.empty(), c.written) << c.name;
    if (c.written) {
      // A heading stops at the line feed, so both $Body cases show the same text.
      EXPECT_EQ(body[0].runs[0].text, "$Body") << c.name;
    }
  }
}

TEST_F(ReportSections, RecordFilterOfTheWritersOwnSet) {
  m_filters.m_richText.push_back(std::make_shared<CDIFFCDFilterNode>(0xFF85, CKRVString("Text"), true, true));
  m_filters.m_richText.push_back(std::make_shared<CDIFFCDFilterNode>(0x0081, CKRVString("Paragraph"), false, false));
  // The Text entry was added with both flags true and is dropped only while the option is on.
  // Paragraph, with both flags false, and a signature without an entry are written. The last case
  // is left out with no filter option at all.
  const struct {
    uint16_t signature;
    uint32_t options;
    const char* key;
    bool written;
  } cases[] = {{0xFF85, REPORT_CD_RECORD_FILTER, "Text", false},
               {0x0081, REPORT_CD_RECORD_FILTER, "Paragraph", true},
               {0xFF82, REPORT_CD_RECORD_FILTER, "Not listed", true},
               {0xFF85, 0, "Text", true},
               {0x0000, 0, "Script Object Code", false}};
  for (const auto& c : cases) {
    m_options.m_reportOptions = c.options;
    NodeSpec record = Item(c.key, {}, "1");
    record.dataType = 1;
    record.signature = c.signature;
    record.recordFilter = c.signature != 0;
    NodeSpec other = record;
    other.content = "2";
    CDIFFNode* pair = Insert(record, other);
    EXPECT_EQ(!Section(pair, 4).empty(), c.written) << c.key << " " << c.options;
  }
}

TEST_F(ReportSections, LinesOfOneKindShareAParagraph) {
  const std::vector<std::string> lines = {Property("", "A", "1"), Property("", "B", "1"), Property("", "C", "1"),
                                          Property("    ", "D", "1")};
  CDIFFNode* pair = Insert(Item("Item", lines, "1"), Item("Item", lines, "2"));
  const auto body = Section(pair, 3);
  ASSERT_EQ(body.size(), 3u);
  // A, B and C are kind 5 and become one paragraph with line breaks between them; D, indented by
  // four spaces, is kind 6 and starts a new paragraph in style 8.
  EXPECT_EQ(Texts({body[1]}), (std::vector<std::string>{"A:\t1", "\n", "B:\t1", "\n", "C:\t1"}));
  EXPECT_EQ(body[2].style, 8);
  EXPECT_EQ(Texts({body[2]}), (std::vector<std::string>{"    D:\t1"}));
}

TEST_F(ReportSections, UniversalIdsNameTheComparedNotes) {
  NOTEHANDLE notes[2] = {};
  for (NOTEHANDLE& note : notes) ASSERT_EQ(NoteCreate(m_db, &note), NOERROR);
  NodeSpec left = Item("Form", {}, "1"), right = Item("Form", {}, "2");
  left.noteId = right.noteId = 0x20;
  CDIFFNode* pair = Insert(left, right);
  // Both sides carry the same note id 0x20, so only the handles can tell the two universal ids
  // apart.
  pair->m_left->SetNoteHandle(notes[0]);
  pair->m_right->SetNoteHandle(notes[1]);
  Section(pair, 2);
  for (int side = 0; side < 2; ++side) {
    ORIGINATORID originator;
    NoteHeaderGet(notes[side], NOTE_FIELD_OID, &originator);
    UNID unid;
    std::memcpy(&unid, &originator, sizeof unid);
    CKRVString expected;
    FormatUnid(expected, unid);
    EXPECT_EQ(Text(m_writer->m_note, side ? REPORT_ITEM_UNID_RIGHT : REPORT_ITEM_UNID_LEFT), expected.GetText());
    // Guards against both values compared above being unset: an all-zero id would match itself.
    EXPECT_NE(std::string(expected.GetText()), std::string(32, '0'));
    NoteClose(notes[side]);
  }
}

}  // namespace
