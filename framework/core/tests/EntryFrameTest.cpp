// The product entry frame through a fixture product library: the driver interface as the
// platform calls it, the launcher's entry, the version record and the plug-in's entries;
// the run's bracket (GDI+, the callback and its level, slots empty afterwards), the hook
// warning, a failing ping, an empty path and the open context's path limits.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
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
#include "fixture_notes.h"
#include "gdiplus.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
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
  static HMODULE module = LoadLibraryW(u"krvcorefixproduct.dll");
  return module;
}

template <typename Proc>
Proc Entry(const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(FixtureProduct(), name));
}

bool GdiplusStarted() {
  GpGraphics* graphics = nullptr;
  return GdipCreateFromHDC(nullptr, &graphics) != Gdiplus::GdiplusNotInitialized;
}

class EntryFrame : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_NE(FixtureProduct(), nullptr);
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    RivovTestSetWorkspaceLoaded(1);  // inside the client: the framework's boxes
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));
    DbClose(rivov::testkit::CreateDatabase("apps.nsf"));
    StartWithHooks("");
    m_seen = Entry<EntryFixtureSeen* (*)()>("EntryFixtureSeenGet")();
    *m_seen = EntryFixtureSeen{};
  }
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
  STATUS DriverRunFixture(const char* path) {
    DHANDLE result = NULLHANDLE;
    uint32_t length = 0;
    return DriverRun("krvcorefixproduct", path, &result, &length);
  }
  void ExpectAfterRun() {
    EXPECT_NE(Entry<int (*)()>("EntryFixtureSlotsEmpty")(), 0);
    EXPECT_FALSE(GdiplusStarted());
  }

  CScriptedDriver m_driver;
  EntryFixtureSeen* m_seen = nullptr;
};

TEST_F(EntryFrame, DriverRunWarnsOnceWithoutTheHookAndRunsTheWorkInTheBracket) {
  m_driver.ExpectBox(IDOK, HOOK_WARNING_PART);
  m_driver.ExpectBox(IDOK, WORK_LINE);  // the level-1 line before it is not shown
  ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
  EXPECT_EQ(m_driver.Boxes().size(), 2u);
  EXPECT_EQ(m_seen->runs, 1);
  EXPECT_STREQ(m_seen->path, "apps.nsf");
  EXPECT_EQ(m_seen->noteId, 0u);
  EXPECT_TRUE(m_seen->callbackInstalled);
  EXPECT_TRUE(m_seen->gdiplusStarted);
  ExpectAfterRun();
}

TEST_F(EntryFrame, WithTheHookLoadedThereIsNoWarning) {
  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, WORK_LINE);
  ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
  EXPECT_EQ(m_seen->runs, 1);
  ExpectAfterRun();
}

TEST_F(EntryFrame, AFailingPingShowsItsTextAndEndsTheRun) {
  std::filesystem::remove(data_dir_.File("names.nsf"));
  DBHANDLE db = NULLHANDLE;
  const STATUS openStatus = DbOpenByPath("names.nsf", &db);
  ASSERT_NE(openStatus, NOERROR);
  CKRVString text;
  LoadMessageString(openStatus, &text);
  m_driver.ExpectBox(IDOK, ToWideString(text));
  ASSERT_EQ(DriverRunFixture("apps.nsf"), NOERROR);
  EXPECT_EQ(m_seen->runs, 0);
  ExpectAfterRun();
}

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
  auto open = Entry<DBDOPENPROC>("_DBDOpen@8");
  auto set = Entry<DBDSETOPENCONTEXTPROC>("_DBDSetOpenContext@24");
  auto perform = Entry<DBDPERFORMPROC>("_DBDPerformFunction@32");
  auto close = Entry<DBDCLOSEPROC>("_DBDClose@8");
  ASSERT_TRUE(open && set && perform && close);
  const std::string longest(DRIVER_PATH_MAX_BYTES, 'a');
  const std::string tooLong = longest + "b";
  const struct {
    const char* path;
    STATUS status;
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
    ASSERT_EQ(set(nullptr, context, "stale.nsf", 0, 0, 0), NOERROR);
    EXPECT_EQ(set(nullptr, context, c.path, 0, 0, 0), c.status) << c.kept;
    m_driver.ExpectBox(IDOK, *c.kept ? WORK_LINE : NO_DATABASE);
    EXPECT_EQ(perform(nullptr, context, 0, 0, 0, 0, nullptr, nullptr), NOERROR);
    EXPECT_STREQ(m_seen->path, c.kept);
    EXPECT_EQ(close(nullptr, context), NOERROR);
  }
}

TEST_F(EntryFrame, ExportsAndTheVersionRecord) {
  for (const char* name : {"DBDInit", "_DBDTerm@4", "_DBDOpen@8", "_DBDClose@8", "_DBDSetOpenContext@24",
                           "_DBDPerformFunction@32", "_GetFileVersion@4", "RunFixture"}) {
    EXPECT_NE(GetProcAddress(FixtureProduct(), name), nullptr) << name;
  }
  for (const char* name : {"GetFileVersion", "DBDTerm", "DBDOpen", "DBDPerformFunction"}) {
    EXPECT_EQ(GetProcAddress(FixtureProduct(), name), nullptr) << name;
  }
  EXPECT_EQ(Entry<DBDTERMPROC>("_DBDTerm@4")(nullptr), NOERROR);

  FileVersionRecord record;
  std::memset(&record, 0xAA, sizeof record);
  ASSERT_EQ(Entry<GetFileVersionProc>("_GetFileVersion@4")(&record), 0);
  EXPECT_EQ(record.edition, SUITE_EDITION);
  EXPECT_EQ(record.patch, SUITE_PATCH);
  EXPECT_EQ(record.debugBuild, 0u);
  EXPECT_EQ(record.reserved, 0u);
  EXPECT_STREQ(record.product, "Korvane Fixture!");
  EXPECT_STREQ(record.editionText, "Edition 35 (35.0.3) Build cc0ec6da");
  EXPECT_STREQ(record.notice, SUITE_LEGAL_NOTICE);
  EXPECT_EQ(static_cast<uint8_t>(record.product[sizeof "Korvane Fixture!"]), 0xAA);  // the rest is the caller's
  EXPECT_EQ(static_cast<uint8_t>(record.editionText[79]), 0xAA);
  EXPECT_EQ(record.last, 0);
}

TEST_F(EntryFrame, TheLauncherRunsTheDatabaseItNames) {
  StartWithHooks("krvcorefixnolvahook");
  m_driver.ExpectBox(IDOK, WORK_LINE);
  Entry<void (*)(const char16_t*)>("RunFixture")(u"\"apps.nsf\"");
  EXPECT_EQ(m_seen->runs, 1);
  EXPECT_STREQ(m_seen->path, "apps.nsf");
  ExpectAfterRun();
}

std::vector<std::pair<uint16_t, std::string>> g_sent;
HUIVALUE Recorder(uint16_t kind, HUIVALUE a, HUIVALUE) {
  g_sent.emplace_back(kind, reinterpret_cast<const char*>(a));
  return 0;
}

TEST(ProgressUICallbackLevels, LinesFromTheProductsLevelUpAreShownInABox) {
  CKRVHostUIScope scope(Recorder);
  const struct {
    int threshold;
    int level;
    bool shown;
  } cases[] = {{HUI_LEVEL_WARNING, HUI_LEVEL_INFO, false}, {HUI_LEVEL_WARNING, HUI_LEVEL_WARNING, true},
               {HUI_LEVEL_ERROR, HUI_LEVEL_WARNING, false}, {HUI_LEVEL_ERROR, HUI_LEVEL_ERROR, true}};
  const int previous = ProgressLogThreshold();
  for (const auto& c : cases) {
    g_sent.clear();
    SetProgressLogThreshold(c.threshold);
    EXPECT_EQ(ProgressUICallback(HUI_LOG, c.level, reinterpret_cast<HUIVALUE>("line")), 0);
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
  EXPECT_EQ(m_seen->noteId, 0x12345u);  // the note to select keeps all its bits
  EXPECT_TRUE(prepare(jvm.env(), nullptr));

  // A database that cannot be resolved runs nothing and still answers the empty string.
  answer = invoke(jvm.env(), nullptr, jvm.NewString(u""), jvm.NewString(u""), jvm.NewString(u"zz"), 0);
  EXPECT_EQ(jvm.StringValue(answer), u"");
  EXPECT_EQ(m_seen->runs, 1);

  StartWithHooks("");
  EXPECT_FALSE(prepare(jvm.env(), nullptr));
  ExpectAfterRun();
}
#endif

}  // namespace
