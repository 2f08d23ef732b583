// The compare application started as callers with none of its code or resources start it:
// through the loaded library's DBDPerformFunction from this program, and by krvrun in a
// process of its own, driven by a script library. Either way the start dialog compares two
// databases and the comparison window's trees show their pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TreePictures.h"
#include "afxdriver.h"
#include "compare/maindialog/MainDialogIds.h"
#include "data_dir.h"
#include "dialogs/VarixDialogIds.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "rivov/hosts.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"
#include "tool_run.h"
#include "screenshots.h"

namespace {

class VarixDriver : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    DBHANDLE left = rivov::testkit::CreateDatabase("left.nsf", "Left");
    DBHANDLE right = rivov::testkit::CreateDatabase("right.nsf", "Right");
    rivov::testkit::AddDesignNote(left, NOTE_CLASS_FORM, "Shared");
    rivov::testkit::AddDesignNote(right, NOTE_CLASS_FORM, "Shared");
    rivov::testkit::AddDesignNote(left, NOTE_CLASS_FORM, "Left Only");
    DbClose(left);
    DbClose(right);
  }
};

TEST_F(VarixDriver, TheTreesShowTheirPicturesWhenStartedThroughTheDriverEntry) {
  RivovTestSetWorkspaceLoaded(1);
  HMODULE varix = LoadLibraryW(u"ndbvarix.dll");
  ASSERT_NE(varix, nullptr);
  auto perform = reinterpret_cast<DBDPERFORMPROC>(GetProcAddress(varix, "_DBDPerformFunction@32"));
  ASSERT_NE(perform, nullptr);
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_VARIX_START, [&](CDialogHandle& start) {
    start.Type(IDC_VARIX_FIRST_FILE, u"left.nsf");
    start.Type(IDC_VARIX_SECOND_FILE, u"right.nsf");
    driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& main) {
      EXPECT_EQ(CheckTreePictures(main, ScreenshotPath("varix_driver_trees.png")), "");
      main.Click(IDOK);
    });
    start.Click(IDOK);
    start.Click(IDCANCEL);
  });
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  EXPECT_EQ(perform(nullptr, nullptr, 0, 0, 0, 0, &result, &length), NOERROR);
  EXPECT_EQ(result, NULLHANDLE);  // the comparison hands nothing back
  EXPECT_EQ(driver.Finish(), "");
  FreeLibrary(varix);
  RivovTestSetWorkspaceLoaded(0);
}

TEST_F(VarixDriver, TheTreesShowTheirPicturesWhenKrvrunStartsTheLibrary) {
  const std::string report = data_dir_.File("script.report");
  const std::string picture = ScreenshotPath("varix_krvrun_trees.png");
  std::filesystem::remove(picture);
  const std::string environment = "QT_QPA_PLATFORM=offscreen MFC_DRIVER_SCRIPT='" +
                                  TestProgramFolder() + "/libvarixkrvrunscript.so" +
                                  "' VARIX_SCRIPT_REPORT='" + report + "' VARIX_SCRIPT_PICTURE='" + picture + "'";
  const ToolRun run = RunTool("./krvrun ndbvarix left.nsf", data_dir_.path(), data_dir_.File("run.err"), environment);
  EXPECT_EQ(run.code, 0) << run.err;
  std::ifstream written(report);
  ASSERT_TRUE(written.good()) << "the script did not run: " << run.err;
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()), "");
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
