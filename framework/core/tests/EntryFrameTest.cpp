// The product entry frame through a fixture product library: the driver interface as the
// platform calls it, the launcher's entry, the version record and the plug-in's entries;
// the run's bracket (the library's resources and services, GDI+, the callback and its
// level, slots empty and the caller's resources back afterwards), result blocks, the hook
// warning, a failing ping, an empty path and the open context's path limits; a hook with
// the version export alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "afxdriver.h"
#include "core/about/SuiteLibraryProtocol.h"
#include "core/entry/ProductExports.h"
#include "core/entry/ProgressUICallback.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "data_dir.h"
#include "entry_fixture.h"
#include "exported_names.h"
#include "fixture_notes.h"
#include "gdiplus.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "win/module.h"
#include "win/resources.h"
#if ENTRY_FIXTURE_JAVA
#include "fake_jvm.h"
#endif

namespace {

constexpr char16_t HOOK_WARNING_PART[] = u"The Nolva! hook is not running.";
constexpr char16_t NO_DATABASE[] = u"Nolva!: Please select a database first.";
constexpr char16_t WORK_LINE[] = u"" ENTRY_FIXTURE_WORK_LINE;

// The fixture stays loaded for the whole program: its tables and application object are
// registered with the shared layers.
HMODULE FixtureProduct() {
  // The function-local static loads the library once, on first use, and later calls return the
  // same handle.
  static HMODULE module = LoadLibraryW(u"krvcorefixproduct.dll");
  return module;
}

// The cast is unchecked: the caller must name a type that matches the export, and a missing export
// comes back as a null pointer.
template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(FixtureProduct(), name));
}

// Uses the status as a probe. A null device context cannot give a usable graphics object, but GDI+
// reports GdiplusNotInitialized only when it has not been started, so another status means it is
// running.
bool GdiplusStarted() {
  GpGraphics* graphics = nullptr;
  return GdipCreateFromHDC(nullptr, &graphics) != Gdiplus::GdiplusNotInitialized;
}

class EntryFrame : public rivov::testkit::PlatformTest {
 protected:
  // Each test begins with no hook loaded. Tests that want no warning box call StartWithHooks again
  // with the hook's name.
  void SetUp() override {
    ASSERT_NE(FixtureProduct(), nullptr);
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework's boxes
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    DbClose(rivov::testkit::CreateDatabase("apps.nsf"));
    StartWithHooks("");
    m_seen = Entry<EntryFixtureSeen* (*)()>("EntryFixtureSeenGet")();
    *m_seen = EntryFixtureSeen{};
    // Forgets the services an earlier test installed, so that ExpectLibraryCurrent can pass only
    // if this test's run installed them.
    Entry<void (*)()>("EntryFixtureForgetServices")();
  }
  // Goes back to a start without hooks first, then lets the driver report boxes that did not go as
  // scripted; an empty string means there is nothing to report.
  void TearDown() override {
    StartWithHooks("");
    RivovTestSetWorkspaceLoaded(0);
    EXPECT_EQ(m_driver.Finish(), "");
  }
  static void StartWithHooks(const char* hooks) {
    RuntimeTerminate();  // a start reads the hook list afresh
    ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, hooks), 0);
    ASSERT_EQ(RivovInit(), 0);
  }
  // Goes through DriverRun by library name instead of calling the entries one by one. The out
  // values are dropped, which suits the tests that leave the result text empty, since an empty
  // text produces no block.
  STATUS DriverRunFixture(const char* path) {
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    return DriverRun("krvcorefixproduct", path, &result, &length);
  }
  // Holds after refused runs as well as completed ones, so the tests call it even when the work
  // was not reached.
  void ExpectAfterRun() {
    EXPECT_NE(Entry<int (*)()>("EntryFixtureSlotsEmpty")(), 0);
    EXPECT_FALSE(GdiplusStarted());
    EXPECT_EQ(win::res::CurrentResourceModule(), nullptr);  // the program's own again
  }
  // The driver entries the platform calls between DBDInit and DBDTerm, by their names.
  static std::tuple<DBDOPENPROC, DBDSETOPENCONTEXTPROC, DBDPERFORMPROC, DBDCLOSEPROC> DriverEntries() {
    // The number after @ is the stdcall argument size in bytes, at four bytes each:
    // DBDSetOpenContext takes six arguments, so 24, and DBDPerformFunction takes eight, so 32. A
    // changed parameter list changes the exported name.
    return {Entry<DBDOPENPROC>("_DBDOpen@8"), Entry<DBDSETOPENCONTEXTPROC>("_DBDSetOpenContext@24"),
            Entry<DBDPERFORMPROC>("_DBDPerformFunction@32"), Entry<DBDCLOSEPROC>("_DBDClose@8")};
  }
  // The work ran inside the library's module state, with its services installed.
  void ExpectLibraryCurrent() {
    EXPECT_TRUE(m_seen->resourcesCurrent);
    EXPECT_TRUE(m_seen->servicesInstalled);
  }

  CScriptedDriver m_driver;
  EntryFixtureSeen* m_seen = nullptr;
};

// SetUp started the runtime without hooks, so the warning comes before the work's own box.
TEST_F(EntryFrame, DriverRunWarnsOnceWithoutTheHookAndRunsTheWorkInTheBracket) {
  m_driver.ExpectBox(IDOK, HOOK_WARNING_PART);
  m_driver.ExpectBox(IDOK, WORK_LINE);  // the level-1 line before it is not shown
  ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
  // The count shows that nothing beyond the two scripted boxes appeared, the level-1 line
  // included.
  EXPECT_EQ(m_driver.Boxes().size(), 2u);
  EXPECT_EQ(m_seen->runs, 1);
  EXPECT_STREQ(m_seen->path, "apps.nsf");
  // The driver route has no note to select, so the work sees 0.
  EXPECT_EQ(m_seen->noteId, 0u);
  EXPECT_TRUE(m_seen->callbackInstalled);
  EXPECT_TRUE(m_seen->gdiplusStarted);
  ExpectLibraryCurrent();
  ExpectAfterRun();
}

// Drives open, set, perform and close by hand, because the out pointers of perform are what vary
// here. Without them the work is told that no result is wanted, and its text goes nowhere.
TEST_F(EntryFrame, ResultBlocksReachTheDriversCallerWhoFreesThem) {
  StartWithHooks("krvcorefixnolvahook");
  const auto [open, set, perform, close] = DriverEntries();
  ASSERT_TRUE(open && set && perform && close);
  const struct {
    const char* result;  // what the work answers
    bool pointers;       // the caller passes both out pointers
    const char* handed;  // the text the caller finds (null: no block)
  } cases[] = {
      {"CN=Srv/O=Org!!apps/analysis.nsf", true, "CN=Srv/O=Org!!apps/analysis.nsf"},
      {"", true, nullptr},
      {"apps/analysis.nsf", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    std::strcpy(m_seen->result, c.result);
    void* context = nullptr;
    ASSERT_EQ(open(nullptr, &context), NOERROR);
    ASSERT_EQ(set(nullptr, context, "apps.nsf", 0, 0, 0), NOERROR);
    m_driver.ExpectBox(IDOK, WORK_LINE);
    // With pointers passed and an empty text, 77 and 99 must become NULLHANDLE and 0; leaving them
    // would make the caller free a handle that is not its own.
    ProductResult result{static_cast<DHANDLE>(77), 99};  // stale values are overwritten
    EXPECT_EQ(perform(nullptr, context, 0, 0, 0, 0, c.pointers ? &result.handle : nullptr,
                      c.pointers ? &result.length : nullptr),
              NOERROR);
    EXPECT_EQ(close(nullptr, context), NOERROR);
    EXPECT_EQ(m_seen->resultWanted, c.pointers);
    // Nothing was passed to perform in this case, so the stale values are still there and mean
    // nothing.
    if (!c.pointers) continue;
    if (!c.handed) {
      EXPECT_EQ(result.handle, NULLHANDLE);
      EXPECT_EQ(result.length, 0u);
      continue;
    }
    EXPECT_EQ(result.length, std::strlen(c.handed) + RESULT_OVERHEAD_BYTES);
    CKRVString text;
    // Taking the text also frees the block and clears the handle, which the check on the handle
    // below confirms.
    EXPECT_EQ(TakeTextResult(&result, &text), 0u);
    EXPECT_STREQ(text.GetText(), c.handed);
    EXPECT_EQ(result.handle, NULLHANDLE);
  }
  ExpectAfterRun();
}

// Needs the platform's memory calls but no fixture product, so it stays off the EntryFrame setup.
class ProductResultBlocks : public rivov::testkit::PlatformTest {};

// First makes a good block and copies its bytes, then builds damaged variants from that copy. The
// handle must be cleared whether the text is accepted or refused, so a caller has nothing left to
// free in either case.
TEST_F(ProductResultBlocks, DamagedBlocksAreRefusedAndFreed) {
  ProductResult made;
  ASSERT_EQ(MakeTextResult("db.nsf", &made), 0u);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(made.handle));
  const std::string whole(reinterpret_cast<const char*>(bytes), made.length);
  MemUnlock(made.handle);
  // The length 13 is spelled out because the literal contains zero bytes and would otherwise end
  // at the first one. The literal is split before db.nsf because d and b are hex digits and would
  // be swallowed by the escape in front of them.
  EXPECT_EQ(whole, std::string("\x01\x05\x01\x00\x06\x00" "db.nsf\0", 13));
  MemFree(made.handle);
  const struct {
    const char* name;
    std::string bytes;
    // May differ from the size of the bytes. With 9, the block itself is whole at 13 bytes, but
    // its entry runs past what the caller was told, so it is refused.
    uint32_t length;  // what the caller was told
    KRVSTATUS status;
    const char* text;
  } cases[] = {
      {"whole", whole, 13, 0, "db.nsf"},
      {"entry longer than the block", whole, 9, STATUS_LIST_DAMAGED, ""},
      {"shorter than the header", whole, 3, STATUS_LIST_DAMAGED, ""},
      {"not a text list", std::string("\x00\x05", 2) + whole.substr(2), 13, STATUS_LIST_DAMAGED, ""},
      {"no entries", std::string("\x01\x05\x00\x00", 4), 4, STATUS_LIST_DAMAGED, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProductResult result;
    ASSERT_EQ(MemAlloc(MEM_HANDED_TO_CALLER, static_cast<uint32_t>(c.bytes.size()), &result.handle), NOERROR);
    std::memcpy(MemLock(result.handle), c.bytes.data(), c.bytes.size());
    MemUnlock(result.handle);
    result.length = c.length;
    CKRVString text;
    EXPECT_EQ(TakeTextResult(&result, &text), c.status);
    EXPECT_STREQ(text.GetText(), c.text);
    EXPECT_EQ(result.handle, NULLHANDLE);
  }
}

TEST_F(EntryFrame, WithTheHookLoadedThereIsNoWarning) {
  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, WORK_LINE);
  ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
  EXPECT_EQ(m_seen->runs, 1);
  ExpectAfterRun();
}

// Without an address book the ping still reaches the hooks: a loaded hook answers and the
// run shows no warning; with none loaded the warning comes and the run goes on.
TEST_F(EntryFrame, WithoutAnAddressBookTheHookAnswersAsWithOne) {
  for (const char* hooks : {"", "krvcorefixnolvahook"}) {
    SCOPED_TRACE(hooks);
    StartWithHooks(hooks);
    // The file is removed after the restart and before the run, so the ping finds no address book.
    // Removing a file that is already gone returns false without throwing, so the second round may
    // repeat it.
    std::filesystem::remove(data_dir_.File("names.nsf"));
    *m_seen = EntryFixtureSeen{};
    if (!*hooks) m_driver.ExpectBox(IDOK, HOOK_WARNING_PART);
    m_driver.ExpectBox(IDOK, WORK_LINE);
    ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
    EXPECT_EQ(m_seen->runs, 1);
    ExpectAfterRun();
  }
}

// Only the hook's own refusal ends a run: its text is shown and the work never runs.
TEST_F(EntryFrame, TheHooksRefusalShowsItsTextAndEndsTheRun) {
  StartWithHooks("krvcorefixnolvahook");
  // RTLD_NOLOAD gives a handle only if the library is already in the process. That proves the
  // start loaded the hook, and the reply is set in the very copy that will answer the ping.
  void* hook = dlopen("libkrvcorefixnolvahook.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(hook, nullptr);
  const auto setReply = reinterpret_cast<EntryHookSetPingReplyProc>(dlsym(hook, "EntryHookSetPingReply"));
  ASSERT_NE(setReply, nullptr);
  setReply(MSG_HOOK_UNKNOWN_REQUEST);
  CKRVString text;
  LoadMessageString(MSG_HOOK_UNKNOWN_REQUEST, &text);
  m_driver.ExpectBox(IDOK, ToWideString(text));
  // The status is kept and asserted only after the reply is restored and the handle closed. A
  // failed assertion returns at once and would leave the refusal in place for later tests.
  const STATUS status = DriverRunFixture("apps.nsf");
  setReply(HOOK_REPLY_DONE);
  dlclose(hook);
  // A refusal is told to the user in a box; the platform still gets NOERROR.
  ASSERT_EQ(status, NOERROR);
  EXPECT_EQ(m_seen->runs, 0);
  ExpectAfterRun();
}

// A missing path and a missing context end the same way: the product's message is shown, the work
// does not run and the caller gets NOERROR. The hook is loaded so that no warning box gets in
// between.
TEST_F(EntryFrame, AnEmptyPathOrNoContextIsRefusedWithTheProductsMessage) {
  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, NO_DATABASE);
  ASSERT_EQ(DriverRunFixture(""), NOERROR);
  m_driver.ExpectBox(IDOK, NO_DATABASE);
  auto perform = Entry<DBDPERFORMPROC>("_DBDPerformFunction@32");
  ASSERT_NE(perform, nullptr);
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr), NOERROR);
  EXPECT_EQ(m_seen->runs, 0);
  ExpectAfterRun();
}

TEST_F(EntryFrame, TheOpenContextHoldsAPathOfAtMost256Bytes) {
  StartWithHooks("krvcorefixnolvahook");
  const auto [open, set, perform, close] = DriverEntries();
  ASSERT_TRUE(open && set && perform && close);
  const std::string longest(DRIVER_PATH_MAX_BYTES, 'a');
  // One byte over the limit, while the longest path exactly fills it and must come through whole.
  const std::string tooLong = longest + "b";
  const struct {
    const char* path;
    STATUS status;
    // It doubles as the switch for the expected box: a kept path runs the work, an empty one
    // brings the message.
    const char* kept;  // the path a run is given; "" is refused with the product's message
  } cases[] = {
      {"apps.nsf", NOERROR, "apps.nsf"},
      {nullptr, NOERROR, ""},
      {longest.c_str(), NOERROR, longest.c_str()},
      {tooLong.c_str(), STATUS_PATH_TOO_LONG, ""},
  };
  for (const auto& c : cases) {
    *m_seen = EntryFixtureSeen{};
    void* context = nullptr;
    ASSERT_EQ(open(nullptr, &context), NOERROR);
    // A path is stored first so that the next call has something to replace. Both a null path and
    // one that is too long must leave the context empty; a run on stale.nsf would mean that a
    // failed call kept the old database.
    ASSERT_EQ(set(nullptr, context, "stale.nsf", 0, 0, 0), NOERROR);
    EXPECT_EQ(set(nullptr, context, c.path, 0, 0, 0), c.status) << c.kept;
    m_driver.ExpectBox(IDOK, *c.kept ? WORK_LINE : NO_DATABASE);
    EXPECT_EQ(perform(nullptr, context, 0, 0, 0, 0, nullptr, nullptr), NOERROR);
    // Without a run the path stays empty from the reset at the top of the loop, which is the kept
    // value of the refused cases.
    EXPECT_STREQ(m_seen->path, c.kept);
    EXPECT_EQ(close(nullptr, context), NOERROR);
  }
}

TEST_F(EntryFrame, ExportsAndTheVersionRecord) {
  for (const char* name : {"DBDInit", "_DBDTerm@4", "_DBDOpen@8", "_DBDClose@8", "_DBDSetOpenContext@24",
                           "_DBDPerformFunction@32", "_GetFileVersion@4", "RunFixture"}) {
    EXPECT_NE(GetProcAddress(FixtureProduct(), name), nullptr) << name;
  }
  // The undecorated forms must be missing, so a caller has to use the decorated names; DBDInit is
  // the one driver entry exported plain.
  for (const char* name : {"GetFileVersion", "DBDTerm", "DBDOpen", "DBDPerformFunction"}) {
    EXPECT_EQ(GetProcAddress(FixtureProduct(), name), nullptr) << name;
  }
  EXPECT_EQ(Entry<DBDTERMPROC>("_DBDTerm@4")(nullptr), NOERROR);

  FileVersionRecord record;
  // Filling the record with 0xAA shows which bytes the export writes: a byte that still reads 0xAA
  // afterwards was left alone, and a zero was written.
  std::memset(&record, 0xAA, sizeof record);
  ASSERT_EQ(Entry<GetFileVersionProc>("_GetFileVersion@4")(&record), 0);
  EXPECT_EQ(record.edition, SUITE_EDITION);
  EXPECT_EQ(record.patch, SUITE_PATCH);
  EXPECT_EQ(record.debugBuild, 0u);
  EXPECT_EQ(record.reserved, 0u);
  EXPECT_STREQ(record.product, "Korvane Fixture!");
  EXPECT_STREQ(record.editionText, "Edition 35 (35.0.3) Build cc0ec6da");
  EXPECT_STREQ(record.notice, SUITE_LEGAL_NOTICE);
  // sizeof counts the terminator, so for this 16-character name the index is 17, the first byte
  // after the terminating zero.
  EXPECT_EQ(static_cast<uint8_t>(record.product[sizeof "Korvane Fixture!"]), 0xAA);  // the rest is the caller's
  // The edition text has 34 characters and its terminator sits at index 34, so byte 79 lies well
  // past what was written.
  EXPECT_EQ(static_cast<uint8_t>(record.editionText[79]), 0xAA);
  EXPECT_EQ(record.last, 0);
}

// The file lists the decorated name with $ where callers write @, and GetProcAddress still finds
// it by the @ form. The set is compared as a whole, so a further listed name fails the test.
TEST(VersionExports, AHookOnTheFrameExportsGetFileVersionAloneUnderBothNames) {
  HMODULE hook = LoadLibraryW(u"krvcorefixtolmekhook.dll");
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(hook)),
            (std::set<std::string>{"GetFileVersion", "_GetFileVersion$4"}));
  EXPECT_EQ(GetProcAddress(hook, "GetFileVersion"), GetProcAddress(hook, "_GetFileVersion@4"));
  FileVersionRecord record{};
  ASSERT_EQ(reinterpret_cast<GetFileVersionProc>(GetProcAddress(hook, "GetFileVersion"))(&record), 0);
  EXPECT_STREQ(record.product, "Korvane Tolmek! Hook");
  EXPECT_STREQ(record.editionText, SUITE_EDITION_TEXT);
  FreeLibrary(hook);
}

TEST_F(EntryFrame, TheLauncherRunsTheDatabaseItNames) {
  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, WORK_LINE);
  // The argument arrives in quotes, as on a command line, and the work must see the path without
  // them.
  Entry<void (*)(const char16_t*)>("RunFixture")(u"\"apps.nsf\"");
  EXPECT_EQ(m_seen->runs, 1);
  EXPECT_STREQ(m_seen->path, "apps.nsf");
  // A launcher has nobody to hand a block to, so the work is told that no result is wanted.
  EXPECT_FALSE(m_seen->resultWanted);
  ExpectLibraryCurrent();
  ExpectAfterRun();

  // A launcher entry of the product's own runs in the same frame.
  *m_seen = EntryFixtureSeen{};
  // Without this, the services left by the first run would satisfy the check after the second.
  Entry<void (*)()>("EntryFixtureForgetServices")();
  auto own = Entry<void (*)(const char*)>("RunFixturePath");
  ASSERT_NE(own, nullptr);
  // No box is scripted for this call: an empty path here ends quietly, unlike the driver's entry,
  // which shows the product's message.
  own("");
  EXPECT_EQ(m_seen->runs, 0);
  m_driver.ExpectBox(IDOK, WORK_LINE);
  own("apps.nsf");
  EXPECT_EQ(m_seen->runs, 1);
  ExpectLibraryCurrent();
  ExpectAfterRun();
}

// Kept global because Recorder is passed as a plain function and has no object to store into.
std::vector<std::pair<uint16_t, std::string>> g_sent;
// Reads the first value as text, which fits the message box lines this test causes; a kind that
// carries a number there would break it.
HUIVALUE Recorder(uint16_t kind, HUIVALUE a, HUIVALUE) {
  g_sent.emplace_back(kind, reinterpret_cast<const char*>(a));
  return 0;
}

// A line is shown when its level is at or above the threshold. With the threshold at warning, an
// info line sends nothing and a warning sends one message box; with it at error, the warning is
// dropped too.
TEST(ProgressUICallbackLevels, LinesFromTheProductsLevelUpAreShownInABox) {
  CKRVHostUIScope scope(Recorder);
  const struct {
    int threshold;
    int level;
    bool shown;
  } cases[] = {{HUI_LEVEL_WARNING, HUI_LEVEL_INFO, false}, {HUI_LEVEL_WARNING, HUI_LEVEL_WARNING, true},
               {HUI_LEVEL_ERROR, HUI_LEVEL_WARNING, false}, {HUI_LEVEL_ERROR, HUI_LEVEL_ERROR, true}};
  // The threshold outlives this test, so the earlier value is put back after the loop.
  const int previous = ProgressLogThreshold();
  for (const auto& c : cases) {
    g_sent.clear();
    SetProgressLogThreshold(c.threshold);
    EXPECT_EQ(ProgressUICallback(HUI_LOG, c.level, reinterpret_cast<HUIVALUE>("line")), 0);
    // Asserted, not merely expected, because the next check reads the first element.
    ASSERT_EQ(g_sent.size(), c.shown ? 1u : 0u) << c.threshold << " " << c.level;
    if (c.shown) {
      EXPECT_EQ(g_sent[0], std::make_pair(uint16_t(HUI_MESSAGE_BOX), std::string("line")));
    }
  }
  SetProgressLogThreshold(previous);
  g_sent.clear();
  EXPECT_EQ(ProgressUICallback(HUI_STATUS_TEXT, reinterpret_cast<HUIVALUE>("status"), 0), 0);  // ignored
  EXPECT_TRUE(g_sent.empty());
}

#if ENTRY_FIXTURE_JAVA
TEST_F(EntryFrame, ThePlugInRunsTheDatabaseItNamesAndPreparesOnlyWithTheHook) {
  win::jni::FakeJvm jvm;
  auto invoke = Entry<jstring (*)(JNIEnv*, jclass, jstring, jstring, jstring, jint)>(
      "Java_com_korvane_fixture_FixtureGui_invoke");
  auto prepare = Entry<jboolean (*)(JNIEnv*, jclass)>("Java_com_korvane_fixture_FixtureGui_prepare");
  ASSERT_TRUE(invoke && prepare);
  // The decorated names must lead to the same functions as the plain ones. The sizes follow the
  // argument count at four bytes each: six for invoke give 24, two for prepare give 8.
  EXPECT_EQ(GetProcAddress(FixtureProduct(), "_Java_com_korvane_fixture_FixtureGui_invoke@24"),
            reinterpret_cast<FARPROC>(invoke));
  EXPECT_EQ(GetProcAddress(FixtureProduct(), "_Java_com_korvane_fixture_FixtureGui_prepare@8"),
            reinterpret_cast<FARPROC>(prepare));

  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, WORK_LINE);
  jstring answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u"apps.nsf"), jvm.NewString(u""),
                          0x12345);
  EXPECT_EQ(jvm.StringValue(answer), u"");
  EXPECT_EQ(m_seen->runs, 1);
  ExpectLibraryCurrent();
  // 0x12345 needs more than 16 bits; cut to 16 it would arrive as 0x2345.
  EXPECT_EQ(m_seen->noteId, 0x12345u);  // the note to select keeps all its bits
  EXPECT_TRUE(prepare(jvm.env(), nullptr));

  // A database that cannot be resolved runs nothing and still answers the empty string.
  answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u""), jvm.NewString(u"zz"), 0);
  EXPECT_EQ(jvm.StringValue(answer), u"");
  // The record was not reset in between, so the count staying at 1 shows that the second call ran
  // nothing.
  EXPECT_EQ(m_seen->runs, 1);

  StartWithHooks("");
  // With no hook to answer, prepare returns false, and no box is scripted for it.
  EXPECT_FALSE(prepare(jvm.env(), nullptr));
  ExpectAfterRun();
}
#endif

}  // namespace
