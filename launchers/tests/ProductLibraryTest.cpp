// The launchers with the suite's own product libraries, driven by a script library in
// their process: the quoted database path with further words opens each product's first
// window (the warning of a hook not running answered first, as the user does), and the
// shell's start of a snapshot file, with the command RegisterSamrel registers, opens the
// profile viewer's results window on that file; the viewer and the snapshot browser open
// without an address book too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "LauncherFolder.h"
#include "common/SnapshotContents.h"
#include "common/SnapshotFile.h"
#include "core/opendb/OpenFileDialog.h"
#include "data_dir.h"
#include "dialogs/QordDialogIds.h"
#include "dialogs/QuesselDialogIds.h"
#include "dialogs/VarixDialogIds.h"
#include "browser/TolmekDialogIds.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "mainwindow/MainWindowIds.h"
#include "rivov/rivov.h"
#include "viewer/SamrelDialogIds.h"
#include "win/jobs.h"
#include "win/text.h"
#include "winreg.h"

namespace {

// The search window of the search-and-replace product (its tabbed main window).
constexpr UINT kDaxrSearchWindow = 639;
// The snapshot browser's warning of its hook not running, which its user acknowledges.
constexpr char kTolmekHookWarning[] = "box 1 The Tolmek hook is not running.";
// Source control's: the warning of its hook not running, acknowledged, and, on a database
// without a configuration, the offer to name one, declined.
constexpr char kNolvaStartQuestions[] =
    "box 1 The Nolva! hook is not running.;box 7 Nolva!: No configuration database specified";

class ProductLibrary : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", data_dir_.path().c_str(), 1);  // the registry and settings of this test
    DbClose(rivov::testkit::CreateDatabase("orders db.nsf", "Orders"));
    DbClose(rivov::testkit::CreateDatabase("names.nsf"));  // the address book the products stamp
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // Runs `words` (the program and its arguments, shell-quoted) from the build's folder with
  // the script answering `boxes` ("box ANSWER TEXT" steps) and then expecting `dialog`;
  // the title the dialog showed, "" when it never came. Nothing else may show.
  std::string RunDriven(const std::string& words, UINT dialog, const std::string& boxes = "") {
    const std::string report = data_dir_.File("dialog.txt");
    std::filesystem::remove(report);
    std::filesystem::remove(report + ".failures");
    const std::string environment = "XDG_CONFIG_HOME='" + data_dir_.path() + "' MFC_DRIVER_SCRIPT='" +
                                    (BuildFolder() / "liblauncherscript.so").string() +
                                    "' LAUNCHER_SCRIPT_DIALOG=" + std::to_string(dialog) + " LAUNCHER_SCRIPT_BOXES='" +
                                    boxes + "' LAUNCHER_SCRIPT_REPORT='" + report + "'";
    const ToolRun run = RunTool(words, data_dir_.path(), data_dir_.File("errors.txt"), environment);
    EXPECT_EQ(run.code, 0) << words << run.err;
    std::ifstream failures(report + ".failures", std::ios::binary);
    const std::string failed(std::istreambuf_iterator<char>(failures), std::istreambuf_iterator<char>{});
    EXPECT_EQ(failed, "") << words;
    errors_ = run.err + failed;
    std::ifstream in(report, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string errors_;  // what the last run wrote to its standard error
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

// A database that opens goes straight to the product's window; an empty command line
// asks for the database first.
TEST_F(ProductLibrary, TheQuotedDatabaseWithFurtherWordsOpensEachProductsWindow) {
  struct Row {
    const char* launcher;
    const char* arguments;
    UINT dialog;
    const char* boxes;  // what is asked before the window, and the user's answers
  } rows[] = {
      {"ntolmek", "\"orders db.nsf\" -x", IDD_TOLMEK_MAIN, kTolmekHookWarning},
      {"nquessel", "\"orders db.nsf\" -x", IDD_QUESSEL_MAIN, ""},
      {"npndx", "\"orders db.nsf\" -x", kDaxrSearchWindow, ""},
      {"nvarix", "\"orders db.nsf\" -x", IDD_VARIX_START, ""},
      {"nnolva", "\"orders db.nsf\" -x", IDD_NOLVA_MAIN, kNolvaStartQuestions},
      {"nqord", "\"orders db.nsf\" -x", IDD_QORD_TABBED, ""},
      {"nvarix", "", IDD_KRV_OPEN_DATABASE, ""},
  };
  for (const Row& row : rows) {
    const std::string title =
        RunDriven(Quoted((BuildFolder() / row.launcher).string()) + " " + row.arguments, row.dialog, row.boxes);
    EXPECT_FALSE(title.empty()) << row.launcher << " " << row.arguments << ": the window never opened; " << errors_;
  }
}

// A snapshot file of one call of one procedure.
void WriteSnapshot(const std::string& path) {
  ProfiledModule procedure;
  procedure.key = {1, 'P'};
  procedure.databasePath.AssignCString("apps.nsf");
  procedure.noteTitle.AssignCString("Library");
  procedure.procedureName.AssignCString("Work");
  procedure.moduleName.AssignCString("Library");
  FunctionCallList calls;
  calls.emplace_back(1, 'P');
  calls.back().elapsed = 100;
  ASSERT_TRUE(WriteSnapshotBytes(path.c_str(), EncodeSnapshot(1000, {&procedure}, calls, {})));
}

std::u16string OpenCommandOfSnapshots() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\classes\\.qvf\\shell\\open\\command", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return u"";
  char16_t value[1024] = {};
  DWORD size = sizeof value - sizeof(char16_t);
  RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return value;
}

TEST_F(ProductLibrary, TheShellsStartOfASnapshotOpensTheResultsWindowOnIt) {
  HMODULE samrel = LoadLibraryW(u"ndbsamrel.dll");
  ASSERT_NE(samrel, nullptr);
  const auto registerSamrel = reinterpret_cast<void (*)()>(GetProcAddress(samrel, "RegisterSamrel"));
  ASSERT_NE(registerSamrel, nullptr);
  registerSamrel();

  const std::string snapshot = data_dir_.File("my runs/first run.qvf");
  std::filesystem::create_directories(data_dir_.File("my runs"));
  WriteSnapshot(snapshot);
  // The shell puts the file's path in place of %1 and runs the command.
  std::u16string command = OpenCommandOfSnapshots();
  const size_t argument = command.find(u"%1");
  ASSERT_NE(argument, std::u16string::npos) << win::ToUtf8(command);
  command.replace(argument, 2, win::ToUtf16(snapshot));
  std::string words;
  for (const std::string& word : win::SplitCommandLine(command)) words += Quoted(word) + " ";
  EXPECT_EQ(RunDriven(words, IDD_SAMREL_RESULTS), snapshot + " - Korvane Samrel") << words << errors_;
}

// Without an address book no hook can be pinged: the products count their hooks as not
// running and still open.
TEST_F(ProductLibrary, TheViewerAndTheBrowserOpenWithoutAnAddressBook) {
  std::filesystem::remove(data_dir_.File("names.nsf"));
  const std::string snapshot = data_dir_.File("run.qvf");
  WriteSnapshot(snapshot);
  EXPECT_EQ(RunDriven(Quoted((BuildFolder() / "nsamrel").string()) + " " + Quoted(snapshot), IDD_SAMREL_RESULTS),
            snapshot + " - Korvane Samrel")
      << errors_;
  EXPECT_FALSE(RunDriven(Quoted((BuildFolder() / "ntolmek").string()) + " \"orders db.nsf\"", IDD_TOLMEK_MAIN,
                         kTolmekHookWarning)
                   .empty())
      << errors_;
}

}  // namespace
