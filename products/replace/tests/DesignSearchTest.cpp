// Searching real design notes made through the platform: a form with rich text, a formula,
// a title list, NUL-separated lines and a compiled script, and a Java agent with its
// archive. Find All counts, logs and changes nothing; Replace All changes exactly the matches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DaxrFixture.h"
#include "RecordBuilder.h"
#include "formula_item.h"
#include "render/code/FormulaText.h"
#include "rivov/attach.h"
#include "rivov/compound_text.h"
#include "rivov/script.h"

namespace {

constexpr char kScript[] = "Sub Initialize\n  Print \"old\"\nEnd Sub\n";

std::string Bytes(const std::vector<uint8_t>& value) { return {value.begin(), value.end()}; }

std::string Replaced(std::string text, const std::string& find, const std::string& replacement) {
  for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
    text.replace(at, find.size(), replacement);
  return text;
}

class DesignSearch : public DaxrFixture {
 protected:
  // The form: every kind of part the search converts.
  NOTEID AddForm() {
    NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
    EXPECT_EQ(ItemTextListCreate(note, "$TITLE", "Orders old", 10), NOERROR);
    EXPECT_EQ(ItemTextListAppend(note, "$TITLE", "Alias", 5, 1), NOERROR);
    const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "$Body", "Normal", "Arial", 0x21);
    const std::string paragraph = "the old text and old news";
    EXPECT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, paragraph.data(),
                                       static_cast<uint32_t>(paragraph.size()), nullptr),
              NOERROR);
    EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
    rivov::testkit::AppendFormula(note, "$WindowTitle", "\"old title\" + Subject");
    EXPECT_EQ(ItemAppend(note, 0, "$Comment", 8, TYPE_TEXT, "old line\0second old", 19), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, "$$FormScript", 12, TYPE_TEXT, kScript, sizeof kScript - 1), NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    return SaveAndClose(note);
  }
  // A Java agent whose source archive, built by the JDK's tool, holds the files.
  NOTEID AddJavaAgent(const std::vector<std::pair<std::string, std::string>>& files) {
    NOTEHANDLE note = NewNote(NOTE_CLASS_FILTER, "f");
    EXPECT_EQ(ItemSetText(note, "$TITLE", "Java", 4), NOERROR);
    const std::string folder = data_dir_.File("jar.d");
    EXPECT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string names;
    for (const auto& [file, text] : files) {
      std::ofstream(folder + "/" + file, std::ios::binary) << text;
      names += " -C '" + folder + "' '" + file + "'";
    }
    const std::string jar = data_dir_.File("source.jar");
    EXPECT_EQ(std::system(("jar cfM '" + jar + "'" + names).c_str()), 0);
    EXPECT_EQ(NoteAttachFile(note, ATTACH_ITEM_NAME, 5, jar.c_str(), "%%source%%.jar", 0), NOERROR);
    const std::string record = JavaRecord("Main");
    EXPECT_EQ(ItemAppend(note, 0, "$AssistAction", 13, TYPE_ACTION, record.data(),
                         static_cast<uint32_t>(record.size())),
              NOERROR);
    return SaveAndClose(note);
  }
  static std::string JavaRecord(const std::string& className) {
    const std::string fileList = className + ".class" + std::string(1, '\0');
    RecordBody body;
    body.Word(static_cast<uint16_t>(className.size())).Word(4).Word(static_cast<uint16_t>(fileList.size())).Word(0);
    body.Word(0).Dword(0).Text(className).Text("bin/").Text(fileList);
    const std::vector<uint8_t> bytes = WordRecord(0xFF93, body);
    return Bytes(bytes);
  }

  // Every item's bytes (its instances joined) by name.
  std::map<std::string, std::string> Values(NOTEID id) { return Values(rivov::testkit::DumpItems(m_db, id)); }
  static std::map<std::string, std::string> Values(const std::vector<rivov::testkit::ItemDump>& items) {
    std::map<std::string, std::string> values;
    for (const auto& item : items) values[item.name] += Bytes(item.value);
    return values;
  }
};

// The log of the form's search: the element, then per part its detail kind and counts.
std::vector<std::string> FormLog(bool replaced) {
  auto line = [replaced](int found) {
    return "0|    Found " + std::to_string(found) + ".  Replaced " + std::to_string(replaced ? found : 0) + ".";
  };
  return {"131072|Element", "65536|  Title",  line(1), "65536|  Comment",      line(2), "65536|  Text", line(2),
          "65536|  Script", line(1),          "65536|  Window title", line(1)};
}

TEST_F(DesignSearch, FindAllCountsAndLogsEveryPartAndChangesNoByte) {
  const NOTEID form = AddForm();
  const NOTEID agent = AddJavaAgent({{"Main.java", "class Main { void old() { old(); } }"}, {"Util.java", "// old"}});
  Search("old", "new", SEARCH_MODE_FIND_ALL);
  struct Case {
    NOTEID id;
    int32_t found;
  };
  for (const Case& c : {Case{form, 7}, Case{agent, 3}}) {
    const std::map<std::string, std::string> before = Values(c.id);
    m_run.foundOnNote = m_run.replacedOnNote = 0;
    EXPECT_EQ(RewriteNote(c.id), 0u);
    EXPECT_EQ(Values(c.id), before);
    EXPECT_EQ(m_run.foundOnNote, c.found);
    EXPECT_EQ(m_run.replacedOnNote, 0);
    EXPECT_EQ(m_run.noteChanged, 0);
  }
  std::vector<std::string> expected = FormLog(false);
  for (const char* line :
       {"131072|Element", "131072|  Java Agent", "65536|    Source", "0|      Found 3.  Replaced 0."})
    expected.push_back(line);
  EXPECT_EQ(m_log, expected);
}

TEST_F(DesignSearch, ReplaceAllChangesExactlyTheMatches) {
  const NOTEID form = AddForm();
  const NOTEID agent = AddJavaAgent({{"Main.java", "class Main { void old() {} }"}});
  std::map<std::string, std::string> before = Values(form);
  const std::map<std::string, std::string> agentBefore = Values(agent);
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  EXPECT_EQ(RewriteNote(form), 0u);
  EXPECT_EQ(m_run.foundOnNote, 7);
  EXPECT_EQ(m_run.replacedOnNote, 7);
  EXPECT_EQ(m_log, FormLog(true));

  std::map<std::string, std::string> after = Values(form);
  EXPECT_EQ(after["$Body"], Replaced(before["$Body"], "old", "new"));
  EXPECT_EQ(after["$TITLE"], Replaced(before["$TITLE"], "old", "new"));
  EXPECT_EQ(after["$Comment"], Replaced(before["$Comment"], "old", "new"));  // still NUL-separated
  EXPECT_NE(after["$Comment"].find(std::string("new line\0second new", 19)), std::string::npos);
  EXPECT_EQ(after["$$FormScript"].rfind(Replaced(before["$$FormScript"], "old", "new"), 0), 0u);
  EXPECT_EQ(after.count("$$$FormScript_O"), 0u);  // dropped: the source changed
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, form, 0, &note), NOERROR);
  CKRVString title;
  EXPECT_EQ(DecompileFormulaItem(note, "$WindowTitle", title), 0u);
  EXPECT_STREQ(title, "\"new title\" + Subject");
  NoteClose(note);

  // Java parts are found and never changed.
  m_run.foundOnNote = m_run.replacedOnNote = 0;
  EXPECT_EQ(RewriteNote(agent), 0u);
  EXPECT_EQ(m_run.foundOnNote, 1);
  EXPECT_EQ(m_run.replacedOnNote, 0);
  EXPECT_EQ(m_run.noteChanged, 0);
  EXPECT_EQ(Values(agent), agentBefore);
}

// The comment of an agent or a view is replaced once, though the replacement holds what was
// found: a second visit of the item would find it again in what the first wrote.
TEST_F(DesignSearch, ACommentIsReplacedOnceWhenTheReplacementHoldsTheMatch) {
  for (const auto& [noteClass, flags] : {std::pair<uint16_t, const char*>{NOTE_CLASS_FILTER, "f"},
                                         std::pair<uint16_t, const char*>{NOTE_CLASS_VIEW, ""}}) {
    NOTEHANDLE note = NewNote(noteClass, flags);
    EXPECT_EQ(ItemSetText(note, "$TITLE", "Element", 7), NOERROR);
    EXPECT_EQ(ItemSetText(note, "$Comment", "old notes", 9), NOERROR);
    const NOTEID id = SaveAndClose(note);
    const std::string before = Values(id)["$Comment"];
    Search("old", "older", SEARCH_MODE_REPLACE_ALL);
    m_run.foundOnNote = m_run.replacedOnNote = 0;
    EXPECT_EQ(RewriteNote(id), 0u);
    EXPECT_EQ(m_run.foundOnNote, 1) << noteClass;
    EXPECT_EQ(m_run.replacedOnNote, 1) << noteClass;
    EXPECT_EQ(Values(id)["$Comment"], Replaced(before, "old", "older")) << noteClass;
  }
}

TEST_F(DesignSearch, AListWhoseTextEndsInALineBreakGetsAnEmptyLastEntry) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
  EXPECT_EQ(ItemTextListCreate(note, "$TITLE", "a", 1), NOERROR);
  for (const char* entry : {"b", "x"}) EXPECT_EQ(ItemTextListAppend(note, "$TITLE", entry, 1, 1), NOERROR);
  const NOTEID form = SaveAndClose(note);
  Search("x", "", SEARCH_MODE_REPLACE_ALL);
  EXPECT_EQ(RewriteNote(form), 0u);
  ASSERT_EQ(NoteOpenById(m_db, form, 0, &note), NOERROR);
  std::vector<std::string> entries;
  char entry[16];
  for (uint16_t i = 0; i < ItemTextListCount(note, "$TITLE"); ++i) {
    const uint16_t length = ItemTextListEntryGet(note, "$TITLE", i, entry, sizeof entry);
    entries.emplace_back(entry, length);
  }
  NoteClose(note);
  EXPECT_EQ(entries, (std::vector<std::string>{"a", "b", ""}));
}

// A view's selection formula is searched and recompiled as a selection.
TEST_F(DesignSearch, ASelectionFormulaStaysASelection) {
  NOTEHANDLE note = NewNote(NOTE_CLASS_VIEW);
  EXPECT_EQ(ItemSetText(note, "$TITLE", "All", 3), NOERROR);
  rivov::testkit::AppendFormula(note, "$Formula", "SELECT Form = \"old\"");
  const NOTEID view = SaveAndClose(note);
  Search("select", "", SEARCH_MODE_FIND_ALL);
  EXPECT_EQ(RewriteNote(view), 0u);
  EXPECT_EQ(m_run.foundOnNote, 1);
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  EXPECT_EQ(RewriteNote(view), 0u);
  EXPECT_EQ(m_run.replacedOnNote, 1);
  EXPECT_EQ(Values(view)["$Formula"].substr(2), rivov::testkit::CompiledFormula("SELECT Form = \"new\""));
}

// The object code after a script source: dropped when the source changed, or when it is the
// note's first part and the note has no "$HideInfo"; kept otherwise.
TEST_F(DesignSearch, TheObjectCodeOfAChangedScriptIsDropped) {
  struct Case {
    const char* find;
    bool keepSource;
    bool hideInfo;
    bool objectCodeKept;
  };
  const Case cases[] = {
      {"old", true, false, false},
      {"zzz", true, false, true},
      {"old", true, true, false},
      {"zzz", false, false, false},
      {"zzz", false, true, true},
  };
  for (const Case& c : cases) {
    NOTEHANDLE note = NewNote(NOTE_CLASS_FILTER, "sh");
    EXPECT_EQ(ItemAppend(note, 0, "$ScriptLib", 10, TYPE_TEXT, kScript, sizeof kScript - 1), NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    if (!c.keepSource) {
      EXPECT_EQ(ItemDelete(note, "$ScriptLib", 10), NOERROR);
    }
    if (c.hideInfo) {
      EXPECT_EQ(ItemSetText(note, "$HideInfo", "1", 1), NOERROR);
    }
    const NOTEID id = SaveAndClose(note);
    Search(c.find, "new", SEARCH_MODE_REPLACE_ALL);
    std::vector<rivov::testkit::ItemDump> after;
    EXPECT_EQ(RewriteNote(id, false, &after), 0u);
    bool kept = false;
    for (const auto& item : after) kept = kept || item.name == "$ScriptLib_O";
    EXPECT_EQ(kept, c.objectCodeKept) << c.find << c.keepSource << c.hideInfo;
    EXPECT_EQ(m_run.dropNextObjectCode, 0);
  }
}

// A rewritten script source ends with one NUL, then is padded to even length: source of odd
// length is stored one byte longer, of even length two bytes longer. A source longer than
// one piece keeps the NUL in its last instance only.
TEST_F(DesignSearch, ARewrittenScriptSourceEndsWithOneNulPaddedToEvenLength) {
  std::string longSource;
  for (int line = 0; line < 5000; ++line) longSource += "  Print \"old\"\n";
  const struct {
    std::string source;
    const char* replacement;
  } cases[] = {{kScript, "new"}, {kScript, "news"}, {kScript, ""}, {longSource, "new"}, {longSource, "olde"}};
  for (const auto& c : cases) {
    NOTEHANDLE note = NewNote(NOTE_CLASS_FILTER, "sh");
    for (size_t at = 0; at < c.source.size(); at += 56000) {  // instances the platform takes
      const std::string part = c.source.substr(at, 56000);
      EXPECT_EQ(ItemAppend(note, 0, "$ScriptLib", 10, TYPE_TEXT, part.data(), static_cast<uint32_t>(part.size())),
                NOERROR);
    }
    const NOTEID id = SaveAndClose(note);
    Search("old", c.replacement, SEARCH_MODE_REPLACE_ALL);
    EXPECT_EQ(RewriteNote(id), 0u);

    std::vector<std::string> instances;
    for (const auto& item : rivov::testkit::DumpItems(m_db, id))
      if (item.name == "$ScriptLib") instances.push_back(Bytes(item.value).substr(2));
    ASSERT_FALSE(instances.empty());
    // Every instance holds source only, but the last: its source, one NUL, the pad if any.
    std::string joined;
    for (const std::string& instance : instances) joined += instance;
    const std::string& last = instances.back();
    const size_t nuls = last.size() - last.find_last_not_of('\0') - 1;
    const std::string source = Replaced(c.source, "old", c.replacement);
    EXPECT_EQ(joined.substr(0, joined.size() - nuls), source);
    EXPECT_EQ(nuls, (last.size() - nuls) % 2 ? 1u : 2u) << source.size();
  }
}

// A Java source longer than one chunk: every match counted, the chunk cut before a CR LF
// that would straddle its limit.
TEST_F(DesignSearch, AWorkingTextLongerThanAChunkIsSearchedWhole) {
  std::string source = std::string(534, 'x') + "\r\n";
  for (int line = 0; line < 70; ++line) source += std::string(998, 'a') + "\r\n";
  ASSERT_EQ(source.substr(65534, 2), "\r\n");
  const NOTEID agent = AddJavaAgent({{"Big.java", source}});
  Search("\\r\\n", "", SEARCH_MODE_FIND_ALL, MATCH_EXPRESSION);
  EXPECT_EQ(RewriteNote(agent), 0u);
  EXPECT_EQ(m_run.foundOnNote, 71);
  const std::vector<std::string> tail(m_log.end() - 2, m_log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"0|      Found 65.  Replaced 0.", "0|      Found 6.  Replaced 0."}));
}

}  // namespace
