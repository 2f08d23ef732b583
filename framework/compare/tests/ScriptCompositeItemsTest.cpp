// Script modules (splitting, comparison, merge and delete), record-structured items
// (children by record, comparison by position, a file element's text) and the JavaScript
// library's code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ItemFixture.h"
#include "RecordBytes.h"
#include "compare/nodes/DIFFCompositeItemNodeData.h"
#include "compare/nodes/DIFFLSTextNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/nodes/DIFFValueItemNodeData.h"
#include "compare/options/CompareOptions.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/settings/SuiteSettings.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemLSText.h"
#include "language/chunks/ScriptChunk.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/records/CDEventRecords.h"
#include "CompareStates.h"

namespace {

// The line that starts a module in a script. It ends in a line break, so the module's body can be
// appended directly.
std::string Header(const char* module) {
  return std::string("'++RivovScript Development Environment:2:5:") + module + ":0:1\n";
}
// One class, one type and one plain variable. The class and the type become children of the
// declarations; the variable does not.
const std::string kDeclarations = Header("(Declarations)") +
                                  "Class Counter\n  Public n As Integer\nEnd Class\n"
                                  "Type Point\n  x As Integer\nEnd Type\nDim g As Integer\n";
// Copies kDeclarations, which must therefore stay above it: strings in one file are built in the
// order of their definitions. Initialize comes before Alpha on purpose, so that sorting by name is
// visible in the result.
const std::string kLibrary = Header("(Options)") + "Option Public\n" + kDeclarations + Header("Initialize") +
                             "Sub Initialize\nEnd Sub\n" + Header("Alpha") + "Sub Alpha\nEnd Sub\n" + Header("Beta") +
                             "Sub Beta\nEnd Sub\n";

std::vector<std::string> Keys(const NodeDataList& children) {
  std::vector<std::string> keys;
  for (const auto& child : children) {
    std::u16string display;
    child->GetDisplayText(display);
    // Cuts each UTF-16 unit down to one char, which is right for ASCII names such as those used
    // here.
    keys.emplace_back(display.begin(), display.end());
  }
  return keys;
}

class ScriptCompositeItems : public ItemFixture {
 protected:
  void SetExpertMode(int mode) const {
    // Writes the settings file anew, dropping what it held. The stream is a temporary, so the file
    // is closed at the end of the statement and can be read by the next node that asks for the
    // mode.
    std::ofstream(data_dir_.File(SUITE_INI_FILE_NAME)) << "[Varix]\nDIFFExpertMode=" << mode << "\n";
  }
  // CreateItemNodeData picks the node class from the note and the item, so the tests get the same
  // class as a comparison would.
  std::unique_ptr<CDIFFNodeData> Make(NOTEHANDLE note, const char* name) {
    std::unique_ptr<CDIFFNodeData> node;
    CreateItemNodeData(note, name, &node);
    return node;
  }
  // The script item's text as the note holds it now.
  static std::string ScriptOf(NOTEHANDLE note) {
    KRVSTATUS status = 0;
    // Reads the note itself rather than a node, so it shows what a merge or delete really wrote.
    // The tests store the item as $ScriptLib: case does not matter in item names.
    CKRVItemLSText script(note, "$SCRIPTLIB", &status);
    std::string text;
    // The text may be held in several chunks; joined, they give the whole script.
    for (const std::string& chunk : script.GetChunks()) text += chunk;
    return text;
  }
  // A module without a note: it can be compared and split, but it has nothing to write to, so
  // deleting it answers MSG_NOTHING_MERGED.
  static std::unique_ptr<CDIFFLSTextNodeData> Module(const std::string& name, const std::string& text) {
    return std::make_unique<CDIFFLSTextNodeData>(CHUNK_UNKNOWN, name.c_str(), text.c_str(), NULLHANDLE, "");
  }
};

TEST_F(ScriptCompositeItems, ScriptLibrarySplitsIntoModulesAndDeclarations) {
  NOTEHANDLE note = NewNote(m_left, NOTE_CLASS_FILTER, "sh");
  SetText(note, "$ScriptLib", kLibrary);
  auto library = Make(note, "$ScriptLib");
  ASSERT_TRUE(library->HasChildren());
  NodeDataList modules;
  library->BuildChildren(modules, 0);
  // Sorted by name, not in script order: the text starts with (Options). The indexes below rely on
  // this, 0 being the declarations and 1 the options.
  EXPECT_EQ(Keys(modules), (std::vector<std::string>{"(Declarations)", "(Options)", "Alpha", "Beta", "Initialize"}));
  ASSERT_TRUE(modules[0]->HasChildren());
  EXPECT_TRUE(modules[0]->CanMerge());
  NodeDataList declarations;
  modules[0]->BuildChildren(declarations, 0);
  ASSERT_EQ(Keys(declarations), (std::vector<std::string>{"Counter", "Point"}));
  EXPECT_EQ(static_cast<CDIFFLSTextNodeData&>(*declarations[0]).GetChunkType(), CHUNK_CLASS);
  EXPECT_EQ(static_cast<CDIFFLSTextNodeData&>(*declarations[1]).GetChunkType(), CHUNK_TYPE);
  // With nothing but a variable there is no class or type to split off.
  EXPECT_FALSE(Module("(Declarations)", Header("(Declarations)") + "Dim g As Integer\n")->HasChildren());
  // A script inside a record has no note and cannot be merged.
  NodeDataList recordModules;
  CDIFFNodeData record;
  record.BuildRivovScriptChildren(kLibrary.data(), static_cast<uint32_t>(kLibrary.size()), recordModules);
  ASSERT_EQ(recordModules.size(), 5u);
  EXPECT_FALSE(recordModules[0]->CanMerge());
  std::vector<const char*> lines;
  recordModules[1]->GetPropertyLines(lines);
  // The module's text is split at its line breaks and indented by two blanks. The header loses its
  // own line break, hence the substr, and the break after "Option Public" leaves an empty last
  // line, which shows as two blanks.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            (std::vector<std::string>{"##DIFFProperty<<Value>>",
                                      "  " + Header("(Options)").substr(0, Header("(Options)").size() - 1),
                                      "  Option Public", "  "}));
  // The lines go back to the node that handed them out; the comparison above worked on copies.
  recordModules[1]->ReleasePropertyLines(lines);

  // From here on the same library and the same declarations stay in one piece.
  SetExpertMode(1);
  EXPECT_FALSE(Make(note, "$ScriptLib")->HasChildren());
  EXPECT_FALSE(Module("(Declarations)", kDeclarations)->HasChildren());
}

TEST_F(ScriptCompositeItems, IndentationCountsOnlyExactlyWhenWhiteSpaceIsIgnored) {
  const std::string body = Header("Alpha") + "Sub Alpha\n  Print 1\nEnd Sub\n";
  const std::string indented = Header("Alpha") + "Sub Alpha\n      Print 1\nEnd Sub\n";
  const std::string changed = Header("Alpha") + "Sub Alpha\n  Print 2\nEnd Sub\n";
  // Settings: white space counts, leading and trailing white space is ignored, all is.
  for (auto [mode, expected] : {std::pair<uint32_t, States>{WHITESPACE_SETTING_NONE, {4, 4}},
                                {WHITESPACE_SETTING_LEADING, {4, 3}},
                                {WHITESPACE_SETTING_ALL, {4, 3}}}) {
    // In the expected states 3 means the same and 4 different, the exact state first. The indented
    // body has six blanks where the other has two: {4, 3} is different to the letter, but the same
    // once the setting is applied.
    GetCompareOptions().m_whitespace = mode;
    EXPECT_EQ(CompareNodes(*Module("Alpha", body), *Module("Alpha", indented)), expected) << mode;
    EXPECT_EQ(CompareNodes(*Module("Alpha", body), *Module("Alpha", body)), (States{3, 3})) << mode;
    // A changed digit is no white space, so it counts under each of the settings.
    EXPECT_EQ(CompareNodes(*Module("Alpha", body), *Module("Alpha", changed)), (States{4, 4})) << mode;
  }
  // The options are shared and outlive this test, so the setting is put back.
  GetCompareOptions().m_whitespace = WHITESPACE_SETTING_NONE;
}

TEST_F(ScriptCompositeItems, ModulesAndClassesMergeIntoTheOtherScript) {
  NOTEHANDLE left = NewNote(m_left, NOTE_CLASS_FILTER, "sh");
  NOTEHANDLE right = NewNote(m_right, NOTE_CLASS_FILTER, "sh");
  // Without a line break at the end, so that it can be searched for in the merged script whatever
  // follows the class.
  const std::string newCounter = "Class Counter\n  Public total As Long\nEnd Class";
  SetText(
      left, "$ScriptLib",
      Header("(Declarations)") + newCounter + "\nClass Extra\nEnd Class\n" + Header("Gamma") + "Sub Gamma\nEnd Sub\n");
  SetText(right, "$ScriptLib", kDeclarations + Header("Initialize") + "Sub Initialize\nEnd Sub\n");
  auto l = Make(left, "$ScriptLib");
  auto r = Make(right, "$ScriptLib");
  NodeDataList leftModules, rightModules, leftDeclarations, rightDeclarations;
  l->BuildChildren(leftModules, 0);
  r->BuildChildren(rightModules, 0);
  ASSERT_EQ(Keys(leftModules), (std::vector<std::string>{"(Declarations)", "Gamma"}));
  leftModules[0]->BuildChildren(leftDeclarations, 0);
  rightModules[0]->BuildChildren(rightDeclarations, 0);
  ASSERT_EQ(Keys(leftDeclarations), (std::vector<std::string>{"Counter", "Extra"}));

  // A module missing on the right goes in as its last piece; the note is compiled and saved.
  ASSERT_EQ(leftModules[1]->MergeToOther(r.get(), 0), NOERROR);
  // The target was the whole library node, since the right side has no module Gamma to pair with.
  EXPECT_TRUE(ScriptOf(right).ends_with(Header("Gamma") + "Sub Gamma\nEnd Sub\n"));
  // This item holds the compiled script and so shows that the merge compiled it; 12 is the length
  // of its name.
  EXPECT_EQ(ItemInfo(right, "$ScriptLib_O", 12, nullptr, nullptr, nullptr, nullptr), NOERROR);
  NOTEID saved = 0;
  NoteHeaderGet(right, NOTE_FIELD_ID, &saved);
  EXPECT_NE(saved, 0u);

  // A class replaces its namesake in the declarations; a new one is appended there.
  ASSERT_EQ(leftDeclarations[0]->MergeToOther(rightDeclarations[0].get(), 0), NOERROR);
  // Extra has no namesake on the right, so its target is the declarations module. The right nodes
  // were built before Gamma went in, yet Gamma is still there at the end: a merge starts from the
  // script the note holds now, not from the text in the nodes.
  ASSERT_EQ(leftDeclarations[1]->MergeToOther(rightModules[0].get(), 0), NOERROR);
  const std::string merged = ScriptOf(right);
  EXPECT_NE(merged.find(newCounter), std::string::npos);
  // The old Counter is gone as a whole, not mixed with the new one, while Point, which exists only
  // on the right, stays.
  EXPECT_EQ(merged.find("Public n As Integer"), std::string::npos);
  EXPECT_NE(merged.find("\nClass Extra\nEnd Class\n"), std::string::npos);
  EXPECT_NE(merged.find("Type Point"), std::string::npos);
  // The script written back still splits into its modules.
  NodeDataList mergedModules;
  // A fresh node, because the older ones still show the script as it was before the merges.
  Make(right, "$ScriptLib")->BuildChildren(mergedModules, 0);
  EXPECT_EQ(Keys(mergedModules), (std::vector<std::string>{"(Declarations)", "Gamma", "Initialize"}));

  // Nothing is written when a class finds no place, and a class has no piece to delete.
  const std::string before = ScriptOf(right);
  // The text closes with "End Klass" and so is no complete class. The merge is refused even though
  // the right declarations do hold a Counter.
  auto unplaced = std::make_unique<CDIFFLSTextNodeData>(CHUNK_CLASS, "Counter", "Class Counter\n  x As Long\nEnd Klass",
                                                        left, "$SCRIPTLIB");
  EXPECT_EQ(unplaced->MergeToOther(rightModules[0].get(), 0), MSG_NOTHING_MERGED);
  // This is Point: a class or type can be replaced in the declarations, but not deleted by itself.
  EXPECT_EQ(rightDeclarations[1]->DeleteOnThisSide(0), MSG_NOTHING_MERGED);
  EXPECT_EQ(ScriptOf(right), before);
  // A script without a declarations module. The merge does not create one for Extra; it leaves the
  // script as it was.
  NOTEHANDLE plain = NewNote(m_right, NOTE_CLASS_FILTER, "sh");
  SetText(plain, "$ScriptLib", Header("Initialize") + "Sub Initialize\nEnd Sub\n");
  auto withoutDeclarations = Make(plain, "$ScriptLib");
  EXPECT_EQ(leftDeclarations[1]->MergeToOther(withoutDeclarations.get(), 0), MSG_NOTHING_MERGED);
  EXPECT_EQ(ScriptOf(plain), Header("Initialize") + "Sub Initialize\nEnd Sub\n");

  // Deleting a module removes its piece only.
  ASSERT_EQ(Module("Initialize", "")->DeleteOnThisSide(0), MSG_NOTHING_MERGED);  // no note
  // The node's text is empty: the piece to delete is found by its name in the note's script.
  CDIFFLSTextNodeData initialize(CHUNK_UNKNOWN, "Initialize", "", right, "$SCRIPTLIB");
  ASSERT_EQ(initialize.DeleteOnThisSide(0), NOERROR);
  EXPECT_EQ(ScriptOf(right).find("Sub Initialize"), std::string::npos);
  EXPECT_NE(ScriptOf(right).find("Sub Gamma"), std::string::npos);
  // The piece is already gone, so the same call now finds nothing to remove.
  EXPECT_EQ(initialize.DeleteOnThisSide(0), MSG_NOTHING_MERGED);
}

// Rich text as records: a paragraph and three text runs.
std::string RichText(const std::vector<std::string>& runs) {
  std::string bytes;
  const std::vector<uint8_t> paragraph = ByteRecord(0x81, RecordBody());
  bytes.append(paragraph.begin(), paragraph.end());
  for (const std::string& run : runs) {
    std::vector<uint8_t> text = WordRecord(0xFF85, RecordBody().Dword(0).Text(run));
    // Records start at even offsets; a filler byte follows a record of odd size, or the next one
    // would be read from the wrong place.
    if (text.size() % 2) text.push_back(0);
    bytes.append(text.begin(), text.end());
  }
  return bytes;
}

TEST_F(ScriptCompositeItems, RecordItemsCompareRecordByRecord) {
  NOTEHANDLE left = NewNote(m_left);
  NOTEHANDLE right = NewNote(m_right);
  Append(left, "Body", TYPE_COMPOSITE, RichText({"ab", "cd", "ef"}));
  Append(right, "Body", TYPE_COMPOSITE, RichText({"ab", "cX", "ef"}));
  Append(left, "Same", TYPE_COMPOSITE, RichText({"ab", "cd"}));
  Append(right, "Same", TYPE_COMPOSITE, RichText({"ab"}));
  // Here substr(2) drops the paragraph record at the start, so the second instance carries on with
  // the run "cd" alone. Left has the same records in a single instance.
  Append(right, "Same", TYPE_COMPOSITE, RichText({}).substr(2) + RichText({"cd"}).substr(2));
  Append(left, "Inserted", TYPE_COMPOSITE, RichText({"ab", "cd", "ef"}));
  Append(right, "Inserted", TYPE_COMPOSITE, RichText({"ab", "new", "cd", "ef"}));
  // Returns the states of the two items and, for children at the same position, their exact
  // states.
  auto childStates = [&](const char* name) {
    auto l = Make(left, name), r = Make(right, name);
    NodeDataList a, b;
    l->BuildChildren(a, 0);
    r->BuildChildren(b, 0);
    std::vector<int32_t> states;
    // Pairs by index up to the shorter list; children beyond that have no partner and add no
    // state.
    for (size_t k = 0; k < std::min(a.size(), b.size()); ++k) states.push_back(CompareNodes(*a[k], *b[k]).exact);
    return std::pair{CompareNodes(*l, *r), states};
  };
  // The records are the paragraph, "ab", "cd" against "cX", and "ef": only the third pair differs,
  // and that is enough to make the items differ.
  EXPECT_EQ(childStates("Body"), (std::pair{States{4, 4}, std::vector<int32_t>{3, 3, 4, 3}}));
  // The same records in other instances: equal record by record.
  EXPECT_EQ(childStates("Same").first, (States{3, 3}));
  // Comparison by position does not realign after an insertion: "cd" meets "new" and "ef" meets
  // "cd", so both differ. The right side's fifth record, "ef", is left out by childStates.
  EXPECT_EQ(childStates("Inserted"), (std::pair{States{4, 4}, std::vector<int32_t>{3, 3, 4, 4}}));

  // Grouped, a table is one child; expert mode above 0 shows its records ungrouped.
  Append(left, "Table", TYPE_COMPOSITE, [] {
    // Three records in a row, which the grouping turns into one child.
    std::vector<uint8_t> bytes = ByteRecord(0xA3, RecordBody().Zeros(20));
    for (const auto& record : {ByteRecord(0xA4, RecordBody().Zeros(12)), ByteRecord(0xA5, RecordBody().Zeros(4))})
      bytes.insert(bytes.end(), record.begin(), record.end());
    return std::string(bytes.begin(), bytes.end());
  }());
  // Mode 0 gives the one grouped child; 1 and 2 both give the three records.
  for (auto [mode, expected] : {std::pair{0, 1u}, {1, 3u}, {2, 3u}}) {
    SetExpertMode(mode);
    NodeDataList table;
    Make(left, "Table")->BuildChildren(table, 0);
    EXPECT_EQ(table.size(), expected) << mode;
  }
  // An item that cannot be read is one error child.
  NodeDataList missing;
  // Made directly, because the note has no such item. The failure comes back as a plain child, so
  // it can be shown in the tree.
  CDIFFCompositeItemNodeData absent(left, "Absent", TYPE_COMPOSITE);
  absent.BuildChildren(missing, 0);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]->GetKind(), NODE_KIND_PLAIN);
}

TEST_F(ScriptCompositeItems, OutlineItemsAreRecordItems) {
  NOTEHANDLE note = NewNote(m_left);
  // The outline's header (version 257, no variable part) and one entry titled "Home".
  const std::string header = Words({257, 0, 0}) + std::string(68, '\0');
  // The title is a type word followed by the letters: 2 + 4 = 6 bytes.
  const std::string title = Words({TYPE_TEXT}) + "Home";
  std::string entry = Words({72, static_cast<uint32_t>(title.size())}) + std::string(68, '\0') + title;
  // The title's size has to stand inside the entry's fixed part as well, which is 72 bytes long: 4
  // for the two words and 68 zeros. The value 6 fits into one byte.
  entry[16] = static_cast<char>(title.size());
  Append(note, "$SiteMapList", TYPE_OUTLINE, header + entry);
  auto outline = Make(note, "$SiteMapList");
  // The item has a type of its own, but must be handled by the same class as rich text.
  ASSERT_NE(dynamic_cast<CDIFFCompositeItemNodeData*>(outline.get()), nullptr);
  NodeDataList children;
  outline->BuildChildren(children, 0);
  EXPECT_EQ(Keys(children), (std::vector<std::string>{"Outline Header", "Outline Entry -   Home"}));
}

TEST_F(ScriptCompositeItems, FileElementsShowTheirFileAsText) {
  // The accented letter makes the conversion visible: the file is stored as UTF-8 and has to come
  // back in the character set of the node texts.
  const std::string text = Lmbcs("<xp:view>Ordres à traiter</xp:view>");
  NOTEHANDLE xpage = NewNote(m_left, NOTE_CLASS_FORM, "gK");
  ASSERT_EQ(WriteTextAsUtf8Item(xpage, text), NOERROR);
  // The same file data as in the first note, but with other flags and a file name; the difference
  // in the result comes from the note, not from the data.
  NOTEHANDLE resource = NewNote(m_left, NOTE_CLASS_FORM, "g", "notes.txt");
  ASSERT_EQ(WriteTextAsUtf8Item(resource, text), NOERROR);
  auto lines = [&](NOTEHANDLE note) {
    auto node = Make(note, "$FileData");
    std::vector<const char*> handed;
    node->GetPropertyLines(handed);
    // Copied into strings, since the node that owns the lines ends with this lambda.
    return std::vector<std::string>(handed.begin(), handed.end());
  };
  const std::vector<std::string> shown = lines(xpage);
  // Two header lines, the property heading and the single line of the file.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2], "##DIFFProperty<<Data>>");
  EXPECT_EQ(shown[3], "  " + text);
  EXPECT_EQ(lines(resource).size(), 2u);  // the header lines only
}

TEST_F(ScriptCompositeItems, JavaScriptLibraryShowsItsCode) {
  NOTEHANDLE note = NewNote(m_left, NOTE_CLASS_FORM, "gh");
  std::string value;
  // The length 15 is given because the text has a zero inside: 10 characters, the zero and 4 more.
  // The code ends at the zero, and "junk" must not be shown.
  for (const std::string& code : {std::string("function a() {}\n"), std::string("var b = 1;\0junk", 15)}) {
    RecordBody body;
    // The 8 bytes taken off are the record's header and the two words before the zeros, so the
    // code starts right behind the fixed structure.
    body.Word(0).Word(static_cast<uint16_t>(code.size())).Zeros(OdsStructureLength(ODS_BLOB_PART) - 8).Text(code);
    const std::vector<uint8_t> record = WordRecord(0xFFDC, body);
    value.append(record.begin(), record.end());
    if (value.size() % 2) value.push_back(0);
  }
  // A size that runs past its record is cut at the record's end.
  RecordBody cut;
  // Claims 65535 bytes of code where two follow.
  cut.Word(0).Word(0xFFFF).Zeros(OdsStructureLength(ODS_BLOB_PART) - 8).Text("//");
  const std::vector<uint8_t> last = WordRecord(0xFFDC, cut);
  value.append(last.begin(), last.end());
  Append(note, "$JavaScriptLibrary", TYPE_COMPOSITE, value);
  auto library = Make(note, "$JavaScriptLibrary");
  std::vector<const char*> handed;
  library->GetPropertyLines(handed);
  const std::vector<std::string> lines(handed.begin(), handed.end());
  ASSERT_GE(lines.size(), 5u);
  // The pieces are joined before they are split into lines. The first ends in a line break; the
  // second does not, so the "//" of the last record continues its line.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"##DIFFProperty<<Javascript Library>>", "  function a() {}", "  var b = 1;//"}));
}

}  // namespace
