// The launchers with the suite's own product libraries, driven by a script library in
// their process: the quoted database path with further words opens each product's first
// window (the warning of a hook not running answered first, as the user does); each
// launcher and krvrun open the database their argument names, quoted or not, with blanks
// or without; the
// shell's start of a snapshot file, with the command RegisterSamrel registers, opens the
// profile viewer's results window on that file; the viewer and the snapshot browser open
// without an address book too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    for (const char* written : {"", ".failures", ".shown"}) std::filesystem::remove(report + written);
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
    std::ifstream shown(report + ".shown", std::ios::binary);
    shown_.assign(std::istreambuf_iterator<char>(shown), std::istreambuf_iterator<char>{});
    std::ifstream in(report, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string errors_;  // what the last run wrote to its standard error
  std::string shown_;   // the title and every control's text of the last run's dialog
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

// The databases a product can be started on, and where each shows: the title a database's
// window or dialog carries, or the snapshot's path in the profile viewer's results.
struct Started {
  const char* launcher;
  const char* library;
  UINT dialog;
  const char* boxes;   // what is asked before the window, and the user's answers
  bool takesSnapshot;  // the profile viewer, shown a snapshot file rather than a database
};

const Started kStarted[] = {
    {"nsamrel", "ndbsamrel", IDD_SAMREL_RESULTS, "", true},
    {"ntolmek", "ndbtolmek", IDD_TOLMEK_MAIN, kTolmekHookWarning, false},
    {"nquessel", "ndbquessel", IDD_QUESSEL_MAIN, "", false},
    {"npndx", "ndbdaxr", kDaxrSearchWindow, "", false},
    {"nvarix", "ndbvarix", IDD_VARIX_START, "", false},
    {"nnolva", "ndbnolva", IDD_NOLVA_MAIN, kNolvaStartQuestions, false},
    {"nqord", "ndbqord", IDD_QORD_TABBED, "", false},
};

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

// Each launcher, and krvrun with each product library, opens what its argument names:
// a plain name, a name in quotes (as a desktop's file association or a script passes it),
// a name with blanks in quotes, and a name with blanks without quotes (for a launcher the
// whole command line, for krvrun one word).
TEST_F(ProductLibrary, EachLauncherAndKrvrunOpenTheDatabaseTheirArgumentNames) {
  DbClose(rivov::testkit::CreateDatabase("plain.nsf", "Plain Catalogue"));
  DbClose(rivov::testkit::CreateDatabase("spaced db.nsf", "Spaced Ledger"));
  const std::string plainSnapshot = data_dir_.File("plain.qvf");
  const std::string spacedSnapshot = data_dir_.File("spaced run.qvf");
  WriteSnapshot(plainSnapshot);
  WriteSnapshot(spacedSnapshot);

  enum Target { PLAIN, SPACED };
  struct Form {
    const char* what;
    Target target;
    std::string (*launcherWords)(const std::string& name);
    std::string (*krvrunWords)(const std::string& name);
  };
  const Form forms[] = {
      {"plain", PLAIN, [](const std::string& n) { return n; }, [](const std::string& n) { return n; }},
      {"quoted", PLAIN, [](const std::string& n) { return Quoted("\"" + n + "\""); },
       [](const std::string& n) { return Quoted("\"" + n + "\""); }},
      {"quoted with blanks", SPACED, [](const std::string& n) { return Quoted("\"" + n + "\""); },
       [](const std::string& n) { return Quoted("\"" + n + "\""); }},
      {"blanks unquoted", SPACED, [](const std::string& n) { return n; }, [](const std::string& n) { return Quoted(n); }},
  };
  for (const Started& product : kStarted) {
    const std::string names[] = {product.takesSnapshot ? plainSnapshot : "plain.nsf",
                                 product.takesSnapshot ? spacedSnapshot : "spaced db.nsf"};
    // How a product names what it opened: a database by its file name or its title.
    const std::vector<std::string> shownAs[] = {
        product.takesSnapshot ? std::vector<std::string>{plainSnapshot}
                              : std::vector<std::string>{"plain.nsf", "Plain Catalogue"},
        product.takesSnapshot ? std::vector<std::string>{spacedSnapshot}
                              : std::vector<std::string>{"spaced db.nsf", "Spaced Ledger"}};
    const auto shows = [&](int target) {
      return std::any_of(shownAs[target].begin(), shownAs[target].end(),
                         [&](const std::string& name) { return shown_.find(name) != std::string::npos; });
    };
    for (const Form& form : forms) {
      const std::string& name = names[form.target];
      const std::string runs[] = {
          Quoted((BuildFolder() / product.launcher).string()) + " " + form.launcherWords(name),
          Quoted((BuildFolder() / "krvrun").string()) + " " + product.library + " " + form.krvrunWords(name)};
      for (const std::string& words : runs) {
        RunDriven(words, product.dialog, product.boxes);
        EXPECT_TRUE(shows(form.target) && !shows(1 - form.target))
            << words << " (" << form.what << ") showed:\n" << shown_ << errors_;
      }
    }
  }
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
