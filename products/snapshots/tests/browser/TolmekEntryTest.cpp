// The browser as its callers reach it: exactly its exports, the launcher's entry with a
// quoted path and with none (the open dialog, cancelled), a database that does not open
// shown in a box before any window, and the warning of a run without the hook.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BrowserFixture.h"
#include "browser/TolmekDialogIds.h"
#include "core/opendb/OpenFileDialog.h"
#include "exported_names.h"
#include "libloaderapi.h"
#include "win/module.h"

namespace tolmek_test {
namespace {

HMODULE Tolmek() {
  static HMODULE module = LoadLibraryW(u"ndbtolmek.dll");
  return module;
}

using RunProc = void (*)(const char16_t*);

using TolmekEntry = BrowserTest;

TEST_F(TolmekEntry, ExportsExactlyItsNames) {
  ASSERT_NE(Tolmek(), nullptr);
  std::set<std::string> expected = {"DBDInit",      "RunTolmek",          "_GetFileVersion$4",
                                    "_DBDTerm$4",   "_DBDOpen$8",         "_DBDClose$8",
                                    "_DBDSetOpenContext$24", "_DBDPerformFunction$32"};
#if TOLMEK_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_tolmek_Tolmek_invoke", "_Java_com_korvane_designer_tolmek_Tolmek_invoke$20"});
#endif
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Tolmek())), expected);
}

TEST_F(TolmekEntry, TheLauncherTakesAQuotedPathOrAsksForADatabase) {
  ASSERT_NE(Tolmek(), nullptr);
  const auto run = reinterpret_cast<RunProc>(GetProcAddress(Tolmek(), "RunTolmek"));
  ASSERT_NE(run, nullptr);
  m_driver.ExpectDialog(IDD_TOLMEK_MAIN, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_TOLMEK_CAPTION), u"Current database: design.ntf");
    d.Click(IDCANCEL);
  });
  run(u"\"design.ntf\"");
  m_driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(0), u"Open...");
    d.Click(IDCANCEL);
  });
  run(u"");  // cancelled: no window follows
}

TEST_F(TolmekEntry, ADatabaseThatDoesNotOpenIsShownAndNoWindowFollows) {
  m_driver.ExpectBox(IDOK, u"File does not exist");
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(DriverRun(kLibrary, "missing.ntf", &result, &length), STATUS_FILE_NOT_FOUND);
  // The run left nothing behind: the next one works as the first.
  EXPECT_EQ(RunBrowser(kDesignDb, [](CDialogHandle& d) { d.Click(IDCANCEL); }), NOERROR);
}

TEST_F(TolmekEntry, WithoutTheHookTheRunWarnsAndGoesOn) {
  DbClose(design_);
  design_ = NULLHANDLE;
  RuntimeTerminate();
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, ""), NOERROR);
  ASSERT_EQ(RivovInit(), NOERROR);
  m_driver.ExpectBox(IDOK, u"The Tolmek hook is not running.");
  EXPECT_EQ(RunBrowser(kDesignDb, [](CDialogHandle& d) { d.Click(IDCANCEL); }), NOERROR);
}

}  // namespace
}  // namespace tolmek_test
