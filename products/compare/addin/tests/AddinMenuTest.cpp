// The compare menu add-in: set-up, update and command through the platform's add-in host
// as the client makes them, and the command's note order and captions with a recording
// comparison in place of the comparison window.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "AddinMenu.h"
#include "core/messages/FrameworkMessages.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "exported_names.h"
#include "fixture_notes.h"
#include "rivov/formula.h"
#include "rivov/rivov.h"
#include "winuser.h"

namespace {

// Must match the text in AddinMessages.cpp; the two change together.
constexpr char MENU_TEXT[] = "Varix of &2 Documents";
// Stands for a note that does not open. The tests probe it first and take the expected status from
// the platform instead of fixing a number.
constexpr NOTEID MISSING_NOTE = 0x7FF0;

// What the comparison was given: each side's "Subject" and caption.
struct Compared {
  std::string left, right, leftCaption, rightCaption;
};
// Global because NotePairComparison is a plain function pointer without a context argument. SetUp
// empties it for each test.
std::vector<Compared> g_compared;

std::string Subject(NOTEHANDLE note) {
  char text[256] = {};
  ItemGetText(note, "Subject", text, sizeof text);
  return text;
}

// Subjects are read here, while the notes are open; AddinCommand closes both as it returns. The
// captions must not be null, since they become std::string.
KRVSTATUS RecordComparison(NOTEHANDLE left, NOTEHANDLE right, const char* leftCaption, const char* rightCaption) {
  g_compared.push_back({Subject(left), Subject(right), leftCaption, rightCaption});
  return 0;
}

// Each test gets a database with one form, "Order", and three documents. The third names a form
// "Gone" that is not created, so it has no window title formula to take a caption from.
class AddinMenu : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    g_compared.clear();
    m_db = rivov::testkit::CreateDatabase("orders.nsf");
    // The formula turns the subject "first" into the caption "Order first".
    AddForm("Order", "\"Order \" + Subject");
    // The order of creation matters: the tests expect the document created earlier on the left.
    m_first = AddDocument("Order", "first");
    m_second = AddDocument("Order", "second");
    m_formless = AddDocument("Gone", "orphan");
    ASSERT_EQ(IdTableCreate(0, &m_selection), NOERROR);
  }
  void TearDown() override {
    IdTableDestroy(m_selection);
    DbClose(m_db);
  }
  // The ASSERT macros return from the function they stand in, so this helper has to be void, and a
  // failure here leaves the helper but not the calling SetUp. AddDocument returns an id and
  // therefore uses EXPECT.
  void AddForm(const std::string& name, const std::string& windowTitle) {
    NOTEHANDLE form = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(m_db, rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, name), 0, &form), NOERROR);
    DHANDLE formula = NULLHANDLE;
    uint16_t length = 0;
    ASSERT_EQ(FormulaCompile(windowTitle.data(), static_cast<uint16_t>(windowTitle.size()), nullptr, 0, &formula,
                             &length, nullptr, nullptr, nullptr),
              NOERROR);
    // 12 is the length of "$WindowTitle" without its terminator. The formula stays locked until
    // the append has read it, and is freed only afterwards.
    ASSERT_EQ(ItemAppend(form, 0, "$WindowTitle", 12, TYPE_FORMULA, MemLock(formula), length), NOERROR);
    MemUnlock(formula);
    MemFree(formula);
    ASSERT_EQ(NoteSave(form, 0), NOERROR);
    NoteClose(form);
  }
  NOTEID AddDocument(const std::string& form, const std::string& subject) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db, &note), NOERROR);
    ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size()));
    ItemSetText(note, "Subject", subject.data(), static_cast<uint16_t>(subject.size()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The table is reused by all cases of a test, so it is emptied before the ids go in.
  void Select(const std::vector<NOTEID>& ids) {
    IdTableClear(m_selection);
    for (NOTEID id : ids) IdTableInsert(m_selection, id, nullptr);
  }
  // Calls the command directly with the recorder, so no comparison window is involved and the
  // result can be read from g_compared.
  uint32_t Command() {
    ADDINMENU_COMMAND record{m_db, m_selection};
    return AddinCommand(&record, RecordComparison);
  }

  DBHANDLE m_db = NULLHANDLE;
  DHANDLE m_selection = NULLHANDLE;
  NOTEID m_first = 0, m_second = 0, m_formless = 0;
};

// The second case picks the same notes in reverse and expects the same sides, so picking order has
// no influence. The third picks the formless document first and still finds it on the right,
// captioned "Untitled Gone".
TEST_F(AddinMenu, TheCommandComparesTheFirstScannedNoteOnTheLeftUnderItsWindowTitle) {
  const struct {
    std::vector<NOTEID> selected;  // in the order the user picked them
    Compared expected;
  } cases[] = {
      {{m_first, m_second}, {"first", "second", "Order first", "Order second"}},
      {{m_second, m_first}, {"first", "second", "Order first", "Order second"}},
      {{m_formless, m_first}, {"first", "orphan", "Order first", "Untitled Gone"}},
  };
  for (const auto& c : cases) {
    // Without this the size check below would count the calls of earlier cases too.
    g_compared.clear();
    Select(c.selected);
    EXPECT_EQ(Command(), 0u);
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(g_compared.size(), 1u);
    const Compared& seen = g_compared[0];
    EXPECT_EQ(seen.left, c.expected.left);
    EXPECT_EQ(seen.right, c.expected.right);
    EXPECT_EQ(seen.leftCaption, c.expected.leftCaption);
    EXPECT_EQ(seen.rightCaption, c.expected.rightCaption);
  }
}

// One long text serves as the subject of one document and as the form name of the other, so both
// ways to a caption are cut: the computed title and the "Untitled" fallback.
TEST_F(AddinMenu, LongTitlesAndFormNamesAreCutAtWholeCharacters) {
  std::u16string wide;
  for (int i = 0; i < 200; ++i) wide += u"\u65e5";
  const CKRVString longText = FromWideString(wide);
  NOTEID titled = AddDocument("Order", longText.GetText());
  NOTEID untitled = AddDocument(longText.GetText(), "lost");
  Select({titled, untitled});
  ASSERT_EQ(Command(), 0u);
  ASSERT_EQ(g_compared.size(), 1u);
  for (const std::string& caption : {g_compared[0].leftCaption, g_compared[0].rightCaption}) {
    // More than 100 bytes shows that the text was shortened and not dropped.
    EXPECT_GT(caption.size(), 100u);
    EXPECT_LT(caption.size(), size_t(WINDOW_TITLE_MAX));
    // The whole-character length equals the full length only if the caption does not end inside a
    // character.
    EXPECT_EQ(WholeCharBytes(caption.data(), static_cast<uint32_t>(caption.size()), nullptr), caption.size());
  }
  // rfind with position 0 looks at the start only, which makes it a prefix test.
  EXPECT_EQ(g_compared[0].rightCaption.rfind("Untitled ", 0), 0u);
}

// The first three cases fail on the count and answer 0. The last two have the right count but a
// note that does not open; in the fourth the first note opens and the second does not, so the
// status of either side is passed on.
TEST_F(AddinMenu, AnythingButTwoOpenableNotesComparesNothing) {
  NOTEHANDLE probe = NULLHANDLE;
  const STATUS missing = NoteOpenById(m_db, MISSING_NOTE, 0, &probe);
  ASSERT_NE(missing, NOERROR);
  const struct {
    std::vector<NOTEID> selected;
    uint32_t answer;
  } cases[] = {
      {{}, 0},
      {{m_first}, 0},
      {{m_first, m_second, m_formless}, 0},
      {{m_first, MISSING_NOTE}, missing},
      {{MISSING_NOTE - 1, MISSING_NOTE}, missing},
  };
  for (const auto& c : cases) {
    Select(c.selected);
    EXPECT_EQ(Command(), c.answer) << c.selected.size();
  }
  ADDINMENU_COMMAND noSelection{m_db, NULLHANDLE};
  EXPECT_EQ(AddinCommand(&noSelection, RecordComparison), 0u);
  // One check at the end covers every case, as nothing empties g_compared in between.
  EXPECT_TRUE(g_compared.empty());
}

// The add-in as the client loads it: the host makes the three requests in turn.
class AddinThroughTheHost : public AddinMenu {
 protected:
  void SetUp() override {
    AddinMenu::SetUp();
    m_menu = CreatePopupMenu();
    AppendMenuW(m_menu, MF_STRING, COMMAND_ID, u"Varix");
    // The second entry is there to show that an update changes the add-in's own entry alone.
    AppendMenuW(m_menu, MF_STRING, OTHER_ID, u"Other");
  }
  void TearDown() override {
    DestroyMenu(m_menu);
    AddinMenu::TearDown();
  }
  // One call makes the set-up, update and command requests; `answers` is indexed by request
  // number.
  ADDINRUN Run(uint32_t context) {
    ADDINRUN run{};
    run.command_id = COMMAND_ID;
    run.menu_handle = reinterpret_cast<uintptr_t>(m_menu);
    run.context = context;
    run.database = m_db;
    run.selected_notes = m_selection;
    EXPECT_EQ(AddinRun("nntvarix", &run), NOERROR);
    return run;
  }
  // GetMenuState answers with all bits set for an id the menu lacks, so a missing entry would read
  // as greyed.
  bool Greyed(UINT id) const { return GetMenuState(m_menu, id, MF_BYCOMMAND) & MF_GRAYED; }

  static constexpr UINT COMMAND_ID = 4711, OTHER_ID = 4712;
  HMENU m_menu = nullptr;
};

// Ids that do not open keep the host's command request from reaching the real comparison and its
// window. Context 0x9 enables the entry because its low three bits are 1; 0x2 and 0x3 do not.
TEST_F(AddinThroughTheHost, TheEntryIsEnabledForTwoNotesSelectedInAView) {
  NOTEHANDLE probe = NULLHANDLE;
  const STATUS missing = NoteOpenById(m_db, MISSING_NOTE, 0, &probe);
  // Two selected ids that do not open: the entry is enabled, the command answers the status.
  const struct {
    std::vector<NOTEID> selected;
    uint32_t context;
    bool enabled;
  } cases[] = {
      {{MISSING_NOTE - 1, MISSING_NOTE}, 1, true},       {{MISSING_NOTE - 1, MISSING_NOTE}, 0x9, true},
      {{MISSING_NOTE - 1, MISSING_NOTE}, 0x2, false},    {{MISSING_NOTE - 1, MISSING_NOTE}, 0x3, false},
      {{}, 1, false},                                     {{m_first}, 1, false},
      {{m_first, m_second, m_formless}, 1, false},
  };
  for (const auto& c : cases) {
    Select(c.selected);
    // The entry starts in the opposite state, so an update that did nothing would fail the case.
    EnableMenuItem(m_menu, COMMAND_ID, MF_BYCOMMAND | (c.enabled ? MF_GRAYED : MF_ENABLED));
    const ADDINRUN run = Run(c.context);
    EXPECT_STREQ(run.menu_text, MENU_TEXT);
    EXPECT_EQ(run.answers[ADDIN_REQUEST_SETUP], ADDIN_SETUP_ANSWER);
    EXPECT_EQ(run.answers[ADDIN_REQUEST_UPDATE], ADDIN_DONE);
    EXPECT_EQ(Greyed(COMMAND_ID), !c.enabled) << c.selected.size() << " " << c.context;
    EXPECT_FALSE(Greyed(OTHER_ID));
    // The command looks at the selection and not at the context, so a greyed entry with two ids
    // still answers the status.
    EXPECT_EQ(run.answers[ADDIN_REQUEST_COMMAND], c.selected.size() == 2 ? missing : 0u);
  }
  // Without a selection table the entry is greyed too.
  ADDINRUN run{};
  // `selected_notes` stays null here from the empty initializer.
  run.command_id = COMMAND_ID;
  run.menu_handle = reinterpret_cast<uintptr_t>(m_menu);
  run.context = 1;
  ASSERT_EQ(AddinRun("nntvarix", &run), NOERROR);
  EXPECT_TRUE(Greyed(COMMAND_ID));
  EXPECT_EQ(run.answers[ADDIN_REQUEST_COMMAND], 0u);
}

// Both set-ups and the update go to the same loaded module, because the id is kept in that
// module's global.
TEST_F(AddinThroughTheHost, ASetUpWhoseIdIsKeptElsewhereStillWritesTheTextAndKeepsTheEarlierId) {
  const std::string library =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libnntvarix.so";
  void* module = dlopen(library.c_str(), RTLD_NOW);
  ASSERT_NE(module, nullptr) << dlerror();
  auto proc = reinterpret_cast<ADDINMENUPROC>(dlsym(module, "AddinMenuProc"));
  ASSERT_NE(proc, nullptr);
  ADDINMENU_SETUP setup{};
  setup.CommandId = COMMAND_ID;
  EXPECT_EQ(proc(ADDIN_REQUEST_SETUP, &setup), ADDIN_SETUP_ANSWER);
  ADDINMENU_SETUP kept{};
  kept.CommandId = OTHER_ID;
  kept.CommandKept = 1;
  // A nonzero value, so that the check for 0 below proves the set-up cleared it.
  kept.Reserved = 0x5A5A;
  EXPECT_EQ(proc(ADDIN_REQUEST_SETUP, &kept), ADDIN_SETUP_ANSWER);
  EXPECT_STREQ(kept.Text, MENU_TEXT);
  EXPECT_EQ(kept.Reserved, 0);
  Select({MISSING_NOTE - 1, MISSING_NOTE});
  ADDINMENU_UPDATE update{reinterpret_cast<uintptr_t>(m_menu), 1, m_selection};
  // Both entries start greyed; the one the update enables reveals which id was kept.
  EnableMenuItem(m_menu, COMMAND_ID, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(m_menu, OTHER_ID, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(proc(ADDIN_REQUEST_UPDATE, &update), ADDIN_DONE);
  EXPECT_FALSE(Greyed(COMMAND_ID));
  EXPECT_TRUE(Greyed(OTHER_ID));
  EXPECT_EQ(proc(7, &update), 0u);  // an unknown request does nothing
  // `proc` points into the module and must not be called after this.
  dlclose(module);
}

// Compares the complete set of names, so an additional export fails as well as a missing one.
TEST(AddinLibrary, ExportsOnlyTheMenuEntry) {
  // The library is looked up beside the test program, whatever the working directory is.
  const std::string library =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/libnntvarix.so";
  EXPECT_EQ(win::testkit::ExportedNames(library), std::set<std::string>{"AddinMenuProc"});
}

}  // namespace
