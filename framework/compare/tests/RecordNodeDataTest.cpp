// Record node data: the factory's class and key by (data type, signature) with its special
// rules, the base's lines and byte comparison, and every class fed damaged records.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "RecordBytes.h"
#include "compare/records/ActionBarRecordNodes.h"
#include "compare/records/CDRecordNodeFactory.h"
#include "compare/records/EmbeddedOutlineRecordNodes.h"
#include "compare/records/EventBlobRecordNodes.h"
#include "compare/records/FieldFormRecordNodes.h"
#include "compare/records/HotspotButtonRecordNodes.h"
#include "compare/records/ParagraphTextRecordNodes.h"
#include "compare/records/QueryRecordNodes.h"
#include "compare/records/SimpleActionRecordNodes.h"
#include "compare/records/TableLayoutRecordNodes.h"
#include "compare/records/TextHtmlRecordNodes.h"
#include "compare/records/ViewMapRecordNodes.h"
#include "core/settings/SuiteSettings.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "rivov/types.h"

namespace {

// A field record (fixed part of 36 bytes) named `name`, its padding byte `pad` when the
// name's length is odd.
std::vector<uint8_t> FieldRecord(const std::string& name, uint8_t pad = 0) {
  RecordBody body;
  // With the 4-byte header in front, the 18 zeros and four words put the name's length at offset
  // 30, and two more words bring the name to offset 36.
  body.Zeros(18).Word(0).Word(0).Word(0).Word(0).Word(static_cast<uint16_t>(name.size())).Word(0).Word(0).Text(name);
  // "Sub" has 3 characters, so one padding byte makes the record 40 bytes long. Taking `pad` from
  // the caller lets a test build two fields that differ in that byte alone.
  if (name.size() % 2) body.Byte(pad);
  return WordRecord(0xFF8A, body);
}
std::vector<uint8_t> ButtonRecord(const std::string& caption) {
  // No length is written for the caption: it is whatever follows the 12 zero bytes. An empty
  // caption therefore leaves the fixed part alone, and the key is then "Button" without quotes.
  return WordRecord(0xFFAB, RecordBody().Zeros(12).Text(caption));
}
// An action of `type` titled `title` (structure 340: a long header, 22 bytes in all).
std::vector<uint8_t> ActionRecord(uint16_t type, const std::string& title) {
  RecordBody body;
  // The long header takes 6 bytes and these fields 16, which makes the 22. The title's length
  // lands at offset 14 and counts the title without its padding.
  body.Word(type).Word(0).Dword(0).Word(static_cast<uint16_t>(title.size())).Word(0).Dword(0).Text(title);
  // The padding is deliberately not zero, so the comparison test can change it to 0 and get a
  // record that differs nowhere else.
  if (title.size() % 2) body.Byte(0x5A);
  return LongRecord(0xFFBE, body);
}
// An outline entry: 72 bytes as stored, the title's length at offset 16, then the title.
std::vector<uint8_t> OutlineEntry(const RecordBody& title) {
  // The header is built before the title is added, so it covers the 72 bytes only. For a title of
  // a type word and "Home", byte 16 becomes 6 and the whole entry is 78 bytes. One byte holds the
  // length, so a title must stay below 256 bytes.
  std::vector<uint8_t> bytes = ByteRecord(0x51, RecordBody().Zeros(70));
  bytes[16] = static_cast<uint8_t>(title.Bytes().size());
  bytes.insert(bytes.end(), title.Bytes().begin(), title.Bytes().end());
  return bytes;
}

// Keeps a record alive beside the node data made from it. Members are destroyed in reverse order,
// so the node goes before its record; keep the record declared first.
struct Made {
  std::unique_ptr<CKRVCDRecord> record;
  std::unique_ptr<CDIFFCDRecordNodeData> node;
};
Made MakeNode(uint16_t dataType, uint16_t signature, const std::vector<uint8_t>& bytes) {
  // The signature is passed apart from the bytes, so one buffer can be presented under many
  // signatures, whatever its own header says. The node stays null when the factory makes none, and
  // callers that dereference it rely on a combination known to give one.
  Made made{MakeRecord(signature, bytes), nullptr};
  made.node = CreateCDRecordNodeData(dataType, *made.record, 0);
  return made;
}

// Copies the lines into strings before handing them back to the node, so the result does not
// depend on memory the node owns. The same pointer list that was filled has to go to the release.
std::vector<std::string> LinesOf(CDIFFNodeData& node) {
  std::vector<const char*> lines;
  node.GetPropertyLines(lines);
  std::vector<std::string> texts(lines.begin(), lines.end());
  node.ReleasePropertyLines(lines);
  return texts;
}

// The lines a formatter appended to a node, taken out of its list.
std::vector<std::string> TakeLines(CDIFFNodeData& node) {
  std::vector<std::string> texts;
  for (int32_t k = 0; k < node.Lines().GetCount(); ++k) texts.push_back(node.Lines().GetLine(k).GetText());
  // Emptying the list lets one node serve several formatter calls in a row, with each check seeing
  // just the lines of the call before it.
  node.Lines().Clear();
  return texts;
}

class RecordNodeDataTest : public rivov::testkit::PlatformTest {
 protected:
  // Replaces the settings file in the test's data directory. A null `value` writes the section
  // without the key, which stands for an unset option. The stream is a temporary, so the file is
  // closed and complete when the statement ends.
  void SetExpertMode(const char* value) const {
    std::ofstream(data_dir_.File(SUITE_INI_FILE_NAME)) << "[Varix]\n"
                                                       << (value ? std::string("DIFFExpertMode=") + value + "\n" : "");
  }
};

TEST_F(RecordNodeDataTest, ClassAndKeyByDataTypeAndSignature) {
  // Used where the content does not matter: 60 zero bytes under a header of 0xFF00. The expected
  // keys follow the signature given to MakeNode, as with 0xFF59, shown as 65369.
  const std::vector<uint8_t> plain = WordRecord(0xFF00, RecordBody().Zeros(60));
  const RecordBody okTitle = RecordBody().Word(TYPE_TEXT).Text("Home");
  // The pair of data type and signature selects the class, not the signature alone: 0x0081 is a
  // paragraph in a composite, a query header in a query, an action header in an action, and an
  // undescribed record in an outline or text. Rows with bytes of their own test keys that depend
  // on the content.
  const struct {
    uint16_t dataType;
    uint16_t signature;
    std::vector<uint8_t> bytes;
    std::type_index type;
    std::string key;
  } cases[] = {
      {TYPE_COMPOSITE, 0xFF59, plain, typeid(CDIFFCDRecordNodeData), "Unknown CD Record: Type=65369"},
      {TYPE_ACTION, 0xFF84, plain, typeid(CDIFFCDActionFormulaNodeData), "Formula"},
      {TYPE_COMPOSITE, 0x0081, plain, typeid(CDIFFCDParagraphNodeData), "Paragraph"},
      {TYPE_QUERY, 0x0081, plain, typeid(CDIFFCDQueryHeaderNodeData), "Query Header"},
      {TYPE_ACTION, 0x0081, plain, typeid(CDIFFCDActionHeaderNodeData), "Action Header"},
      {TYPE_OUTLINE, 0x0081, plain, typeid(CDIFFCDRecordNodeData), "Unknown CD Record: Type=129"},
      {TYPE_VIEWMAP_LAYOUT, 0xFF85, plain, typeid(CDIFFCDTextNodeData), "Text"},
      {TYPE_VIEWMAP_LAYOUT, 0x00B9, plain, typeid(CDIFFCDVMButtonNodeData), "Viewmap Button"},
      {TYPE_VIEWMAP_DATASET, 0xFF57, plain, typeid(CDIFFCDVMDatasetNodeData), "Viewmap Dataset"},
      {TYPE_VIEWMAP_DATASET, 0xFF85, plain, typeid(CDIFFCDRecordNodeData), "Unknown CD Record: Type=65413"},
      {TYPE_TEXT, 0x0081, plain, typeid(CDIFFCDRecordNodeData), "Unknown CD Record: Type=129"},
      {TYPE_COMPOSITE, 0xFF64, plain, typeid(CDIFFCDEmbeddedExtraInfoData), "CD record 0xFF64"},
      {TYPE_COMPOSITE, 0xFFB1, plain, typeid(CDIFFCDLSObjectNodeData), "Script Object Code"},
      // Keys the record refines.
      {TYPE_COMPOSITE, 0xFFAB, ButtonRecord(""), typeid(CDIFFCDButtonNodeData), "Button"},
      {TYPE_COMPOSITE, 0xFFAB, ButtonRecord("OK"), typeid(CDIFFCDButtonNodeData), "Button 'OK'"},
      {TYPE_COMPOSITE, 0xFF8A, FieldRecord(""), typeid(CDIFFCDFieldNodeData), "Field "},
      {TYPE_COMPOSITE, 0xFF8A, FieldRecord("Sub"), typeid(CDIFFCDFieldNodeData), "Field Sub"},
      {TYPE_COMPOSITE, 0xFFBE, ActionRecord(1, "Save"), typeid(CDIFFCDActionNodeData), "Action Save"},
      {TYPE_COMPOSITE, 0x00A4, ByteRecord(0xA4, RecordBody().Byte(2).Byte(3).Zeros(20)),
       typeid(CDIFFCDTableCellNodeData), "Table Cell (2,3)"},
      {TYPE_COMPOSITE, 0x00D0, ByteRecord(0xD0, RecordBody().Byte(0).Byte(255).Zeros(20)),
       typeid(CDIFFCDNestedTableCellNodeData), "Nested Table Cell (0,255)"},
      {TYPE_COMPOSITE, 0x0059, ByteRecord(0x59, RecordBody().Byte(0).Byte(0).Dword(3).Zeros(24)),
       typeid(CDIFFCDIgnoreData), "Ignore Begin"},
      {TYPE_COMPOSITE, 0x0059, ByteRecord(0x59, RecordBody().Byte(0).Byte(0).Dword(2).Zeros(24)),
       typeid(CDIFFCDIgnoreData), "Ignore End"},
      {TYPE_COMPOSITE, 0x0059, ByteRecord(0x59, RecordBody().Byte(0).Byte(0).Dword(4).Zeros(24)),
       typeid(CDIFFCDIgnoreData), "Ignore *Unknown*"},
      {TYPE_COMPOSITE, 0xFFF9, WordRecord(0xFFF9, RecordBody().Dword(0).Word(1).Zeros(10)),
       typeid(CDIFFCDEventNodeData), "Event - On click"},
      {TYPE_QUERY, 0xFF84, WordRecord(0xFF84, RecordBody().Dword(1).Zeros(60)), typeid(CDIFFCDQueryByFieldNodeData),
       "Search by Date (on modified or created date)"},
      {TYPE_QUERY, 0xFF83, WordRecord(0xFF83, RecordBody().Dword(2).Zeros(60)), typeid(CDIFFCDQueryByFieldNodeData),
       "Search by Author"},
      {TYPE_QUERY, 0xFF85, WordRecord(0xFF85, RecordBody().Dword(0).Zeros(60)), typeid(CDIFFCDQueryByFieldNodeData),
       "Search by Field"},
      {TYPE_OUTLINE, 0x0051, OutlineEntry(RecordBody().Word(TYPE_FORMULA)), typeid(CDIFFCDOutlineEntry),
       "Outline Entry - "},
      {TYPE_OUTLINE, 0x0051, OutlineEntry(okTitle), typeid(CDIFFCDOutlineEntry), "Outline Entry -   Home"},
  };
  for (const auto& c : cases) {
    const Made made = MakeNode(c.dataType, c.signature, c.bytes);
    const std::string what = std::to_string(c.dataType) + "/" + std::to_string(c.signature) + " " + c.key;
    // A missing node has to end the test here, because the checks below dereference it.
    ASSERT_TRUE(made.node) << what;
    // The node is held through its base class, and typeid of the dereferenced pointer gives the
    // class really created. A base object in place of a derived one would fail even if its key
    // were right.
    EXPECT_EQ(std::type_index(typeid(*made.node)), c.type) << what;
    EXPECT_EQ(std::string(made.node->GetKey().GetText()), c.key) << what;
    EXPECT_EQ(made.node->m_dataType, c.dataType) << what;
    EXPECT_EQ(made.node->m_signature, c.signature) << what;
    EXPECT_TRUE(made.node->m_recordFilter) << what;
    EXPECT_EQ(made.node->GetKind(), NODE_KIND_RECORD) << what;
  }
}

// The factory may return null, and the data type decides it: 0xFF84 gives node data in an action
// or a query, but none in a composite or a viewmap layout. Code that walks records has to expect
// this.
TEST_F(RecordNodeDataTest, RecordsThatMakeNoNodeData) {
  const std::vector<uint8_t> bytes = WordRecord(0xFF84, RecordBody().Zeros(40));
  EXPECT_FALSE(MakeNode(TYPE_COMPOSITE, 0xFF84, bytes).node);
  EXPECT_FALSE(MakeNode(TYPE_VIEWMAP_LAYOUT, 0xFF84, bytes).node);
}

// Only the value "1" takes the children away from script actions and script records; an unset
// option, "0" and "2" all leave them. The hotspots and the paragraph give the same answer in all
// four modes.
TEST_F(RecordNodeDataTest, ScriptsHaveChildrenUnlessExpertModeIsOne) {
  // The action's type separates the two cases: 2 is the script action, whose children depend on
  // the mode, and 1 is the formula action, which has none in any mode.
  const std::vector<uint8_t> scriptAction = ActionRecord(2, "Run");
  const std::vector<uint8_t> formulaAction = ActionRecord(1, "Run");
  const std::vector<uint8_t> script = WordRecord(0xFF85, RecordBody().Zeros(20));
  // The two hotspots differ in one flag word only: 0x100 gives children and 0x200 does not.
  const std::vector<uint8_t> scriptHotspot = WordRecord(0xFFA9, RecordBody().Word(1).Dword(0x100).Word(0));
  const std::vector<uint8_t> plainHotspot = WordRecord(0xFFA9, RecordBody().Word(1).Dword(0x200).Word(0));
  // The cast is needed because a braced list in a range loop must have one element type, and a
  // bare nullptr would not match the string literals.
  for (const char* mode : {static_cast<const char*>(nullptr), "0", "1", "2"}) {
    // The file is rewritten before this pass creates its nodes, so they cannot see the setting of
    // the pass before.
    SetExpertMode(mode);
    const bool children = !mode || std::string(mode) != "1";
    const std::string what = mode ? mode : "unset";
    EXPECT_EQ(MakeNode(TYPE_COMPOSITE, 0xFFBE, scriptAction).node->HasChildren(), children) << what;
    EXPECT_FALSE(MakeNode(TYPE_COMPOSITE, 0xFFBE, formulaAction).node->HasChildren()) << what;
    EXPECT_EQ(MakeNode(TYPE_ACTION, 0xFF85, script).node->HasChildren(), children) << what;
    EXPECT_TRUE(MakeNode(TYPE_COMPOSITE, 0xFFA9, scriptHotspot).node->HasChildren()) << what;
    EXPECT_FALSE(MakeNode(TYPE_COMPOSITE, 0xFFA9, plainHotspot).node->HasChildren()) << what;
    // The script's bytes presented as a paragraph have no children, so it is the signature and not
    // the content that counts.
    EXPECT_FALSE(MakeNode(TYPE_COMPOSITE, 0x0081, script).node->HasChildren()) << what;
  }
}

TEST_F(RecordNodeDataTest, UndescribedRecordLinesPathAndCaption) {
  // The first byte is the signature and the second the length, 0x0A or 10, which is the size of
  // the whole array. The expected dump starts with these two bytes, so it shows the record with
  // its header.
  const std::vector<uint8_t> bytes = {0x3C, 0x0A, 2, 3, 4, 5, 6, 7, 8, 9};
  const Made made = MakeNode(TYPE_COMPOSITE, 0x003C, bytes);
  EXPECT_EQ(LinesOf(*made.node),
            (std::vector<std::string>{"##DIFFProperty<<The format of this CD record is unknown/undocumented>>",
                                      "##DIFFProperty<<Data>>", "  0000  3C 0A 02 03 04 05 06 07:08 09 "}));
  // The lines are handed out anew after a release.
  EXPECT_EQ(LinesOf(*made.node).size(), 3u);
  // The same bytes now go in under the paragraph's signature, which is enough to change the key
  // and the type path although their own first byte is still 0x3C.
  const Made paragraph = MakeNode(TYPE_COMPOSITE, 0x0081, bytes);
  CKRVString path, caption;
  paragraph.node->GetTypePath(path);
  paragraph.node->GetCaption(caption);
  EXPECT_STREQ(path.GetText(), "CDRecord/Paragraph");
  EXPECT_STREQ(caption.GetText(), "CD Record: Paragraph");
  EXPECT_FALSE(paragraph.node->HasChildren());
  // A key holding a line feed shows up to it; the caption keeps all of it. A button's type
  // path names its kind alone.
  const Made button = MakeNode(TYPE_COMPOSITE, 0xFFAB, ButtonRecord("a\nb"));
  std::u16string display;
  button.node->GetDisplayText(display);
  button.node->GetTypePath(path);
  button.node->GetCaption(caption);
  EXPECT_EQ(display, u"Button 'a");
  EXPECT_STREQ(caption.GetText(), "CD Record: Button 'a\nb'");
  EXPECT_STREQ(path.GetText(), "CDRecord/Button");
  // Script object code shows the dump.
  EXPECT_EQ(LinesOf(*MakeNode(TYPE_COMPOSITE, 0xFFB1, bytes).node).size(), 3u);
}

TEST_F(RecordNodeDataTest, ByteComparison) {
  // Builds both nodes afresh and returns the exact state first and the significant state second.
  // The records live in `a` and `b` until the comparison is done.
  auto compare = [](const std::vector<uint8_t>& left, uint16_t leftSignature, const std::vector<uint8_t>& right,
                    uint16_t rightSignature) {
    const Made a = MakeNode(TYPE_COMPOSITE, leftSignature, left);
    const Made b = MakeNode(TYPE_COMPOSITE, rightSignature, right);
    int32_t exact = -1, significant = -1;
    a.node->Compare(b.node.get(), &exact, &significant, 0);
    return std::pair{exact, significant};
  };
  const std::vector<uint8_t> text = WordRecord(0xFF85, RecordBody().Text("abcd"));
  std::vector<uint8_t> otherText = text;
  otherText.back() = 'e';
  std::vector<uint8_t> longer = text;
  // The stored length is left as it was and the first bytes all match, so only the size of the
  // buffer tells these two records apart.
  longer.push_back(0);
  const std::pair<int32_t, int32_t> same{COMPARE_STATE_SAME, COMPARE_STATE_SAME};
  const std::pair<int32_t, int32_t> different{COMPARE_STATE_DIFFERENT, COMPARE_STATE_DIFFERENT};
  EXPECT_EQ(compare(text, 0xFF85, text, 0xFF85), same);
  EXPECT_EQ(compare(text, 0xFF85, otherText, 0xFF85), different);
  EXPECT_EQ(compare(text, 0xFF85, longer, 0xFF85), different);
  // Equal text is not enough: a record under another signature counts as different in both states.
  EXPECT_EQ(compare(text, 0xFF85, WordRecord(0xFF86, RecordBody().Text("abcd")), 0xFF86), different);
  // Padding bytes carry nothing: fields, headers and action titles differing only there.
  EXPECT_EQ(compare(FieldRecord("Sub", 0x00), 0xFF8A, FieldRecord("Sub", 0x77), 0xFF8A), same);
  EXPECT_EQ(compare(FieldRecord("Sub"), 0xFF8A, FieldRecord("Suc"), 0xFF8A), different);
  std::vector<uint8_t> otherPad = ActionRecord(1, "Run");
  // Replaces the 0x5A that pads the three letters of "Run"; title, type and lengths are unchanged.
  otherPad.back() = 0;
  EXPECT_EQ(compare(ActionRecord(1, "Run"), 0xFFBE, otherPad, 0xFFBE), same);
  // The length word stands at offset 41 and "abc" at 43 to 45, so the 9 at offset 46 is padding
  // after an odd length. Changing it to 1 must leave both states the same.
  const std::vector<uint8_t> header = WordRecord(0xFF8E, RecordBody().Zeros(37).Word(3).Text("abc").Byte(9));
  std::vector<uint8_t> headerPad = header;
  headerPad.back() = 1;
  EXPECT_EQ(compare(header, 0xFF8E, headerPad, 0xFF8E), same);
}

TEST_F(RecordNodeDataTest, NestedRecordsShowTheirNodeLines) {
  // The header record takes 4 bytes and the delete record 6, so the list is 10 bytes long and has
  // to be read to its end. The expected lines all come from the second record: its signature 0x88
  // is shown as 136, and its length as 6.
  const std::vector<uint8_t> header = ByteRecord(0x81, RecordBody().Zeros(2));
  const std::vector<uint8_t> remove = ByteRecord(0x88, RecordBody().Dword(5));
  std::vector<uint8_t> list = header;
  list.insert(list.end(), remove.begin(), remove.end());
  CDIFFNodeData node;
  CKRVRecordReader reader(list.data(), static_cast<uint32_t>(list.size()));
  node.AddPropertyActionRecords(reader, static_cast<uint16_t>(list.size()));
  EXPECT_EQ(reader.GetRemaining(), 0u);
  EXPECT_EQ(TakeLines(node),
            (std::vector<std::string>{"##DIFFProperty<<Action type>>Delete from Database",
                                      "  ##DIFFProperty<<Signature (BYTE)>>136", "  ##DIFFProperty<<Length>>6",
                                      "  ##DIFFProperty<<Flags>>", "    0x5"}));
  // A list longer than what is left shows an error line and reads nothing past it.
  CKRVRecordReader cut(list.data(), 3);
  // The call claims 10 bytes while the reader holds 3, so the length has to be checked against the
  // reader before any record is taken.
  node.AddPropertyActionRecords(cut, static_cast<uint16_t>(list.size()));
  EXPECT_EQ(TakeLines(node).size(), 1u);

  // A resource record of odd length: its lines but the first, and the padding byte read.
  std::vector<uint8_t> resource = WordRecord(0xFFF6, RecordBody().Dword(0).Word(5).Word(0).Word(1).Zeros(12).Byte(7));
  // The record is 27 bytes: a 4-byte header and 23 bytes of body. This byte makes the buffer 28.
  resource.push_back(0);
  CKRVRecordReader embedded(resource.data(), static_cast<uint32_t>(resource.size()));
  // The length given is 27, without the padding, yet nothing may remain in the reader afterwards.
  // Left unread, the padding byte would be taken for the start of whatever follows an odd record.
  node.AddPropertyEmbeddedRecord(69785, embedded, 27);
  EXPECT_EQ(embedded.GetRemaining(), 0u);
  const std::vector<std::string> lines = TakeLines(node);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "##DIFFProperty<<Data>>");
  EXPECT_EQ(lines[1], "  ##DIFFProperty<<Length>>27");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"  ##DIFFProperty<<Data>>", "    0000  07 "}));
  // An empty reader with length 0 adds no lines at all, not even the "Data" heading.
  CKRVRecordReader none(resource.data(), 0);
  node.AddPropertyEmbeddedRecord(69785, none, 0);
  EXPECT_TRUE(TakeLines(node).empty());
}

// Every class the tables name, found by asking the factory for every short and word
// signature of every data type; each is fed every cut and many changed copies of a record.
TEST_F(RecordNodeDataTest, EveryClassSurvivesDamagedRecords) {
  // `classes` holds the dynamic types met so far, and `rows` the first data type and signature
  // that produced each of them. The damage below thus runs once per class, not once per signature.
  std::set<std::type_index> classes;
  std::vector<std::pair<uint16_t, uint16_t>> rows;
  const std::vector<uint8_t> probe = WordRecord(0xFF00, RecordBody().Zeros(80));
  // Six data types with 512 signatures each make 3072 requests, all with the same 80 zero bytes as
  // body.
  for (uint16_t dataType :
       {TYPE_COMPOSITE, TYPE_QUERY, TYPE_ACTION, TYPE_VIEWMAP_DATASET, TYPE_VIEWMAP_LAYOUT, TYPE_OUTLINE})
    for (uint32_t low = 0; low < 0x100; ++low)
      for (uint16_t signature : {static_cast<uint16_t>(low), static_cast<uint16_t>(0xFF00 | low)}) {
        const Made made = MakeNode(dataType, signature, probe);
        // The null test comes first because typeid dereferences the node. The insertion reports
        // true only for a type not seen before, so later signatures of the same class add no row.
        if (made.node && classes.emplace(typeid(*made.node)).second) rows.emplace_back(dataType, signature);
      }
  // A class added to or dropped from what this scan reaches changes the count, so the number has
  // to be updated together with the factory's tables.
  EXPECT_EQ(rows.size(), 189u);  // every class of the tables and the undescribed record's
  for (auto [dataType, signature] : rows) {
    RecordBody body;
    // Gives 40 01 02 03 04 05 06 40 08 and so on. No byte is zero, so lengths and counts read from
    // the body are not zero either, and the code that follows them gets something to do.
    for (uint8_t k = 0; k < 96; ++k) body.Byte(static_cast<uint8_t>(k % 7 == 0 ? 0x40 : k));
    // The header form has to suit the signature: 0xFF00 and above take the 4-byte header, for 100
    // bytes in all, and lower ones the 2-byte header, for 98.
    const std::vector<uint8_t> valid = signature >= 0xFF00 ? WordRecord(signature, body) : ByteRecord(signature, body);
    const Made reference = MakeNode(dataType, signature, valid);
    damage::ForEachDamage(
        valid,
        [&](const damage::Bytes& bytes) {
          const Made made = MakeNode(dataType, signature, bytes);
          // Refusing a damaged record is an accepted outcome, so a null node ends this round
          // without failing the test.
          if (!made.node) return;
          for (const std::string& line : LinesOf(*made.node)) damage::Touch(line.data(), line.size());
          int32_t exact = 0, significant = 0;
          // The damaged record is compared once as the left side and once as the right, because
          // either side may be the one that is read too far. The states are not checked; the round
          // only has to get through.
          made.node->Compare(reference.node.get(), &exact, &significant, 0);
          reference.node->Compare(made.node.get(), &exact, &significant, 0);
          damage::Touch(made.node->GetKey().GetText(), made.node->GetKey().GetLength());
        },
        40);
  }
}

}  // namespace
