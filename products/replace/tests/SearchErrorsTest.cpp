// Notes that fail in a run: a script that no longer compiles after replacing, a save the
// platform refuses, a replace that is not saved, an item a replacement would take past
// its size limit, and how a run with errors ends.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <functional>
#include <string>

#include "ScriptHookFixture.h"
#include "formula_item.h"
#include "messages/DaxrMessageIds.h"

namespace {

class SearchErrors : public ScriptHookFixture {
 protected:
  // Index of the first line from `from` on; the log's size when there is none.
  size_t Find(const std::string& line, size_t from = 0) const {
    return std::find(m_log.begin() + from, m_log.end(), line) - m_log.begin();
  }
};

TEST_F(SearchErrors, ASyntaxErrorInReplaceAllLeavesTheNoteUnsavedWithTwoErrors) {
  NOTEHANDLE note = NewForm("Orders");
  constexpr char kScript[] = "Sub Initialize\n  x = old\nEnd Sub\n";
  ASSERT_EQ(ItemAppend(note, 0, "$$FormScript", 12, TYPE_TEXT, kScript, sizeof kScript - 1), NOERROR);
  ASSERT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
  const NOTEID id = SaveAndClose(note);
  const auto before = rivov::testkit::DumpItems(m_db, id);
  LoadNoteSet();
  Search("old", "(", SEARCH_MODE_REPLACE_ALL);
  m_run.options = SEARCH_OPTION_COMPILE;

  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
  const std::string name = "Form Orders";
  const size_t notCompiled = Find("1|  " + name + " was not compiled");
  ASSERT_LT(notCompiled + 4, m_log.size()) << ::testing::PrintToString(m_log);
  EXPECT_EQ(m_log[notCompiled + 1].rfind("1|  ", 0), 0u);  // the compiler's text
  EXPECT_EQ(m_log[notCompiled + 2], "3|  A syntax error was found in " + name + ".");
  EXPECT_EQ(m_log[notCompiled + 3], "2|  " + Text(MSG_DAXR_NOT_SAVED));
  EXPECT_EQ(m_log[notCompiled + 4], "3|  " + Text(STATUS_SCRIPT_SYNTAX));
  EXPECT_EQ(m_run.errors, 2);
  EXPECT_EQ(rivov::testkit::DumpItems(m_db, id), before);
}

// A refused save is logged with its two lines, leaves the stored note as it was and lets
// the run go on; the run then ends with its errors as a box, or as a line when silent.
TEST_F(SearchErrors, ARefusedSaveIsCountedAndTheRunGoesOn) {
  for (const int32_t silent : {0, 1}) {
    NOTEHANDLE refused = NewForm("Refused old");
    ASSERT_EQ(ItemSetText(refused, "RefuseSave", "1", 1), NOERROR);
    const NOTEID refusedId = SaveAndClose(refused);
    const NOTEID savedId = AddForm("Saved old");
    const auto before = rivov::testkit::DumpItems(m_db, refusedId);
    LoadNoteSet();
    Search("old", "new", SEARCH_MODE_REPLACE_ALL);
    m_run.silent = silent;

    EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
    const size_t notUpdated = Find("3|" + Text(MSG_DAXR_NOT_UPDATED));
    ASSERT_LT(notUpdated + 1, m_log.size()) << ::testing::PrintToString(m_log);
    EXPECT_EQ(m_log[notUpdated + 1], "3|" + Text(MSG_DAXR_NOT_AUTHORIZED));
    EXPECT_EQ(rivov::testkit::DumpItems(m_db, refusedId), before);
    EXPECT_EQ(Title(m_db, savedId), "Saved new");
    EXPECT_EQ(m_run.errors, 1);
    EXPECT_EQ(Logged("box|" + Text(MSG_DAXR_RUN_HAD_ERRORS)), !silent);
    EXPECT_EQ(Logged("2|" + Text(MSG_DAXR_RUN_HAD_ERRORS)), silent != 0);
    EXPECT_EQ(Logged("1|Total Errors: 1"), !silent);
    NoteDelete(m_db, refusedId, 0);
    NoteDelete(m_db, savedId, 0);
  }
}

// A replace the user made that is not saved (No, an answer that is none of Yes, No and
// Cancel, a save the platform refuses) is logged as not saved and not counted as replaced;
// the same for the database header.
TEST_F(SearchErrors, AReplaceThatIsNotSavedIsNotCounted) {
  struct Case {
    const char* name;
    HUIVALUE answer;
    bool refuseSave;
    bool saved;
  };
  constexpr HUIVALUE kNoneOfThree = 1;  // what a host without a user may answer
  const Case cases[] = {
      {"Yes", HUI_RESULT_YES, false, true},
      {"No", HUI_RESULT_NO, false, false},
      {"none of the three", kNoneOfThree, false, false},
      {"Yes, the save refused", HUI_RESULT_YES, true, false},
  };
  const std::string notSaved = "2|  " + Text(MSG_DAXR_NOT_SAVED);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NOTEHANDLE note = NewForm("Form old");
    if (c.refuseSave) EXPECT_EQ(ItemSetText(note, "RefuseSave", "1", 1), NOERROR);
    const NOTEID id = SaveAndClose(note);
    LoadNoteSet();
    Search("old", "new", SEARCH_MODE_FIND);
    m_run.decision = ReplaceEvery;
    m_answers = {c.answer};
    EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
    EXPECT_EQ(Title(m_db, id), c.saved ? "Form new" : "Form old");
    EXPECT_EQ(Logged(notSaved), !c.saved) << ::testing::PrintToString(m_log);
    EXPECT_EQ(m_run.replacedTotal, c.saved ? 1 : 0);
    EXPECT_TRUE(Logged(c.saved ? "1|Grand total replaced: 1" : "1|Grand total replaced: 0"));
    EXPECT_EQ(NoteDelete(m_db, id, 0), NOERROR);
  }

  char header[DB_INFO_SIZE] = "old title";
  ASSERT_EQ(DbInfoSet(m_db, header), NOERROR);
  m_selection.typeFlags[DESIGN_KIND_FORM] = 0;
  LoadNoteSet();
  Search("old", "new", SEARCH_MODE_FIND);
  m_run.decision = ReplaceEvery;
  m_answers = {kNoneOfThree};
  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  EXPECT_TRUE(Logged(notSaved)) << ::testing::PrintToString(m_log);
  EXPECT_EQ(m_run.replacedTotal, 0);
  ASSERT_EQ(DbInfoGet(m_db, header, sizeof header), NOERROR);
  EXPECT_STREQ(header, "old title");
}

// Replace All that would grow an item past the size an item holds: refused naming the item,
// counted as an error, the note unchanged; for a text item and a formula.
TEST_F(SearchErrors, AnItemThatWouldPassItsSizeLimitIsRefusedByName) {
  const std::string many(40000, 'x');
  struct Case {
    const char* item;
    std::function<void(NOTEHANDLE)> fill;
  };
  const Case cases[] = {
      {"$Comment",
       [&many](NOTEHANDLE note) {
         EXPECT_EQ(ItemSetText(note, "$Comment", many.data(), static_cast<uint16_t>(many.size())), NOERROR);
       }},
      {"$WindowTitle",
       [](NOTEHANDLE note) {
         rivov::testkit::AppendFormula(note, "$WindowTitle", "\"" + std::string(33000, 'x') + "\"");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
    EXPECT_EQ(ItemSetText(note, "$TITLE", "Big", 3), NOERROR);
    c.fill(note);
    const NOTEID id = SaveAndClose(note);
    const auto before = rivov::testkit::DumpItems(m_db, id);
    LoadNoteSet();
    Search("x", "yy", SEARCH_MODE_REPLACE_ALL);
    EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
    EXPECT_EQ(CountLogged("0|    The item '" + std::string(c.item) +
                          "' would pass its size limit of 64 KB with the replacement; the note was not changed."),
              1u)
        << ::testing::PrintToString(m_log);
    EXPECT_EQ(m_run.errors, 1);
    EXPECT_EQ(m_run.replacedTotal, 0);
    EXPECT_EQ(rivov::testkit::DumpItems(m_db, id), before);
    EXPECT_EQ(NoteDelete(m_db, id, 0), NOERROR);
  }
}

// Replace All commits its saves a part at a time: when a part's commit fails (here the files
// may not grow), each note it held is logged as not saved, is not counted as replaced and
// is an error, and the stored notes keep their old text.
TEST_F(SearchErrors, SavesWhoseCommitFailsAreTakenBack) {
  std::vector<NOTEID> forms;
  for (int i = 0; i < 3; ++i) {
    NOTEHANDLE note = NewForm("Form old " + std::to_string(i));
    const std::string text(20000, 'o');
    EXPECT_EQ(ItemSetText(note, "$Comment", text.data(), static_cast<uint16_t>(text.size())), NOERROR);
    forms.push_back(SaveAndClose(note));
  }
  LoadNoteSet();
  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto ignored = signal(SIGXFSZ, SIG_IGN);
  struct stat wal {};
  stat(data_dir_.File("search.nsf-wal").c_str(), &wal);
  const rlimit limited{static_cast<rlim_t>(wal.st_size) + 8192, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const KRVSTATUS status = Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, ignored);

  EXPECT_EQ(status, 0u);
  const size_t failed = Find("3|" + Text(STATUS_DB_IO));
  ASSERT_LT(failed + 6, m_log.size()) << ::testing::PrintToString(m_log);
  for (size_t i = 0; i < 3; ++i) {
    const std::string& element = m_log[failed + 1 + 2 * i];
    EXPECT_EQ(element.substr(element.find('|')), "|Form Form old " + std::to_string(i));
    EXPECT_EQ(m_log[failed + 2 + 2 * i], "2|  " + Text(MSG_DAXR_NOT_SAVED));
  }
  EXPECT_TRUE(Logged("1|Grand total replaced: 0"));
  EXPECT_EQ(m_run.errors, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Title(m_db, forms[static_cast<size_t>(i)]), "Form old " + std::to_string(i));
}

}  // namespace
