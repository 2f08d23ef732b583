// The previews of elements written as rich text first: agents of every kind of program,
// RivovScript and Java libraries, shared columns and data documents, each built from notes
// of a scratch database and drawn; and previews of every kind that leave the database, its
// notes and its modified times as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "EditorTestSupport.h"
#include "RenderObjectRecords.h"
#include "core/design/DesignElementKind.h"
#include "design/notesets/NoteSet.h"
#include "gdiplus.h"
#include "render/editors/CodeEditors.h"
#include "render/editors/DesignEditorFactory.h"
#include "rivov/attach.h"
#include "view_format_builder.h"

namespace {

using JarFiles = std::vector<std::pair<std::string, std::string>>;

// The code font (face 1, 9 points) in a colour: 0 for identifiers, 4 for keywords.
constexpr uint32_t CodeFont(uint8_t colour) { return 0x09000001u | uint32_t{colour} << 16; }

// Action records: the header, a formula, a RivovScript text and a Java agent's texts (class
// name, code path, file list, libraries).
std::string ActionHeader() { return ByteRecord(0x81, ""); }
// The compiled formula comes with its type word in front; substr(2) drops it, because the record
// holds the bare formula after a zero long and a word with the formula's length.
std::string FormulaAction(const std::string& formulaText) {
  const std::string formula = CompiledFormula(formulaText).substr(2);
  return WordRecord(0xFF84, LongBytes(0) + WordBytes(static_cast<uint16_t>(formula.size())) + formula);
}
// The stored length counts the closing zero byte: "Print 1" has 7 characters and is written with
// length 8.
std::string ScriptAction(const std::string& script) {
  return WordRecord(0xFF85, LongBytes(0) + LongBytes(static_cast<uint32_t>(script.size() + 1)) + script + '\0');
}
// The fixed part is 18 bytes: the type word, the record length and 14 bytes that begin with one
// length word per text. The texts follow it without separators, so a reader can split them by
// those lengths alone.
std::string JavaAgentAction(const std::vector<std::string>& texts) {
  std::string fixed = WordBytes(0xFF93) + WordBytes(0) + std::string(14, '\0');
  std::string data;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Length i goes to offset 4 + 2 * i, so four texts fill offsets 4 to 11 and the rest of the
    // fixed part stays zero. An empty text keeps its zero length and adds no data.
    fixed.replace(4 + 2 * i, 2, WordBytes(static_cast<uint16_t>(texts[i].size())));
    data += texts[i];
  }
  std::string record = fixed + data;
  // The record length at offset 2 counts the fixed part too, so it is known only now: texts of 10,
  // 0, 21 and 0 bytes give 18 + 31 = 49.
  record.replace(2, 2, WordBytes(static_cast<uint16_t>(record.size())));
  return record;
}
std::string SimpleAction() { return WordRecord(0xFF82, LongBytes(0) + std::string(12, '\0')); }

// Adds two helpers to the scratch database of EditorTest. AttachSources has to run before the note
// is saved if the archive is to be stored with it. An ASSERT that fails inside it leaves only the
// helper, not the calling test; Preview returns a value, so it uses EXPECT and gives null when no
// editor was made, which callers must check.
class CodeEditors : public EditorTest {
 protected:
  // Attaches an archive of the files, built by the JDK's archive tool, as a source archive.
  void AttachSources(NOTEHANDLE note, const JarFiles& files) {
    // Each call gets its own folder and archive name, sources1, sources2 and so on, so the files
    // of one case never end up in the archive of another.
    static int archives = 0;
    const std::string name = "sources" + std::to_string(++archives);
    const std::string folder = data_dir_.File(name + ".d");
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string names;
    for (const auto& [file, text] : files) {
      std::ofstream(folder + "/" + file, std::ios::binary) << text;
      // -C makes the tool enter the folder first, so the entry is stored under its bare file name
      // and not under the scratch path. The single quotes mean that neither name may contain one.
      names += " -C '" + folder + "' '" + file + "'";
    }
    const std::string jar = data_dir_.File(name + ".jar");
    // M leaves out the manifest, so the archive holds nothing but the given sources.
    ASSERT_EQ(std::system(("jar cfM '" + jar + "'" + names).c_str()), 0);
    ASSERT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, jar.c_str(), "%%source%%.jar", 0), NOERROR);
  }

  // The element's preview through the editor its kind gets, loaded and drawn (kept as
  // `name`.png); fails the test when the kind, the load or the layout is not as expected.
  std::unique_ptr<CKRVEditor> Preview(NOTEHANDLE note, DesignElementKind expectedKind, const std::string& name) {
    DesignElementKind kind = DESIGN_KIND_NONE;
    EXPECT_EQ(GetDesignElementKind(note, &kind), 0u);
    EXPECT_EQ(kind, expectedKind) << name;
    std::unique_ptr<CKRVEditor> editor;
    EXPECT_EQ(CreateDesignEditor(kind, &editor), 0u) << name;
    if (!editor) return nullptr;
    // The items are dumped on both sides of Load, so an item that loading adds, removes or
    // rewrites in the open note shows up even if it is never saved.
    const auto before = rivov::testkit::DumpItems(note);
    EXPECT_EQ(editor->Load(note, nullptr, 0), 0u) << name;
    EXPECT_EQ(rivov::testkit::DumpItems(note), before) << name << ": loading changes nothing";
    // Starts at 0, so the expected 1080 can only come from the editor.
    int width = 0;
    editor->GetDefaultWidth(&width);
    EXPECT_EQ(width, 1080) << name;
    RenderCanvas canvas(1100, 160);
    EXPECT_TRUE(DrawPreview(*editor, canvas, 1100, name)) << name;
    // Counts the pixels that are not white in the top 40 rows; a preview that loads but draws
    // blank fails here.
    EXPECT_GT(canvas.CountNot({0, 0, 1100, 40}, RGB(255, 255, 255)), 0) << name << ": the first line is drawn";
    return editor;
  }
};

TEST_F(CodeEditors, AnAgentShowsWhatItRuns) {
  struct Case {
    const char* name;
    const char* flags;
    std::vector<std::string> actions;
    JarFiles sources;
    std::vector<ShownRun> expected;  // runs that appear in this order
  };
  // The file list separates its names with a zero byte, so the length is given explicitly: 9 + 1 +
  // 11 = 21. Without it the string would end after Main.java.
  const std::string javaAgent = JavaAgentAction({"Main.class", "", std::string("Main.java\0Helper.java", 21), ""});
  // The archive case attaches Main.java first but expects Helper before Main, so the sources have
  // to come out in name order. The next case uses the same action record without an archive and
  // expects the two names from the record itself.
  const Case cases[] = {
      {"agent-formula", "f", {ActionHeader(), FormulaAction("FIELD Status := \"Done\"")}, {},
       {{CodeFont(4), "FIELD"}, {CodeFont(0), "Status"}}},
      {"agent-script", "f", {ActionHeader(), ScriptAction("Sub Initialize\nPrint \"Hello\"\nEnd Sub")}, {},
       {{CodeFont(4), "Sub"}, {CodeFont(0), "Initialize"}, {CodeFont(4), "Print"}}},
      {"agent-java-archive", "fj", {ActionHeader(), javaAgent},
       {{"Main.java", "class Main {}"}, {"Helper.java", "class Helper {}"}},
       {{CodeFont(4), "class"}, {CodeFont(0), "Helper"}, {CodeFont(4), "class"}, {CodeFont(0), "Main"}}},
      {"agent-java-files", "f", {ActionHeader(), javaAgent}, {},
       {{CodeFont(0), "Main"}, {CodeFont(0), "Helper"}}},
      {"agent-simple-actions", "f", {ActionHeader(), SimpleAction()}, {}, {{CodeFont(0), "Simple Action"}}},
  };
  for (const Case& c : cases) {
    NOTEHANDLE agent = DesignNote(NOTE_CLASS_FILTER, c.flags, "Agent");
    AppendValue(agent, "$AssistAction", RichTextValue(c.actions, TYPE_ACTION));
    if (!c.sources.empty()) AttachSources(agent, c.sources);
    ASSERT_EQ(NoteSave(agent, 0), NOERROR);
    std::unique_ptr<CKRVEditor> editor = Preview(agent, DESIGN_KIND_AGENT, c.name);
    ASSERT_NE(editor, nullptr) << c.name;
    const std::vector<ShownRun> runs = TextRuns(Shown(*editor));
    // The position is kept from one expected run to the next, which makes the order count: each
    // search goes on where the last match ended. Other runs may lie between the matches.
    auto at = runs.begin();
    for (const ShownRun& want : c.expected) {
      while (at != runs.end() && (at->text.find(want.text) == std::string::npos || at->font != want.font)) ++at;
      EXPECT_NE(at, runs.end()) << c.name << ": " << want.text << " in font " << std::hex << want.font << " in "
                                << RunText(runs);
      // Nothing is left to search after a miss, and stepping beyond the end would be undefined, so
      // the case stops at its first missing run.
      if (at == runs.end()) break;
      // Steps over the matched run, so the second "class" of the archive case needs a second run
      // and cannot match the first one again.
      ++at;
    }
  }
}

TEST_F(CodeEditors, AnAgentWithoutActionsOrWithADamagedOneReportsIt) {
  NOTEHANDLE none = DesignNote(NOTE_CLASS_FILTER, "f", "No actions");
  CKRVAgentEditor editor;
  EXPECT_NE(editor.Load(none, nullptr, 0), 0u);

  // A formula action whose formula runs past its record.
  NOTEHANDLE damaged = DesignNote(NOTE_CLASS_FILTER, "f", "Damaged");
  // The action claims a formula of 400 bytes but only two follow, so Load has to check the length
  // against the record before it reads the formula.
  AppendValue(damaged, "$AssistAction",
              RichTextValue({ActionHeader(), WordRecord(0xFF84, LongBytes(0) + WordBytes(400) + "xx")}, TYPE_ACTION));
  EXPECT_NE(editor.Load(damaged, nullptr, 0), 0u);
}

TEST_F(CodeEditors, AScriptLibraryShowsItsRivovScriptOrItsJavaSources) {
  NOTEHANDLE script = DesignNote(NOTE_CLASS_FILTER, "s", "Tools");
  const std::string source = "Option Public\r\nSub Greet\r\nPrint \"Hi\"\r\nEnd Sub";
  ASSERT_EQ(ItemSetText(script, "$ScriptLib", source.data(), static_cast<uint16_t>(source.size())), NOERROR);
  ASSERT_EQ(NoteSave(script, 0), NOERROR);
  std::unique_ptr<CKRVEditor> editor = Preview(script, DESIGN_KIND_SCRIPT_LIBRARY, "library-script");
  ASSERT_NE(editor, nullptr);
  std::vector<ShownRun> runs = TextRuns(Shown(*editor));
  EXPECT_NE(RunText(runs).find("Greet"), std::string::npos) << RunText(runs);

  NOTEHANDLE java = DesignNote(NOTE_CLASS_FILTER, "sj", "Java tools");
  // Attached in reverse name order, so the comparison of positions below fails if the sources are
  // shown in the order they were added.
  AttachSources(java, {{"Beta.java", "class Beta {}"}, {"Alpha.java", "class Alpha {}"}});
  ASSERT_EQ(NoteSave(java, 0), NOERROR);
  // The assignment destroys the first library's editor, so the runs are collected again from the
  // new one before they are used.
  editor = Preview(java, DESIGN_KIND_SCRIPT_LIBRARY, "library-java");
  ASSERT_NE(editor, nullptr);
  runs = TextRuns(Shown(*editor));
  const std::string text = RunText(runs);
  const size_t alpha = text.find("Alpha"), beta = text.find("Beta");
  ASSERT_NE(alpha, std::string::npos) << text;
  ASSERT_NE(beta, std::string::npos) << text;
  EXPECT_LT(alpha, beta) << "the sources one after another, by name";
  bool keyword = false;
  for (const ShownRun& run : runs) {
    if (run.text.empty()) continue;
    // The mask clears the colour byte and leaves face, size and style to compare: keywords in
    // 0x09040001 and identifiers in 0x09000001 both become 0x09000001. Empty runs are skipped, so
    // their font does not matter.
    EXPECT_EQ(run.font & 0xFF00FFFFu, 0x09000001u) << run.text << ": the code font";
    keyword |= run.text == "class" && run.font == CodeFont(4);
  }
  EXPECT_TRUE(keyword) << "keywords coloured as Java";
}

TEST_F(CodeEditors, ASharedColumnShowsItsFormulaWhenItsFormatCanBeRead) {
  const std::string formula = CompiledFormula("Total * 2").substr(2);
  const std::vector<uint8_t> columns =
      view_fixture::ViewFormat({{"Total", 0, std::vector<uint8_t>(formula.begin(), formula.end())}});
  // Each call patches its own copy of the column format: version in byte 0, flags in byte 1. The
  // type word is put in front afterwards, so it does not shift those two offsets.
  auto formatOf = [&](uint8_t version, uint8_t flags) {
    std::string value(columns.begin(), columns.end());
    value[0] = static_cast<char>(version);
    value[1] = static_cast<char>(flags);
    return WordBytes(TYPE_VIEW_FORMAT) + value;
  };

  NOTEHANDLE column = DesignNote(NOTE_CLASS_VIEW, "^", "Total");
  AppendValue(column, "$ViewFormat", formatOf(1, 0));
  ASSERT_EQ(NoteSave(column, 0), NOERROR);
  std::unique_ptr<CKRVEditor> editor = Preview(column, DESIGN_KIND_SHARED_COLUMN, "shared-column");
  ASSERT_NE(editor, nullptr);
  EXPECT_NE(RunText(TextRuns(Shown(*editor))).find("Total * 2"), std::string::npos);

  struct Case {
    const char* what;
    std::string format;  // none: no $ViewFormat
    bool succeeds;
  };
  // An unknown version counts as a successful load with nothing to show, while a missing or cut
  // item is an error. The cut value keeps 30 bytes: the type word and 28 bytes of the format, too
  // few for the column it announces.
  const Case cases[] = {
      {"another version", formatOf(2, 0), true},
      {"no item", "", false},
      {"columns past the value", formatOf(1, 0).substr(0, 30), false},
  };
  for (const Case& c : cases) {
    NOTEHANDLE note = DesignNote(NOTE_CLASS_VIEW, "^", "Column");
    if (!c.format.empty()) AppendValue(note, "$ViewFormat", c.format);
    CKRVSharedColumnEditor shown;
    EXPECT_EQ(shown.Load(note, nullptr, 0) == 0, c.succeeds) << c.what;
    // Holds for the successful load as well, so a zero result from Load does not promise a
    // document; callers have to test the pointer.
    EXPECT_EQ(shown.GetDocument(), nullptr) << c.what << ": no preview";
  }
}

TEST_F(CodeEditors, ADataDocumentShowsItsRichTextInAFormNeverSaved) {
  NOTEHANDLE document = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &document), NOERROR);
  // The test never closes this note itself; it goes into the fixture's list of notes instead.
  notes_.push_back(document);
  ASSERT_EQ(ItemSetText(document, "Subject", "Figures", 7), NOERROR);
  AppendValue(document, "Body", RichTextValue({ParagraphRecord(), TextRecord(0x0A000001, "Quarterly figures")}));
  AppendValue(document, "Notes", RichTextValue({ParagraphRecord(), TextRecord(0x0A000001, "Checked twice")}));
  ASSERT_EQ(NoteSave(document, 0), NOERROR);
  // Taken after the save, so a later difference can only come from building and drawing the
  // preview.
  TIMEDATE dataBefore{}, designBefore{};
  ASSERT_EQ(DbModifiedTimes(db_, &dataBefore, &designBefore), NOERROR);

  std::unique_ptr<CKRVEditor> editor = Preview(document, DESIGN_KIND_DOCUMENT, "data-document");
  ASSERT_NE(editor, nullptr);
  const std::string text = RunText(TextRuns(Shown(*editor)));
  const size_t body = text.find("Quarterly figures"), notes = text.find("Checked twice");
  ASSERT_NE(body, std::string::npos) << text;
  ASSERT_NE(notes, std::string::npos) << text;
  EXPECT_LT(body, notes) << "rich-text items in note order";

  TIMEDATE dataAfter{}, designAfter{};
  ASSERT_EQ(DbModifiedTimes(db_, &dataAfter, &designAfter), NOERROR);
  EXPECT_EQ(std::memcmp(&dataBefore, &dataAfter, sizeof dataBefore), 0) << "the scratch form is never saved";
  EXPECT_EQ(std::memcmp(&designBefore, &designAfter, sizeof designBefore), 0);
}

// One element of every kind that has a preview, each saved and closed.
struct StoredElement {
  uint16_t noteClass;
  // Tells apart elements of one note class: with the filter class, "f" is expected to give an
  // agent and "s" a script library.
  const char* flags;
  std::vector<std::pair<const char*, std::string>> items;  // values begin with their type words
};

TEST_F(CodeEditors, PreviewsOfEveryKindLeaveTheDatabaseAsItWas) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  // GDI+ calls work only between startup and shutdown, so the session opens before the image data
  // is made and closes after the last preview.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  const std::string body = RichTextValue({ParagraphRecord(), TextRecord(0x0A000001, "Shown")});
  const std::string png = PngBytes(20, 10);
  // The graphic record has to come first; the records that carry the image data follow it in their
  // own order.
  std::vector<std::string> image = {GraphicRecord()};
  for (const std::string& record : ImageRecords(std::vector<uint8_t>(png.begin(), png.end()), 20, 10))
    image.push_back(record);
  ShapeSpec shape;
  const StoredElement elements[] = {
      {NOTE_CLASS_FORM, "", {{"$Body", body}}},
      {NOTE_CLASS_FORM, "U", {{"$Body", body}}},
      {NOTE_CLASS_FORM, "W", {{"$Body", body}}},
      {NOTE_CLASS_FORM, "i", {{"$ImageData", RichTextValue(image)}}},
      {NOTE_CLASS_VIEW, "G", {{"$ViewMapLayout", RichTextValue({ShapeRecord(shape)}, TYPE_VIEWMAP_LAYOUT)}}},
      {NOTE_CLASS_ICON, "", {{"IconBitmap", HalfRedIcon()}}},
      {NOTE_CLASS_FILTER, "f", {{"$AssistAction", RichTextValue({ActionHeader(), ScriptAction("Print 1")}, TYPE_ACTION)}}},
      {NOTE_CLASS_FILTER, "", {{"$Formula", CompiledFormula("FIELD A := 1")}, {"$Formula2", CompiledFormula("2")}}},
      {NOTE_CLASS_FILTER, "s", {{"$ScriptLib", WordBytes(TYPE_TEXT) + "Sub Shown\r\nEnd Sub"}}},
      {NOTE_CLASS_DOCUMENT, "", {{"Body", body}}},
  };
  std::vector<NOTEID> ids;
  for (const StoredElement& element : elements) {
    const NOTEID id = rivov::testkit::AddDesignNote(db_, element.noteClass, "Element", element.flags);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    for (const auto& [name, value] : element.items) AppendValue(note, name, value);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    // Closed here and opened again by id later, so the previews work from what the database stored
    // and not from a handle still in memory.
    NoteClose(note);
    ids.push_back(id);
  }
  // The set is the caller's; building it may add the database's design collection.
  std::unique_ptr<CKRVNoteSet> set;
  // Built before the items and times are recorded, so a design collection added here is part of
  // the starting state and does not count as a change made by a preview.
  ASSERT_EQ(CKRVNoteSet::Create(db_, 0, &set), 0u);
  std::vector<std::vector<rivov::testkit::ItemDump>> before;
  // Read through the database and note id, unlike the handle dumps in Preview, so these are the
  // stored items. Entry i belongs to ids[i], which the comparison at the end relies on.
  for (NOTEID id : ids) before.push_back(rivov::testkit::DumpItems(db_, id));
  TIMEDATE dataBefore{}, designBefore{};
  ASSERT_EQ(DbModifiedTimes(db_, &dataBefore, &designBefore), NOERROR);

  for (NOTEID id : ids) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    DesignElementKind kind = DESIGN_KIND_NONE;
    EXPECT_EQ(GetDesignElementKind(note, &kind), 0u);
    std::unique_ptr<CKRVEditor> editor;
    EXPECT_EQ(CreateDesignEditor(kind, &editor), 0u) << "kind " << kind;
    // A kind without an editor has already failed above; going on lets one run report every kind
    // that goes wrong.
    if (editor) {
      EXPECT_EQ(editor->Load(note, set.get(), 0), 0u) << "kind " << kind;
      RenderCanvas canvas(1100, 60);
      EXPECT_TRUE(DrawPreview(*editor, canvas, 1100, "kind-" + std::to_string(kind))) << "kind " << kind;
    }
    NoteClose(note);
  }
  // Released before the comparison, so anything written while the set is torn down would be
  // noticed too.
  set.reset();

  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(rivov::testkit::DumpItems(db_, ids[i]), before[i]) << i;
  TIMEDATE dataAfter{}, designAfter{};
  ASSERT_EQ(DbModifiedTimes(db_, &dataAfter, &designAfter), NOERROR);
  EXPECT_EQ(std::memcmp(&dataBefore, &dataAfter, sizeof dataBefore), 0);
  EXPECT_EQ(std::memcmp(&designBefore, &designAfter, sizeof designBefore), 0);
  Gdiplus::GdiplusShutdown(token);
}

}  // namespace
