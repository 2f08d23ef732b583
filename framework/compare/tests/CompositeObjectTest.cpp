// Composite objects: the grouping of record runs as one table of record sequences, the
// copies the tree receives, and the comparison of two runs by position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "compare/composite/CompositeObject.h"
#include "compare/composite/RecordChildren.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/compound_text.h"
#include "rivov/note.h"
#include "rivov/types.h"

namespace {

// Records by what they are, for the sequences below.
std::vector<uint8_t> Begin(uint16_t announced) { return ByteRecord(0xDD, RecordBody().Word(0).Word(announced)); }
std::vector<uint8_t> End() { return ByteRecord(0xDE, RecordBody().Word(0).Word(0)); }
// The kind decides how a run is named: 7 after a matching Begin Record gives a section, and 3 with
// a button record inside gives a run named after the button.
std::vector<uint8_t> Hotspot(uint16_t kind) { return WordRecord(0xFFA9, RecordBody().Word(kind).Dword(0).Word(0)); }
std::vector<uint8_t> HotspotEnd() { return ByteRecord(0xAA, RecordBody()); }
std::vector<uint8_t> Text(const std::string& text) { return WordRecord(0xFF85, RecordBody().Dword(0).Text(text)); }
// The extra byte exists so that two paragraph records can differ while their kind stays the same.
std::vector<uint8_t> Paragraph(uint8_t extra = 0) { return ByteRecord(0x81, RecordBody().Byte(extra)); }
std::vector<uint8_t> TableBegin() { return ByteRecord(0xA3, RecordBody().Zeros(20)); }
// Row comes first and is fixed at 0, so Cell(1) is described as "Table Cell (0,1)".
std::vector<uint8_t> Cell(uint8_t column) { return ByteRecord(0xA4, RecordBody().Byte(0).Byte(column).Zeros(10)); }
std::vector<uint8_t> TableEnd() { return ByteRecord(0xA5, RecordBody().Zeros(4)); }
std::vector<uint8_t> PreTable() { return WordRecord(0xFFFB, RecordBody().Zeros(8)); }
// The name's length sits at offset 26 of the body and the name itself at 32, after four more
// bytes. The two have to agree, since the node's key is read from them.
std::vector<uint8_t> Field(const std::string& name) {
  return WordRecord(0xFF8A, RecordBody().Zeros(26).Word(static_cast<uint16_t>(name.size())).Zeros(4).Text(name));
}
std::vector<uint8_t> Ext2Field() { return WordRecord(0xFFFE, RecordBody().Zeros(16)); }
// The title's length is at offset 8 of the body and the title starts at 16, so the padding of six
// bytes must stay as it is.
std::vector<uint8_t> Action(const std::string& title) {
  return LongRecord(
      0xFFBE, RecordBody().Word(1).Word(0).Dword(0).Word(static_cast<uint16_t>(title.size())).Zeros(6).Text(title));
}
// Unlike the field and the action, this body stores no length for its text; the caption is simply
// what follows the first 12 bytes.
std::vector<uint8_t> Button(const std::string& caption) {
  return WordRecord(0xFFAB, RecordBody().Zeros(12).Text(caption));
}
std::vector<uint8_t> Graphic() { return ByteRecord(0x99, RecordBody().Zeros(10)); }
std::vector<uint8_t> ImageSegment() { return LongRecord(0x7C, RecordBody().Zeros(6)); }

// Turns raw bytes into the record list the grouping takes. The second byte tells the header form:
// A9 FF becomes 0xFFA9, while a byte record starting with DD keeps only 0x00DD because its second
// byte is not FF. A byte record with FF in that place would be taken for a word header, so the
// test records stay short.
CompositeRecordList Records(const std::vector<std::vector<uint8_t>>& records) {
  CompositeRecordList list;
  for (const auto& bytes : records) {
    // The signature as the record model holds it: 0x00nn, or 0xFFnn for word headers.
    const uint16_t signature = bytes[1] == 0xFF ? static_cast<uint16_t>(0xFF00 | bytes[0]) : bytes[0];
    list.push_back(MakeRecord(signature, bytes));
  }
  return list;
}

// A node as its key, and a composite's children in braces, as the tree would show them.
std::string Describe(CDIFFNodeData& node) {
  // Recurses through BuildChildren, so nested runs show as nested braces. A run with an empty key
  // leaves only the braces, which is how a generic run appears in the tables, as in "{Begin
  // Record,Text,End Record}".
  std::string text = node.GetKey().GetText();
  if (node.GetKind() != NODE_KIND_RECORD_GROUP) return text;
  NodeDataList children;
  node.BuildChildren(children, 0);
  text += "{";
  for (size_t k = 0; k < children.size(); ++k) text += (k ? "," : "") + Describe(*children[k]);
  return text + "}";
}

// Groups without a note or an owning item, which is enough for hand-made records. The list comes
// in by reference, so callers keep it in a named variable.
NodeDataList Group(CompositeRecordList& records, bool grouped = true) {
  NodeDataList children;
  BuildRecordChildren(TYPE_COMPOSITE, records, 0, nullptr, grouped, nullptr, children);
  return children;
}

std::vector<std::string> DescribeAll(NodeDataList& children) {
  std::vector<std::string> texts;
  for (auto& child : children) texts.push_back(Describe(*child));
  return texts;
}

using Lines = std::vector<std::string>;

class CompositeObjectTest : public rivov::testkit::PlatformTest {};

TEST_F(CompositeObjectTest, RunsOfRecords) {
  // A run lists its opening record again as its first child, so the cell's key appears both before
  // the brace and inside it.
  const std::string cell0 = "Table Cell (0,0){Table Cell (0,0),Text}";
  const std::string cell1 = "Table Cell (0,1){Table Cell (0,1),Text}";
  const std::string table = "Table Begin{Table Begin," + cell0 + "," + cell1 + ",Table End}";
  // Some pairs of cases mark the borders of the rules. A Begin Record announcing 0xFFA9 becomes
  // part of the section, but one announcing 0xA3 stays a plain record beside the table. An
  // unclosed hotspot falls back to loose records, whereas a field that ends the item still forms a
  // run, because it needs no closing record.
  const struct {
    const char* what;
    std::vector<std::vector<uint8_t>> records;
    Lines expected;
  } cases[] = {
      {"section wrapped in a Begin Record",
       {Begin(0xFFA9), Hotspot(7), Text("a"), HotspotEnd(), End()},
       {"Section{Begin Record,Hotspot Begin,Text,Hotspot End,End Record}"}},
      {"table with two cells", {TableBegin(), Cell(0), Text("a"), Cell(1), Text("b"), TableEnd()}, {table}},
      {"pre table begin",
       {PreTable(), TableBegin(), Cell(0), Text("a"), TableEnd()},
       {"Table Begin{Pre Table Begin,Table Begin," + cell0 + ",Table End}"}},
      {"table wrapped in a Begin Record",
       {Begin(0xA3), TableBegin(), Cell(0), Text("a"), Cell(1), Text("b"), TableEnd(), End()},
       {"Begin Record", table, "End Record"}},
      {"pre table begin without a table", {PreTable(), Text("a")}, {"Pre Table Begin", "Text"}},
      {"field extension and field",
       {Ext2Field(), Field("Sub"), Text("a")},
       {"Field Sub{Extra Field 2,Field Sub}", "Text"}},
      {"bare field", {Field("Sub"), Text("a")}, {"Field Sub{Field Sub}", "Text"}},
      {"two actions",
       {Action("A"), Text("a"), Action("B"), Text("b")},
       {"Action A{Action A,Text}", "Action B{Action B,Text}"}},
      {"records outside any run",
       {Paragraph(), End(), HotspotEnd(), Text("a")},
       {"Paragraph", "End Record", "Hotspot End", "Text"}},
      {"unclosed hotspot", {Hotspot(1), Text("a")}, {"Hotspot Begin", "Text"}},
      {"begin record ending the item", {Text("a"), Begin(0xFFA9)}, {"Text", "Begin Record"}},
      {"button hotspot",
       {Hotspot(3), Button("OK"), Text("a"), HotspotEnd()},
       {"Button 'OK'{Hotspot Begin,Button 'OK',Text,Hotspot End}"}},
      {"image",
       {Graphic(), ImageSegment(), ImageSegment(), Text("a")},
       {"Graphic{Graphic,Image Segment,Image Segment}", "Text"}},
      {"generic run", {Begin(0x1234), Text("a"), End()}, {"{Begin Record,Text,End Record}"}},
      {"generic run nested in a section",
       {Begin(0xFFA9), Hotspot(7), Begin(0x1234), Text("a"), End(), HotspotEnd(), End()},
       {"Section{Begin Record,Hotspot Begin,{Begin Record,Text,End Record},Hotspot End,End Record}"}},
      {"run the item ends inside with no begin open", {Field("Sub")}, {"Field Sub{Field Sub}"}},
  };
  for (const auto& c : cases) {
    CompositeRecordList records = Records(c.records);
    NodeDataList children = Group(records);
    EXPECT_EQ(DescribeAll(children), c.expected) << c.what;
  }
}

TEST_F(CompositeObjectTest, TypePathsOfRunsAndTheirCopies) {
  // The first seven records form a section with a generic run inside; the last two form a generic
  // run of their own at the top level. That gives two children and all three forms of the type
  // path.
  CompositeRecordList records =
      Records({Begin(0xFFA9), Hotspot(7), Begin(0x1234), Text("a"), End(), HotspotEnd(), End(), Begin(0x1234), End()});
  NodeDataList children = Group(records);
  ASSERT_EQ(children.size(), 2u);
  // One string takes the answers in turn, so the checks also show that GetTypePath replaces the
  // earlier content instead of adding to it.
  CKRVString path;
  children[0]->GetTypePath(path);
  EXPECT_STREQ(path.GetText(), "CDGroup/Section");
  children[1]->GetTypePath(path);
  EXPECT_STREQ(path.GetText(), "CDGROUP");
  NodeDataList inside;
  children[0]->BuildChildren(inside, 0);
  // The five are Begin Record, Hotspot Begin, the nested run, Hotspot End and End Record, which
  // puts the nested run at index 2. Having no name, it leaves its path ending in the slash.
  ASSERT_EQ(inside.size(), 5u);
  inside[2]->GetTypePath(path);
  EXPECT_STREQ(path.GetText(), "CDGroup/");
  EXPECT_TRUE(inside[2]->IsInsideComposite());
  EXPECT_FALSE(children[0]->IsInsideComposite());
  // Copies share the children: they outlive the run they were copied from.
  children.clear();
  EXPECT_EQ(Describe(*inside[2]), "{Begin Record,Text,End Record}");
}

TEST_F(CompositeObjectTest, ExpertModeLeavesRecordsUngrouped) {
  CompositeRecordList records = Records({TableBegin(), Cell(0), Text("a"), TableEnd()});
  // These records would form a table run with grouping on; with it off they come back flat and in
  // their stored order.
  NodeDataList children = Group(records, false);
  EXPECT_EQ(DescribeAll(children), (Lines{"Table Begin", "Table Cell (0,0)", "Text", "Table End"}));
}

TEST_F(CompositeObjectTest, ComparisonByPosition) {
  // Compares only the first child of each side, so the inputs must form a single run. Both states
  // start at -1, a value no expectation uses, so an output left unwritten would show up as a
  // failure.
  auto compare = [](const std::vector<std::vector<uint8_t>>& left, const std::vector<std::vector<uint8_t>>& right) {
    CompositeRecordList leftRecords = Records(left), rightRecords = Records(right);
    NodeDataList a = Group(leftRecords), b = Group(rightRecords);
    int32_t exact = -1, significant = -1;
    a[0]->Compare(b[0].get(), &exact, &significant, 0);
    return std::pair<int32_t, int32_t>{exact, significant};
  };
  // An action's run lasts to the next action or the end of the item, so the three records always
  // form one group. The closing text "z" is equal on both sides and leaves the middle record as
  // the only possible difference.
  const auto run = [](std::vector<uint8_t> middle) { return std::vector{Action("A"), std::move(middle), Text("z")}; };
  EXPECT_EQ(compare(run(Text("a")), run(Text("a"))), (std::pair{3, 3}));
  EXPECT_EQ(compare(run(Text("a")), run(Text("b"))), (std::pair{4, 4}));
  // Paragraph records are filtered out by default: a difference there counts only exactly.
  EXPECT_EQ(compare(run(Paragraph(1)), run(Paragraph(2))), (std::pair{4, 3}));
  // The left run has a third record, "z", with no partner at its position on the right. The
  // matching records before it do not help: a difference in length counts in both states.
  EXPECT_EQ(compare(run(Text("a")), {Action("A"), Text("a")}), (std::pair{4, 4}));
}

TEST_F(CompositeObjectTest, RichTextOfARealNote) {
  DBHANDLE db = rivov::testkit::CreateDatabase("body.nsf");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "Body", "Normal", "Arial", 0x21);
  for (const char* text : {"first", "second"})
    ASSERT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, text, 5, nullptr), NOERROR);
  ASSERT_EQ(CompoundTextClose(body.builder), NOERROR);
  KRVSTATUS status = 0;
  // The item is held by a shared pointer because the children are handed a share of it, as the
  // last part of this test needs. The constructor reports through the status argument, which is
  // therefore checked before the records are used.
  auto item = std::make_shared<CKRVItemComposite>(note, "Body", &status);
  ASSERT_EQ(status, 0u);
  const Lines expected{"Paragraph Definition", "Style Name", "Paragraph", "Paragraph Reference", "Text", "Paragraph",
                       "Paragraph Reference",  "Text"};
  // These records contain no start of a run, so one expected list serves both modes: grouping must
  // leave loose records untouched and in order.
  for (bool grouped : {false, true}) {
    NodeDataList children;
    BuildRecordChildren(TYPE_COMPOSITE, item->GetRecords(), note, item, grouped, nullptr, children);
    EXPECT_EQ(DescribeAll(children), expected) << grouped;
  }
  // The children keep the parsed item alive once the item lets it go.
  NodeDataList children;
  BuildRecordChildren(TYPE_COMPOSITE, item->GetRecords(), note, item, true, nullptr, children);
  // Drops the test's own reference. The comparison that follows reads record data, so it works
  // only if the children hold the item themselves.
  item.reset();
  int32_t exact = 0, significant = 0;
  // Indexes 4 and 7 are the two Text records in the expected list above, one from each paragraph.
  children[4]->Compare(children[7].get(), &exact, &significant, 0);
  EXPECT_EQ(exact, COMPARE_STATE_DIFFERENT);
  NoteClose(note);
  DbClose(db);
}

}  // namespace
