// ndbnolva's C interface as a script or program loads it: exactly its exports, the crossed
// version-1 pair and the "2" forms with the hook loaded, the option bits a script may not
// set, whole-database answers, versions, both reports and the message texts; and the
// hook's absence tolerated while another ping failure is returned.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "HookFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/version/VersionOptions.h"
#include "exported_names.h"
#include "libloaderapi.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "templates_out_of_reach.h"
#include "win/module.h"

namespace {

// Loads the library at run time and reaches its entries by export name, so the tests call what a
// script or program would call. Nolva() keeps one module handle for the whole process, and Export
// casts an address found in it to the signature a test names. Tests on the fixture first build a
// data directory and start the platform, then act through the exports and read the outcome back
// from the databases, so a status of 0 alone does not pass. The two tests outside the fixture need
// no database: one compares the export table, the other the message texts of two copies of the
// library.
HMODULE Nolva() {
  static HMODULE module = LoadLibraryW(u"ndbnolva.dll");
  return module;
}

// The cast checks nothing, so Proc has to repeat the export's parameter list exactly. A missing
// name is recorded as a failure, but EXPECT does not stop the test and the null pointer is still
// returned.
template <typename Proc>
Proc Export(const char* name) {
  auto proc = reinterpret_cast<Proc>(GetProcAddress(Nolva(), name));
  EXPECT_NE(proc, nullptr) << name;
  return proc;
}

using NoteProc = KRVSTATUS (*)(DBHANDLE, NOTEID, const char*, uint32_t);
using NoteProc1 = KRVSTATUS (*)(DBHANDLE, NOTEID, const char*, uint32_t, uint32_t);
using VersionProc = KRVSTATUS (*)(const char*, const char*, const char*, uint32_t, uint32_t);
using ChangeListProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*, const char*, uint32_t);
using CheckoutReportProc = KRVSTATUS (*)(const char*, const char*, const char*, const char*);
using AllCheckedInProc = KRVSTATUS (*)(DBHANDLE, uint8_t*);

// Expected where a check-out asks for a comment and no callback is there to supply one.
constexpr KRVSTATUS CANCELLED = 101679;

// Calls a version-1 export with its unused fifth argument.
NoteProc1 Version1(const char* name) { return Export<NoteProc1>(name); }

// Each test calls a start step itself instead of relying on SetUp, because one of them has to run
// without the hook and without names.nsf.
class NolvaExports : public HookFixture {
 protected:
  // Leaves m_addins as the fixture sets it, which keeps the hook loaded. names.nsf only has to
  // exist, so it is closed as soon as it is made. The template is copied under the name
  // vezezed.izi, the same file the change list test removes later to provoke the missing template
  // status. A failed ASSERT here leaves only this helper, not the calling test.
  void StartWithHook() {
    ASSERT_NE(Nolva(), nullptr);
    Start(KIT_TYPE_CLIENT);
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File("vezezed.izi"));
  }
  // Works on orders.nsf by path, not through the open handle m_orders. The fourth argument stays 0
  // and uiWord goes into the fifth, the one NOLVAMakeVersion does not have. The default comment is
  // not empty, so a test has to pass "" to get an empty one.
  KRVSTATUS MakeVersion(const char* label, const char* comment = "release", uint32_t uiWord = 0) {
    return Export<VersionProc>("NOLVAMakeVersionImp")("orders.nsf", label, comment, 0, uiWord);
  }
  // The report path is last here so that it can have a default, although the export takes it
  // second, before the title and the two labels.
  KRVSTATUS ChangeList(const char* first, const char* second, uint32_t flags = 0x0001,
                       const char* report = "changes.nsf") {
    // The title is fixed to "Changes", which the test later reads back from the new database.
    return Export<ChangeListProc>("NOLVACreateChangeList")("orders.nsf", report, "Changes", first, second, flags);
  }
  // An empty string stands for an element nobody holds; the tests compare with "" after a check-in
  // and after a refused or cancelled check-out.
  std::string Owner(NOTEID id) { return Text(id, CHECK_OUT_OWNER_ITEM); }
  static std::string Title(const char* path) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(path, &db) != NOERROR) return "<none>";
    // The extra byte leaves room for the terminator after a title of full length.
    char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
    DbInfoGet(db, info, sizeof info);
    DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
    DbClose(db);
    return title;
  }
  // Counts by searching for notes of the document class with no formula, so design elements are
  // left out. A database that does not open counts as 0, so expecting at least 1 also proves that
  // the file was made.
  static size_t DocumentCount(const char* path) {
    DBHANDLE db = NULLHANDLE;
    if (DbOpenByPath(path, &db) != NOERROR) return 0;
    size_t count = 0;
    // The lambda captures nothing, because only then does it convert to the plain function pointer
    // DbSearch takes; the counter travels through the void pointer instead.
    DbSearch(
        db, NULLHANDLE, nullptr, 0, NOTE_CLASS_DOCUMENT, nullptr,
        [](void* out, const SEARCH_MATCH*, const void*) -> STATUS {
          ++*static_cast<size_t*>(out);
          return NOERROR;
        },
        &count, nullptr);
    DbClose(db);
    return count;
  }
};

// Compares whole sets, so an export too many fails the test just as a missing one does. Whoever
// adds or removes an export has to change the lists here too.
TEST(NolvaLibrary, ExportsExactlyItsNamesPlainAndDecorated) {
  ASSERT_NE(Nolva(), nullptr);
  const std::set<std::string> names = win::testkit::ExportedNames(win::ModuleFilePath(Nolva()));
  // The entry frame's: DBDInit and the launcher's plain, the driver entries decorated only.
  std::set<std::string> expected = {"DBDInit",  "RunNOLVA",    "_GetFileVersion$4",     "_DBDTerm$4",
                                    "_DBDOpen$8", "_DBDClose$8", "_DBDSetOpenContext$24", "_DBDPerformFunction$32"};
  // The number is the size of the arguments in bytes at 4 bytes each, as it stands in the
  // decorated name. NOLVADbCheckOutNote has five parameters, hence 20, and NOLVADbCheckOutNote2
  // has four, hence 16.
  const std::pair<const char*, int> exports[] = {
      {"NOLVADbSetUIActive", 4},
      {"NOLVADbCheckOutNote", 20}, {"NOLVADbCheckInNote", 20},    {"NOLVADbCheckOutNote2", 16},
      {"NOLVADbCheckInNote2", 16}, {"NOLVADbAllCheckedIn", 8},    {"NOLVAMakeVersion", 16},
      {"NOLVAMakeVersionImp", 20}, {"NOLVACreateChangeList", 24}, {"NOLVACreateCheckoutReport", 16},
      {"NOLVAStringLoad", 12},     {"NOLVALockObject", 8},        {"NOLVABumpPointer", 8},
      {"NOLVAItemInfoNext", 36},   {"NOLVASetSignalHandler", 12},
      // the Designer plug-in's design-build operations
      {"DllSign", 24},             {"DllSignElement", 24},         {"DllDesignRefresh", 12},
      {"DllDesignRefreshInBg", 16}, {"compileDb", 24},             {"compileDbInBg", 24},
      {"cbMsg", 8}};
  // Each entry adds two names: {"NOLVADbAllCheckedIn", 8} gives "NOLVADbAllCheckedIn" and
  // "_NOLVADbAllCheckedIn$8".
  for (const auto& [name, bytes] : exports) {
    expected.insert(name);
    expected.insert("_" + std::string(name) + "$" + std::to_string(bytes));
  }
#if NOLVA_WITH_JAVA
  // The sizes include the environment and the class or object that JNI passes first, so a native
  // without parameters of its own has 8. NolvaGui_invoke adds three strings and an int to those
  // two, which makes 6 times 4, or 24.
  const std::pair<std::string, int> natives[] = {{"NolvaGui_invoke", 24},
                                                 {"NolvaGui_prepare", 8},
                                                 {"Nolva_initIDs", 8},
                                                 {"Nolva_prepareNative", 16},
                                                 {"Nolva_refreshState", 8},
                                                 {"Nolva_releaseNative", 8},
                                                 {"Nolva_isManaged", 8},
                                                 {"Nolva_getNoteStatusInternal", 16},
                                                 {"Nolva_getNoteIsWatchedInternal", 16},
                                                 {"Nolva_checkInInternal", 12},
                                                 {"Nolva_checkOutInternal", 12},
                                                 {"Nolva_undoCheckOutInternal", 12},
                                                 {"dialogs_CommentDialogInfo_initIDs", 8},
                                                 {"dialogs_CommentDialogInfo_getComment", 8},
                                                 {"dialogs_CommentDialogInfo_setComment", 12},
                                                 {"dialogs_CommentDialogInfo_shouldShowKeepOut", 8},
                                                 {"dialogs_CommentDialogInfo_getKeepOut", 8},
                                                 {"dialogs_CommentDialogInfo_setKeepOut", 12},
                                                 {"dialogs_CommentDialogInfo_getTitle", 8},
                                                 {"dialogs_CommentDialogInfo_getSubTitle", 8},
                                                 {"dialogs_CommentDialogInfo_shouldShowUseCheckoutComment", 8},
                                                 {"dialogs_CommentDialogInfo_getUseCheckoutComment", 8},
                                                 {"dialogs_CommentDialogInfo_setUseCheckoutComment", 12},
                                                 {"dialogs_CommentDialogInfo_isCommentMandatory", 8},
                                                 {"dialogs_CommentDialogInfo_isCommentReadOnly", 8},
                                                 {"dialogs_CommentDialogInfo_shouldShowIssueList", 8},
                                                 {"dialogs_CommentDialogInfo_getIssueDbTitle", 8},
                                                 {"dialogs_CommentDialogInfo_populateAllIssues", 8},
                                                 {"dialogs_CommentDialogInfo_populateSelectedIssues", 8},
                                                 {"dialogs_CommentDialogInfo_clearSelectedIssues", 8},
                                                 {"dialogs_CommentDialogInfo_addSelectedIssue", 20},
                                                 {"dialogs_CommentDialogInfo_validate", 8}};
  for (const auto& [name, bytes] : natives) {
    const std::string full = "Java_com_korvane_designer_nolva_" + name;
    expected.insert(full);
    expected.insert("_" + full + "$" + std::to_string(bytes));
  }
#endif
  EXPECT_EQ(names, expected);
  // The lookup uses "@" where the listed names carry "$". Both spellings of the entry must lead to
  // one address, not to two copies of the function.
  EXPECT_EQ(GetProcAddress(Nolva(), "_NOLVADbCheckInNote2@16"), GetProcAddress(Nolva(), "NOLVADbCheckInNote2"));
}

// The steps build on each other: each check-in returns the element to nobody, which the next
// check-out needs. The user is Ann throughout, and the owner item is read after each call to show
// what it really did.
TEST_F(NolvaExports, CrossedPairTwoFormsAndRefusedOptionBits) {
  StartWithHook();
  const NOTEID order = Unheld("Order");
  // The version-1 check-in name checks out an element nobody holds; its check-out name checks in.
  EXPECT_EQ(Version1("NOLVADbCheckInNote")(m_orders, order, "take", 0, 0), 0u);
  EXPECT_EQ(Owner(order), ANN);
  EXPECT_EQ(Version1("NOLVADbCheckOutNote")(m_orders, order, "done", 0, 0), 0u);
  EXPECT_EQ(Owner(order), "");
  // The "2" forms do what they say.
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "take", 0), 0u);
  EXPECT_EQ(Owner(order), ANN);
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckInNote2")(m_orders, order, "done", 0), 0u);
  EXPECT_EQ(Owner(order), "");
  // Asking for the comment without a callback of the library's: the dialog answers cancel.
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "", OPTION_ASK_COMMENT), CANCELLED);
  EXPECT_EQ(Owner(order), "");

  // "Need not be checked out to the user" and "permission already tested" have no effect.
  const NOTEID bobs = HeldBy(BOB, "Bobs");
  // Any status but 0 will do here; what counts is that Bob still holds the element afterwards.
  EXPECT_NE(Export<NoteProc>("NOLVADbCheckInNote2")(m_orders, bobs, "mine now", CHECK_IN_ANY_OWNER), 0u);
  EXPECT_EQ(Owner(bobs), BOB);
  // Only Bob may check out from here on, so this has to come after the check-outs above, which Ann
  // must be allowed to make. If the option bit were honoured, the permission test would be skipped
  // and Ann would get the element.
  Configure(Configuration({{NOLVA_AUTH_ITEMS[NOLVA_ACTION_CHECKOUT], std::vector<std::string>{BOB}}}));
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "why", OPTION_PERMISSION_TESTED),
            MSG_NOLVA_NOT_AUTHORIZED);
  EXPECT_EQ(Owner(order), "");
}

// Covers the whole-database question first and then versions. The element is checked in again in
// between, so the version calls start with nothing held.
TEST_F(NolvaExports, AllCheckedInAndVersions) {
  StartWithHook();
  const NOTEID order = Unheld("Order");
  // Starts at 0 so that the 1 expected below must have been written by the export. The second call
  // finds that 1 still there and has to write 0.
  uint8_t all = 0;
  EXPECT_EQ(Export<AllCheckedInProc>("NOLVADbAllCheckedIn")(m_orders, &all), 0u);
  EXPECT_EQ(all, 1);
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "take", 0), 0u);
  EXPECT_EQ(Export<AllCheckedInProc>("NOLVADbAllCheckedIn")(m_orders, &all), 0u);
  EXPECT_EQ(all, 0);
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckInNote2")(m_orders, order, "done", 0), 0u);

  // The call is well formed and still answers with this status, so old callers are told about the
  // replacement instead of getting a version.
  EXPECT_EQ(Export<KRVSTATUS (*)(const char*, const char*, const char*, uint32_t)>("NOLVAMakeVersion")("orders.nsf",
                                                                                                       "V", "c", 0),
            MSG_NOLVA_MAKE_VERSION_REPLACED);
  std::filesystem::create_directories(data_dir_.File("folder"));
  // A directory inside the data directory is a path that exists but is no database, and it gets a
  // status of its own.
  EXPECT_EQ(Export<VersionProc>("NOLVAMakeVersionImp")("folder", "V", "c", 0, 0), MSG_NOLVA_PATH_IS_DIRECTORY);
  // Set only now, because from here on an empty comment is refused for a version. The same label
  // V1 is then used again with a comment.
  Configure(Configuration(
      {{NOLVA_ITEM_FORCE_COMMENT_ON, std::string("Yes")}, {NOLVA_ITEM_FORCE_COMMENTS, std::vector<std::string>{"8"}}}));
  EXPECT_EQ(MakeVersion("V1", ""), MSG_NOLVA_COMMENT_MANDATORY);
  // With an interface word the library's progress callback shows the run, and is gone after it.
  EXPECT_EQ(MakeVersion("V1", "first", VERSION_UI_PROGRESS), 0u);
  // With no callback in place this must end as cancelled, just as it does in a test that never
  // made a version.
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "", OPTION_ASK_COMMENT), CANCELLED);
  LogDbContext log;
  // Reads the labels through the engine on the test's side, not through an export. Exactly one
  // label shows that neither the replaced entry's "V" nor the refused first try at V1 left
  // anything in the log.
  ASSERT_EQ(Engine().Cache().OpenLog(m_orders, log), 0u);
  std::vector<LogLabelEntry> labels;
  ASSERT_EQ(ListLabels(log, labels), 0u);
  // Has to be an ASSERT, since labels[0] is read next.
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_STREQ(labels[0].label.GetText(), "V1");
}

// Puts one edited element between the labels V1 and V2, so a report between them has something to
// list. The refused calls come first, then the reports that succeed, and last the call without a
// template.
TEST_F(NolvaExports, ChangeListLabelsFlagsAndReportDatabase) {
  StartWithHook();
  const NOTEID order = Unheld("Order");
  ASSERT_EQ(MakeVersion("V1"), 0u);
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "take", 0), 0u);
  Edit(order, "changed");
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckInNote2")(m_orders, order, "done", 0), 0u);
  ASSERT_EQ(MakeVersion("V2"), 0u);

  // V9 is never made. Two empty labels count as the same label, although one empty label is
  // accepted further down. The flags 0x0003 are the accepted 0x0001 plus the bit 0x0002, which is
  // refused.
  struct Case {
    const char* first;
    const char* second;
    uint32_t flags;
    KRVSTATUS status;
  } cases[] = {
      {"V1", "V9", 0x0001, MSG_NOLVA_LABEL_NOT_FOUND},
      {"", "", 0x0001, MSG_NOLVA_LABELS_SAME},
      {"V1", "V1", 0x0001, MSG_NOLVA_LABELS_SAME},
      {"V1", "V2", 0x0003, MSG_NOLVA_UNKNOWN_FLAGS},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChangeList(c.first, c.second, c.flags), c.status) << c.first << "/" << c.second << " " << c.flags;

  // A missing report database is made from the report template with the given title; the
  // labels may come in either order.
  ASSERT_EQ(ChangeList("V2", "V1", 0x0001 | 0x2000), 0u);
  EXPECT_EQ(Title("changes.nsf"), "Changes");
  EXPECT_GE(DocumentCount("changes.nsf"), 1u);
  EXPECT_EQ(ChangeList("V1", "", 0x0001, "up-to-now.nsf"), 0u);  // up to now, into a new database

  std::filesystem::remove(data_dir_.File("vezezed.izi"));
  // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before the
  // call below. The report goes to other.nsf because only a database that does not exist yet has
  // to be made from the template.
  const rivov::testkit::TemplatesOutOfReach noTemplates(data_dir_);
  EXPECT_EQ(ChangeList("V1", "V2", 0x0001, "other.nsf"), MSG_NOLVA_REPORT_TEMPLATE_MISSING);
}

// The element is checked out first so that the report has something to show. The second half
// passes status codes to NOLVAStringLoad as string ids, since a status the exports return is also
// the id of its text.
TEST_F(NolvaExports, CheckoutReportAndMessages) {
  StartWithHook();
  const NOTEID order = Unheld("Order");
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "take", 0), 0u);
  auto report = Export<CheckoutReportProc>("NOLVACreateCheckoutReport");
  EXPECT_EQ(report("orders.nsf", "checkouts.nsf", "Check-outs", "Today"), 0u);
  EXPECT_EQ(Title("checkouts.nsf"), "Check-outs");
  EXPECT_GE(DocumentCount("checkouts.nsf"), 2u);  // the category, the database and the element
  std::filesystem::create_directories(data_dir_.File("folder"));
  EXPECT_EQ(report("orders.nsf", "folder", "x", "y"), MSG_NOLVA_PATH_IS_DIRECTORY);

  auto load = Export<KRVSTATUS (*)(KRVSTATUS, char*, uint32_t)>("NOLVAStringLoad");
  char text[256] = {};
  EXPECT_EQ(load(MSG_NOLVA_LABELS_SAME, text, sizeof text), 0u);
  EXPECT_STREQ(text, "The labels must be different.");
  EXPECT_EQ(load(MSG_NOLVA_COMMENT_MANDATORY, text, sizeof text), 0u);  // the engine's table too
  // An id without a string is answered with a status of its own, so the caller need not examine
  // the buffer.
  EXPECT_EQ(load(0x7FFFF, text, sizeof text), MSG_STRING_NOT_FOUND);
}

// Without the hook the exports work, and so they do without an address book to ping it
// through.
TEST_F(NolvaExports, PingWithoutTheHookOrAnAddressBook) {
  ASSERT_NE(Nolva(), nullptr);
  // Goes round Start and StartWithHook, so no names.nsf is made here. m_started is then set by
  // hand, because Start is not there to do it.
  OperationsFixture::SetUp();
  m_started = true;
  const NOTEID order = Form("Order");
  Edit(order, "v1");
  // Must return 0 and really check the element out; a failed ping may not surface as the status of
  // the operation.
  EXPECT_EQ(Export<NoteProc>("NOLVADbCheckOutNote2")(m_orders, order, "take", 0), 0u);
  EXPECT_EQ(Owner(order), ANN);
}

// NOLVAStringLoad answers in the language of the module's string 2: the copy whose string 2
// is "8" answers from the Japanese tables (the source-control tables carry English texts).
TEST(NolvaLibrary, StringLoadInBothLanguages) {
  // A second library file with its own module handle, loaded beside the first in the same process.
  static HMODULE japanese = LoadLibraryW(u"ndbnolvaja.dll");
  ASSERT_NE(japanese, nullptr);
  using StringLoadProc = KRVSTATUS (*)(KRVSTATUS, char*, uint32_t);
  // Only the rows for 68434 can tell the two tables apart, by the "/ja/" in the text. The other
  // rows hold the same text for both modules. A null text means that the answer of the first
  // module is the expected one.
  const struct {
    HMODULE module;
    KRVSTATUS id;
    const char* text;
  } cases[] = {
      {Nolva(), 68434, "https://help.korvane.example/%s/%s"},
      {japanese, 68434, "https://help.korvane.example/%s/ja/%s"},
      {Nolva(), MSG_NOLVA_LABELS_SAME, "The labels must be different."},
      {japanese, MSG_NOLVA_LABELS_SAME, "The labels must be different."},
      {japanese, MSG_NOLVA_COMMENT_MANDATORY, nullptr},
  };
  char english[256] = {};
  // Has to run before the loop, which compares the null row with this buffer.
  Export<StringLoadProc>("NOLVAStringLoad")(MSG_NOLVA_COMMENT_MANDATORY, english, sizeof english);
  for (const auto& c : cases) {
    // Looks the entry up in the module of the row; Export would search the first library each
    // time.
    auto load = reinterpret_cast<StringLoadProc>(GetProcAddress(c.module, "NOLVAStringLoad"));
    ASSERT_NE(load, nullptr);
    // A new zeroed buffer for each row, so text left by the row before cannot pass for an answer.
    char text[256] = {};
    EXPECT_EQ(load(c.id, text, sizeof text), 0u) << c.id;
    EXPECT_STREQ(text, c.text ? c.text : english) << c.id;
  }
}

}  // namespace
