// Whole runs: the settings lines, the totals and the notes turned away, the note pass's
// naming, questions and saving, the header and access-control passes, the design hidden
// by its database and the user break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "CompositeRecordBuilder.h"
#include "ReportTestSupport.h"
#include "RunFixture.h"
#include "formula_item.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/acl.h"
#include "rivov/db.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// Runs the search over notes, the database header and the access-control list of a test database,
// and checks what it logs, counts and stores. A test first builds its notes and usually loads the
// note set, then gives texts and mode to Search, and starts the work with Run for a whole scope or
// SearchNote for a single note id. Results are read from three places: the log lines in m_log,
// written as level, bar and text; the totals in m_run; and the notes or header read back from
// m_db. The record m_run is shared by the runs of one test, so state that one case leaves behind
// has to be reset before the next.
class SearchPasses : public RunFixture {};

// Matching reads "All" for options of 0, but stays empty after the colon when MATCH_EXPRESSION is
// the only option, so "All" depends on the options being zero and not on the list of names being
// empty.
TEST_F(SearchPasses, SettingsLinesNameTheActionOptionsAndWhatIsSearched) {
  struct Case {
    int32_t mode;
    int32_t options;
    int32_t scope;
    std::vector<std::string> lines;
  };
  // In the third row 0x1C has three bits set, 0x04, 0x08 and 0x10, and the line lists three names
  // for them. Scopes with a document part add a fourth line that tells how the documents are
  // chosen.
  const Case cases[] = {
      {SEARCH_MODE_FIND, 0, SEARCH_SCOPE_DESIGN,
       {"1|Action performed: Find", "1|Matching: All", "1|Searching: Design"}},
      {SEARCH_MODE_REPLACE_ALL, MATCH_EXPRESSION, SEARCH_SCOPE_VIEW,
       {"1|Action performed: Replace All", "1|Matching: ", "1|Searching: Data",
        "1|Searching data by: View ( Orders )"}},
      {SEARCH_MODE_FIND_ALL, 0x1C, SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_FORMULA,
       {"1|Action performed: Find All", "1|Matching: Whole word, Accent, Case", "1|Searching: Design, Data",
        "1|Searching data by: Formula ( Form = \"Invoice\" )"}},
  };
  // Both the view name and the formula text are filled for all rows, so a row passes only if the
  // scope decides which of the two is printed.
  std::snprintf(m_run.viewName, sizeof m_run.viewName, "Orders");
  m_run.dataSelectionText.SetCString("Form = \"Invoice\"");
  for (const Case& c : cases) {
    // The comparison below is with the whole log, so lines of the previous row would make it fail.
    m_log.clear();
    m_run.mode = c.mode;
    m_run.matchOptions = c.options;
    m_run.scope = c.scope;
    m_run.LogSettings();
    EXPECT_EQ(m_log, c.lines) << c.options;
  }
}

// The set holds 10 notes, 4 forms and 6 views. The views are turned away, which leaves 4 forms,
// and the header adds one, giving the 5 in the searched total.
TEST_F(SearchPasses, NotesTurnedAwayAreCountedDownWithoutALineOrReportElement) {
  std::vector<NOTEID> forms;
  for (int i = 0; i < 4; ++i) forms.push_back(AddForm("Form old " + std::to_string(i)));
  for (int i = 0; i < 6; ++i) rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_VIEW, "View old " + std::to_string(i));
  LoadNoteSet();
  ASSERT_EQ(m_set->GetCount(), 10);
  Search("old", "new", SEARCH_MODE_FIND_ALL);

  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  EXPECT_TRUE(Logged("1|Total Notes Searched: 5"));
  EXPECT_TRUE(Logged("1|Grand total found: 4"));
  EXPECT_TRUE(Logged("1|Grand total replaced: 0"));
  EXPECT_EQ(m_status, "Finished.");
  // A view's title must not show up in any line, so turning a note away is silent and shows only
  // in the lower total.
  for (const std::string& line : m_log) EXPECT_EQ(line.find("View old"), std::string::npos) << line;
  // Each form has one hit, in its title, so the four per-note totals add up to the grand total of
  // 4.
  EXPECT_EQ(CountLogged("1|  Total Found on note: 1"), 4u);

  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  // The sequence number is read before the replacing run, because the check after it is relative:
  // one more means the form was saved exactly once.
  const uint32_t before = Sequence(m_db, forms[0]);
  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  EXPECT_TRUE(Logged("1|Grand total replaced: 4"));
  EXPECT_EQ(Sequence(m_db, forms[0]), before + 1);
  EXPECT_EQ(Title(m_db, forms[0]), "Form new 0");
}

// Elements that lack an item their kind usually has are searched in every item they hold,
// without an error: a form without a body, an agent without an action, a navigator without
// a layout. Replace All changes them and saves them.
TEST_F(SearchPasses, EveryItemThereIsSearchedWhenAnotherIsMissing) {
  // Each item is a name and a text, and found is the number of hits expected over all of them.
  struct Case {
    uint16_t noteClass;
    const char* flags;
    DesignElementKind kind;
    std::vector<std::pair<const char*, const char*>> items;
    int32_t found;
  };
  // The form row has one "old" each in title, script and comment, which makes 3. The agent has it
  // in title and script, the navigator in title and comment, so both expect 2.
  const Case cases[] = {
      {NOTE_CLASS_FORM, "", DESIGN_KIND_FORM, {{"$TITLE", "Orders old"}, {"$$FormScript", "' old\n"}, {"$Comment", "old"}}, 3},
      {NOTE_CLASS_FILTER, "f", DESIGN_KIND_AGENT,
       {{"$TITLE", "Agent old"}, {"$AgentHScript", "Sub Initialize\n  ' old\nEnd Sub\n"}}, 2},
      {NOTE_CLASS_VIEW, "G", DESIGN_KIND_NAVIGATOR, {{"$TITLE", "Map old"}, {"$Comment", "old"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.front().second);
    NOTEHANDLE note = NewNote(c.noteClass, c.flags);
    for (const auto& [name, text] : c.items)
      EXPECT_EQ(ItemSetText(note, name, text, static_cast<uint16_t>(strlen(text))), NOERROR);
    // The note has to be stored before LoadNoteSet, which collects the notes of the database.
    const NOTEID id = SaveAndClose(note);
    // The kind is switched on for this case alone, and switched off again at the end of the loop
    // body.
    m_selection.typeFlags[c.kind] = 1;
    LoadNoteSet();
    // Find All comes first, while the texts still hold "old"; after Replace All there would be
    // nothing left to count.
    for (int32_t mode : {int32_t{SEARCH_MODE_FIND_ALL}, int32_t{SEARCH_MODE_REPLACE_ALL}}) {
      Search("old", "new", mode);
      // Leaving the header out keeps the totals to the hits of the one note under test.
      EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN | SEARCH_SCOPE_NO_HEADER), 0u);
      EXPECT_EQ(m_run.errors, 0);
      // The same count is expected in both modes, so the second run must start from zero: the form
      // row expects 3 and 3, not 3 and 6.
      EXPECT_EQ(m_run.foundTotal, c.found);
      EXPECT_EQ(m_run.replacedTotal, mode == SEARCH_MODE_REPLACE_ALL ? c.found : 0);
      EXPECT_FALSE(Logged("3|  Item not found"));
    }
    // The stored items are checked as raw bytes after the Replace All run, so a text that was
    // changed in memory but not saved would be caught here.
    for (const auto& item : rivov::testkit::DumpItems(m_db, id))
      EXPECT_EQ(std::string(item.value.begin(), item.value.end()).find("old"), std::string::npos) << item.name;
    // Deleting the note keeps it out of the next case's note set and totals.
    EXPECT_EQ(NoteDelete(m_db, id, 0), NOERROR);
    m_selection.typeFlags[c.kind] = 0;
  }
}

// The document's Form item leads to the form, whose window title formula yields the name shown in
// the path.
TEST_F(SearchPasses, ADataDocumentIsNamedAfterItsWindowTitle) {
  NOTEHANDLE form = NewForm("Invoice");
  rivov::testkit::AppendFormula(form, "$WindowTitle", "\"Invoice\"");
  SaveAndClose(form);
  NOTEHANDLE document = NewNote(NOTE_CLASS_DOCUMENT);
  EXPECT_EQ(ItemSetText(document, "Form", "Invoice", 7), NOERROR);
  EXPECT_EQ(ItemSetText(document, "Subject", "old", 3), NOERROR);
  const NOTEID id = SaveAndClose(document);
  LoadNoteSet();
  Search("old", "new", SEARCH_MODE_FIND_ALL);
  // The path is emptied first so that entry 0, read below, belongs to this document.
  m_path->Unwind();
  m_run.location = m_path;

  // SearchNote takes the id directly, so the document needs no view or formula to select it.
  EXPECT_EQ(SearchNote(m_db, 0, &id, &m_run), 0u);
  char expected[64];
  // The id is padded to eight hexadecimal digits: an id of 0x8fa would appear as 0x000008fa.
  std::snprintf(expected, sizeof expected, "Document 'Invoice' (0x%.8x)", static_cast<unsigned>(id));
  ASSERT_GE(m_path->GetDepth(), 1u);
  EXPECT_EQ(std::string(m_path->GetEntry(0).name.GetText()), expected);
  // Only Subject holds "old"; the Form item with "Invoice" adds no hit.
  EXPECT_EQ(m_run.foundTotal, 1);
}

// Saving must not change whether a note is signed: a signed one is signed again after the change,
// an unsigned one gets no signature. Agents also receive a version item when they are saved.
TEST_F(SearchPasses, AChangedNoteIsSavedOnceAndKeepsWhetherItWasSigned) {
  struct Case {
    uint16_t noteClass;
    const char* flags;
    bool signedBefore;
    int32_t options;
    bool signedAfter;
    bool stamped;  // "$AssistVersion"
  };
  // The third row sets SEARCH_OPTION_KEEP_SIGNATURES on an unsigned form and still expects no
  // signature, so the option alone does not cause signing.
  const Case cases[] = {
      {NOTE_CLASS_FORM, "", true, 0, true, false},
      {NOTE_CLASS_FORM, "", false, 0, false, false},
      {NOTE_CLASS_FORM, "", false, SEARCH_OPTION_KEEP_SIGNATURES, false, false},
      {NOTE_CLASS_FILTER, "f", true, 0, true, true},  // an agent
      {NOTE_CLASS_DOCUMENT, "", false, 0, false, false},  // a profile document
  };
  // Agents and profile documents are switched on here for all rows.
  m_selection.typeFlags[DESIGN_KIND_AGENT] = 1;
  m_selection.typeFlags[DESIGN_KIND_PROFILE_DOCUMENT] = 1;
  for (const Case& c : cases) {
    // NewForm gives the form its title; the other kinds get theirs on the next line, so that Title
    // can be checked in the same way for all of them.
    NOTEHANDLE note = c.noteClass == NOTE_CLASS_FORM ? NewForm("Form old") : NewNote(c.noteClass, c.flags);
    if (c.noteClass != NOTE_CLASS_FORM) EXPECT_EQ(ItemSetText(note, "$TITLE", "Form old", 8), NOERROR);
    if (c.noteClass == NOTE_CLASS_FILTER) rivov::testkit::AppendFormula(note, "$AssistAction", "@True");
    // The item name makes the document a profile document; 21 is the length of the text.
    if (c.noteClass == NOTE_CLASS_DOCUMENT) EXPECT_EQ(ItemSetText(note, "$Name", "$profile_008settings_", 21), NOERROR);
    // The signature has to be made before SaveAndClose, or the stored note would be unsigned and
    // the row would test something else.
    if (c.signedBefore) EXPECT_EQ(NoteSign(note), NOERROR);
    const NOTEID id = SaveAndClose(note);
    const uint32_t before = Sequence(m_db, id);
    m_run.options = c.options;
    Search("old", "new", SEARCH_MODE_REPLACE_ALL);
    EXPECT_EQ(SearchNote(m_db, 0, &id, &m_run), 0u);

    // Exactly one step is allowed. A separate save for the signature or the version item would
    // raise the sequence number by two.
    EXPECT_EQ(Sequence(m_db, id), before + 1) << c.noteClass << " " << c.signedBefore;
    NOTEHANDLE saved = NULLHANDLE;
    // The note is opened again from the database, so signature and items are those that were
    // stored.
    ASSERT_EQ(NoteOpenById(m_db, id, 0, &saved), NOERROR);
    int isSigned = 0, isSealed = 0;
    EXPECT_EQ(NoteSignedState(saved, &isSigned, &isSealed), NOERROR);
    EXPECT_EQ(isSigned != 0, c.signedAfter) << c.noteClass << " " << c.signedBefore << " " << c.options;
    // ItemInfo with null outputs serves only to ask whether the item exists.
    EXPECT_EQ(ItemInfo(saved, "$AssistVersion", 14, nullptr, nullptr, nullptr, nullptr) == NOERROR, c.stamped);
    NoteClose(saved);
    EXPECT_EQ(Title(m_db, id), "Form new");
  }
}

// The first answer, Cancel, throws the pass away and starts the note over; the second, Yes, saves
// it. The totals of the discarded pass must not stay in the sum.
TEST_F(SearchPasses, CancelInTheSaveQuestionSearchesTheNoteAgainAndLogsItsTotalsOnce) {
  const NOTEID id = AddForm("Form old");
  Search("old", "new", SEARCH_MODE_FIND);
  // ReplaceEvery takes the place of the replace dialog, so the save question is the only thing the
  // scripted answers have to cover.
  m_run.decision = ReplaceEvery;
  m_answers = {HUI_RESULT_CANCEL, HUI_RESULT_YES};

  EXPECT_EQ(SearchNote(m_db, 0, &id, &m_run), 0u);
  const auto restart = std::find(m_log.begin(), m_log.end(), "2|  " + Text(MSG_DAXR_RESTARTING));
  ASSERT_NE(restart, m_log.end()) << ::testing::PrintToString(m_log);
  // The line after the restart says that the first pass was not saved, which ties the two messages
  // to the same Cancel.
  EXPECT_EQ(*(restart + 1), "2|  " + Text(MSG_DAXR_NOT_SAVED));
  EXPECT_EQ(CountLogged("1|  Total Found on note: 1"), 1u);
  EXPECT_EQ(CountLogged("1|  Total Replaced on note: 1"), 1u);
  // Two passes found the one hit twice, but only the pass that was kept counts, so the total is 1
  // and not 2.
  EXPECT_EQ(m_run.foundTotal, 1);
  size_t questions = 0;
  // A result of 0 from rfind with start position 0 means that the line begins with the question;
  // each such line adds one.
  for (const std::string& line : m_log) questions += line.rfind("box|Save changes to Form Form old?", 0) == 0;
  EXPECT_EQ(questions, 2u);
}

// The form would give a second hit if its design were searched, so a grand total of 1 shows that
// it was skipped while the run itself still ends with status 0.
TEST_F(SearchPasses, ADesignHiddenByItsDatabaseIsSkippedButTheHeaderIsSearched) {
  AddForm("Form old");
  LoadNoteSet();
  DBREPLICAINFO info{};
  ASSERT_EQ(DbReplicationInfoGet(m_db, &info), NOERROR);
  // The flag is added to those read from the database, so its other replication settings stay as
  // they are.
  info.Flags |= REPLFLG_HIDDEN_DESIGN;
  ASSERT_EQ(DbReplicationInfoSet(m_db, &info), NOERROR);
  char header[DB_INFO_SIZE] = "old title";
  ASSERT_EQ(DbInfoSet(m_db, header), NOERROR);
  Search("old", "new", SEARCH_MODE_FIND_ALL);

  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  EXPECT_TRUE(Logged("3|" + Text(MSG_DAXR_DESIGN_HIDDEN)));
  EXPECT_TRUE(Logged("1|Grand total found: 1"));  // the header's title, not the form
}

// The header's four fields: title, categories, class and design class, each holding "old".
void OldHeader(char (&header)[DB_INFO_SIZE]) {
  // The fields are set one by one into the same buffer, so it has to begin as an empty string.
  header[0] = '\0';
  const char* values[] = {"old title", "old categories", "old class", "old template"};
  // The field number also indexes the array, so the texts have to stand in the order of the field
  // constants, starting at title. The fatal assertion in the loop needs a function that returns
  // void.
  for (uint16_t field = INFOFIELD_TITLE; field <= INFOFIELD_DESIGN_CLASS; ++field)
    ASSERT_EQ(DbInfoFieldSet(header, sizeof header, field, values[field]), NOERROR);
}

// Each header field after a run, read back from the database.
std::vector<std::string> HeaderFields(DBHANDLE db) {
  char info[DB_INFO_SIZE] = {};
  // A function with a return value cannot use the fatal ASSERT macros, so a failed read is
  // recorded here and the empty buffer is read on.
  EXPECT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
  std::vector<std::string> fields;
  for (uint16_t field = INFOFIELD_TITLE; field <= INFOFIELD_DESIGN_CLASS; ++field) {
    // One more than the longest field leaves room for the terminating null.
    char value[DB_INFO_FIELD_MAX + 1] = {};
    DbInfoFieldGet(info, field, value, sizeof value);
    fields.emplace_back(value);
  }
  return fields;
}

// The header's fields and the access-control list: searched find-only in Find All, the
// list left out in Replace All, and never written.
TEST_F(SearchPasses, HeaderAndAccessControlList) {
  // The same header text is stored twice in this test: once for the first two runs, and again for
  // the third after Replace All has changed it.
  char header[DB_INFO_SIZE] = {};
  OldHeader(header);
  ASSERT_EQ(DbInfoSet(m_db, header), NOERROR);
  DHANDLE acl = NULLHANDLE;
  ASSERT_EQ(AclCreate(&acl), NOERROR);
  ASSERT_EQ(AclAdminServerSet(acl, "CN=old server"), NOERROR);
  ASSERT_EQ(AclRoleNameSet(acl, 5, "[old]"), NOERROR);
  ASSERT_EQ(AclRoleNameSet(acl, 7, "[older]"), NOERROR);  // slot 6 stays empty
  ACL_PRIVILEGES roles{};
  // Bit n stands for role slot n, so bits 5 and 7 give the entry the two roles named above and
  // nothing for the empty slot.
  roles.BitMask[0] = (1u << 5) | (1u << 7);
  ASSERT_EQ(AclEntryAdd(acl, "CN=old user", 6, &roles, 0), NOERROR);
  ASSERT_EQ(AclStore(m_db, acl, 0), NOERROR);
  // The list has been stored, so the copy in memory is freed here; the variable later takes the
  // handle that AclRead returns.
  MemFree(acl);
  LoadNoteSet();

  Search("old", "new", SEARCH_MODE_FIND_ALL);
  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  // Server, two roles, the entry's name and its two roles.
  const auto aclTotal = std::find(m_log.begin(), m_log.end(), "1|  Total Found on note: 6");
  ASSERT_NE(aclTotal, m_log.end());
  // No replaced total may follow the found total, since the list is only searched.
  EXPECT_EQ((aclTotal + 1)->find("Total Replaced"), std::string::npos);
  EXPECT_TRUE(Logged("1|Grand total found: 10"));  // four header fields and six in the list

  Search("old", "new", SEARCH_MODE_REPLACE_ALL);
  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  // Only the four header fields are left in the count; the six hits of the list are missing
  // because Replace All does not search it.
  EXPECT_TRUE(Logged("1|Grand total found: 4"));
  const std::vector<std::string> replaced{"new title", "new categories", "new class", "new template"};
  EXPECT_EQ(HeaderFields(m_db), replaced);
  ASSERT_EQ(AclRead(m_db, &acl), NOERROR);
  char role[ACL_ROLE_NAME_SIZE] = {};
  EXPECT_EQ(AclRoleNameGet(acl, 5, role, sizeof role), NOERROR);
  // The role is read from the stored list after the replacing run and must still have its old
  // name.
  EXPECT_STREQ(role, "[old]");
  MemFree(acl);

  // Cancel searches the header again; Yes writes it.
  ASSERT_EQ(DbInfoSet(m_db, header), NOERROR);
  Search("old", "new", SEARCH_MODE_FIND);
  m_run.decision = ReplaceEvery;
  m_answers = {HUI_RESULT_CANCEL, HUI_RESULT_YES};
  // The replacements of the first pass are dropped on Cancel, the second pass makes them again and
  // Yes writes them, so the fields end up the same as after Replace All.
  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  EXPECT_EQ(CountLogged("2|  " + Text(MSG_DAXR_RESTARTING)), 1u);
  EXPECT_EQ(HeaderFields(m_db), replaced);
}

// Reports a break the first time the run asks.
uint16_t UserBreak() { return STATUS_STOPPED; }

TEST_F(SearchPasses, AUserBreakStopsTheRunWithoutTotals) {
  AddForm("Form old");
  LoadNoteSet();
  m_run.userBreakCheck = UserBreak;
  Search("old", "new", SEARCH_MODE_FIND_ALL);
  // The status of the break comes back from Run instead of 0, so a caller can tell a stopped run
  // from a finished one.
  EXPECT_TRUE(IsStatus(Run(SEARCH_SCOPE_DESIGN), STATUS_STOPPED));
  for (const std::string& line : m_log) EXPECT_EQ(line.find("Total Notes Searched"), std::string::npos);
  EXPECT_NE(m_status, "Finished.");
}

// The documents of a view, or those a formula selects; an empty view counts nothing.
TEST_F(SearchPasses, DocumentsByViewAndByFormula) {
  // The view is created while the database has no documents, which gives the empty case first; the
  // same view then serves the run with three.
  rivov::testkit::AddSortedView(m_db, "Orders", "Subject");
  LoadNoteSet();
  std::snprintf(m_run.viewName, sizeof m_run.viewName, "Orders");
  Search("old", "new", SEARCH_MODE_FIND_ALL);
  // Without the design scope the header is not counted either, so the total is 0.
  EXPECT_EQ(Run(SEARCH_SCOPE_VIEW), 0u);
  EXPECT_TRUE(Logged("1|Total Notes Searched: 0")) << ::testing::PrintToString(m_log);

  // All three documents are searched, but "other" does not contain "old", which gives 3 searched
  // and 2 found.
  for (const char* subject : {"old 1", "old 2", "other"}) {
    NOTEHANDLE document = NewNote(NOTE_CLASS_DOCUMENT);
    EXPECT_EQ(ItemSetText(document, "Subject", subject, static_cast<uint16_t>(strlen(subject))), NOERROR);
    SaveAndClose(document);
  }
  EXPECT_EQ(Run(SEARCH_SCOPE_VIEW), 0u);
  EXPECT_TRUE(Logged("1|Total Notes Searched: 3")) << ::testing::PrintToString(m_log);
  EXPECT_TRUE(Logged("1|Grand total found: 2"));

  constexpr char kSelection[] = "SELECT Subject = \"old 2\"";
  uint16_t length = 0;
  // The length passed leaves out the terminating null. The handle of the compiled formula goes
  // straight into the run record, where the formula scope takes it from.
  ASSERT_EQ(FormulaCompile(kSelection, sizeof kSelection - 1, nullptr, 0, &m_run.dataFormula, &length, nullptr,
                           nullptr, nullptr),
            NOERROR);
  // The formula matches only the subject "old 2", so one document is searched and one hit found.
  EXPECT_EQ(Run(SEARCH_SCOPE_FORMULA), 0u);
  EXPECT_TRUE(Logged("1|Total Notes Searched: 1")) << ::testing::PrintToString(m_log);
  EXPECT_TRUE(Logged("1|Grand total found: 1"));
}

}  // namespace

namespace {

// Two fields with one name after replacing: never saved; Yes searches the note again, No
// and Replace All give up the note as an error.
TEST_F(SearchPasses, TwoFieldsWithOneNameAfterReplacing) {
  using composite_test::Field;
  using composite_test::Paragraph;
  NOTEHANDLE note = NewNote(NOTE_CLASS_FORM);
  EXPECT_EQ(ItemSetText(note, "$TITLE", "Fields", 6), NOERROR);
  // Replacing "Old" by "New" turns OldName into NewName, which the body already holds as its
  // second field.
  const std::string body = composite_test::Records({Paragraph(), Field("OldName"), Field("NewName")});
  EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), NOERROR);
  const NOTEID id = SaveAndClose(note);
  // The stored items are recorded once, and every case is compared with them, since none may
  // change the note.
  const auto before = rivov::testkit::DumpItems(m_db, id);
  struct Case {
    int32_t mode;
    std::deque<HUIVALUE> answers;
    size_t restarts;
  };
  // Replace All asks nothing. In the last row Yes restarts the note, the same clash comes up
  // again, and No then gives it up.
  const Case cases[] = {
      {SEARCH_MODE_REPLACE_ALL, {}, 0},
      {SEARCH_MODE_FIND, {HUI_RESULT_NO}, 0},
      {SEARCH_MODE_FIND, {HUI_RESULT_YES, HUI_RESULT_NO}, 1},
  };
  for (const Case& c : cases) {
    Search("Old", "New", c.mode);
    m_run.decision = ReplaceEvery;
    // Each case is expected to add one error, so the count must start at zero.
    m_run.errors = 0;
    m_answers = c.answers;
    m_log.clear();
    // Giving up the note is counted as an error but does not fail the call, so a run could go on
    // with the next note.
    EXPECT_EQ(SearchNote(m_db, 0, &id, &m_run), 0u);
    // The clash is reported once for each pass: one restart means two passes and two messages.
    EXPECT_EQ(CountLogged("2|  " + Text(MSG_DAXR_DUPLICATE_FIELDS)), c.restarts + 1) << ::testing::PrintToString(m_log);
    EXPECT_EQ(CountLogged("2|  " + Text(MSG_DAXR_RESTARTING)), c.restarts);
    EXPECT_EQ(CountLogged("2|  " + Text(MSG_DAXR_NOT_SAVED)), 1u);
    EXPECT_EQ(m_run.errors, 1);
    // An empty queue shows that as many questions were asked as answers were planned.
    EXPECT_TRUE(m_answers.empty());
    EXPECT_EQ(rivov::testkit::DumpItems(m_db, id), before);
  }
}

}  // namespace

namespace {

// A run with a report writes its totals on the summary document, not into its body.
TEST_F(SearchPasses, TheTotalsGoOnTheReportSummary) {
  // The template has to be in the data directory before the report is opened.
  std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  const std::string path = "report.nsf";
  AddForm("Form old");
  LoadNoteSet();
  Search("old", "new", SEARCH_MODE_FIND_ALL);
  ASSERT_EQ(m_run.report.Open(path.c_str(), m_db, "Reports", "Nightly", 0), 0u);
  m_run.reportEnabled = 1;
  // With this at 0 the run does not keep the callbacks that are installed.
  m_run.keepCallbacks = 0;

  EXPECT_EQ(Run(SEARCH_SCOPE_DESIGN), 0u);
  // The run has switched the report off by the time it returns, and the documents are read only
  // after that.
  EXPECT_EQ(m_run.reportEnabled, 0);
  const std::vector<ReportDocument> documents = report_support::ReadDocuments(path.c_str());
  // The summary is recognised by its searched total, which is not negative there.
  const auto summary = std::find_if(documents.begin(), documents.end(),
                                    [](const ReportDocument& d) { return d.searched >= 0; });
  ASSERT_NE(summary, documents.end());
  EXPECT_EQ(summary->searched, 2);  // the form and the header
  EXPECT_EQ(summary->found, 1);
  EXPECT_EQ(summary->replaced, 0);
  EXPECT_EQ(summary->errors, 0);
  // The totals must stand in the items only, so no text run of the body may hold the line.
  for (const auto& paragraph : summary->paragraphs)
    for (const ReportRun& run : paragraph) EXPECT_EQ(run.text.find("Total Notes Searched"), std::string::npos);
}

}  // namespace
