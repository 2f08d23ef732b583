// The library as its callers reach it: exactly its exports, the launcher's quote rule, the
// file type it registers, and the driver entry against the real hook in a client program:
// a run started from the start dialog, finalised and shown, and refused once the hook is gone.
#include <cstring>
#include <filesystem>
#include <set>

#include "ClientProgram.h"
#include "RunControlFixture.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "exported_names.h"
#include "libloaderapi.h"
#include "viewer/SamrelDialogIds.h"
#include "win/module.h"
#include "winreg.h"

namespace samrel_test {
namespace {

// Loads the built library by name and calls it through its exported functions or through
// DriverRun, not through the fixture's app_. What the library does is therefore judged from
// outside: its window titles and cells, the registry values it writes and the state of the run.
// The last test depends on its order: the agent is compiled and the settings written before the
// client program starts, and the same DriverRun call then starts, finalises or refuses a run
// according to what the hook shows at that moment.
constexpr char kLibrary[] = "ndbsamrel";
// Initialize calls Work, so a profiled run has two procedures to list.
const char kAgent[] = "Sub Initialize\n  Call Work\nEnd Sub\nSub Work\n  x = 1\nEnd Sub\n";

// Loaded at the first call and kept for the life of the process. A failed load is kept too, which
// is why the tests assert on the handle first.
HMODULE Samrel() {
  static HMODULE module = LoadLibraryW(u"ndbsamrel.dll");
  return module;
}

std::string Title(CDialogHandle& d) {
  char16_t title[512]{};
  ::GetWindowTextW(d.Hwnd(), title, 512);
  return FromWideString(title).GetText();
}

// A null value name reads the key's default value. A key that cannot be opened gives the same
// empty text as a value that is not there.
std::u16string DefaultValue(const char16_t* keyName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<LPCWSTR>(keyName), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return u"";
  char16_t value[1024]{};
  // Leaves out the last character of the zeroed buffer, 2046 of 2048 bytes, so the text ends in a
  // NUL even if the stored value has none.
  DWORD size = sizeof value - sizeof(char16_t);
  RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return value;
}

using SamrelEntry = RunControlTest;

TEST_F(SamrelEntry, ExportsExactlyItsNames) {
  ASSERT_NE(Samrel(), nullptr);
  std::set<std::string> expected = {"DBDInit",     "RunSamrel",   "RegisterSamrel",        "_GetFileVersion$4",
                                    "_DBDTerm$4",  "_DBDOpen$8",  "_DBDClose$8",           "_DBDSetOpenContext$24",
                                    "_DBDPerformFunction$32"};
#if SAMREL_WITH_JAVA
  expected.insert({"Java_com_korvane_designer_samrel_Samrel_invoke", "_Java_com_korvane_designer_samrel_Samrel_invoke$20"});
#endif
  // Compares whole sets, so an additional export fails the test just as a missing one does. The
  // Java names are expected only in builds that have them.
  EXPECT_EQ(win::testkit::ExportedNames(win::ModuleFilePath(Samrel())), expected);
}

TEST_F(SamrelEntry, TheLauncherOpensTheQuotedPath) {
  ASSERT_NE(Samrel(), nullptr);
  const auto run = reinterpret_cast<void (*)(const char16_t*)>(GetProcAddress(Samrel(), "RunSamrel"));
  ASSERT_NE(run, nullptr);
  // Blanks in both the folder and the file name: a launcher that split its argument at blanks
  // would open the wrong path.
  const std::string snapshot = data_dir_.File("my runs/first run.qvf");
  std::filesystem::create_directories(data_dir_.File("my runs"));
  WriteSnapshot(snapshot);
  const std::u16string path = TextToWideString(snapshot.c_str());
  // The path ends at the closing quote, and what follows is ignored; without a closing quote it
  // runs to the end of the line.
  const std::u16string lines[] = {u"\"" + path + u"\" -further words", u"\"" + path};
  for (const std::u16string& line : lines) {
    CScriptedDriver driver;
    driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
      EXPECT_EQ(Title(d), snapshot + " - Korvane Samrel");
      d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
    });
    run(line.c_str());
    EXPECT_EQ(driver.Finish(), "");
  }
  // Nothing is scripted, so a box or dialog would be unexpected. The word after the empty quotes
  // must not be taken for the path.
  CScriptedDriver quiet;  // an empty argument: nothing at all
  run(u"\"\" more");
  EXPECT_EQ(quiet.Finish(), "");
}

TEST_F(SamrelEntry, RegisteringWritesTheIconAndTheQuotedCommand) {
  ASSERT_NE(Samrel(), nullptr);
  const auto registerSamrel = reinterpret_cast<void (*)()>(GetProcAddress(Samrel(), "RegisterSamrel"));
  ASSERT_NE(registerSamrel, nullptr);
  registerSamrel();
  const std::string library = win::ModuleFilePath(Samrel());
  // The launcher is expected in the library's own folder, so both values are worked out from where
  // the library was loaded.
  const std::string launcher = std::filesystem::path(library).parent_path().string() + "/nsamrel";
  EXPECT_EQ(DefaultValue(u"SOFTWARE\\classes\\.qvf\\DefaultIcon"), TextToWideString((library + ",-3").c_str()));
  // The shell puts the file's path in place of %1. The quotes around it keep a path with blanks in
  // one piece and give RunSamrel the quoted form it reads.
  EXPECT_EQ(DefaultValue(u"SOFTWARE\\classes\\.qvf\\shell\\open\\command"),
            TextToWideString(("\"" + launcher + "\" \"%1\"").c_str()));
}

// The hook runs in a client program of its own; the driver entry talks to it only through
// the channel, from the start of a run to its results.
TEST_F(SamrelEntry, TheDriverEntryStartsFinalisesAndShowsARunOfTheRealHook) {
  RuntimeTerminate();
  ASSERT_EQ(RivovInit(), NOERROR);
  ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
  const DBHANDLE db = rivov::testkit::CreateDatabase("agents.nsf", "Agents");
  const NOTEID agent = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FILTER, "Agent");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, agent, 0, &note), NOERROR);
  ASSERT_EQ(ItemAppend(note, 0, "$AgentHScript", 13, TYPE_TEXT, kAgent, static_cast<uint32_t>(std::strlen(kAgent))),
            NOERROR);
  // Compiles into the open note. The save has to follow, or the client program, which reads the
  // agent from the database, would not get the compiled code.
  ASSERT_EQ(NSFNoteLSCompile(db, note, 0), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DbClose(db);
  const std::filesystem::path reports = data_dir_.File("reports");
  std::filesystem::create_directories(reports);
  ASSERT_EQ(WriteIniString(SAMREL_SETTINGS_SECTION, SAMREL_REPORT_PATH_KEY, CKRVString(reports.c_str())), 0u);
  // Loaded by the programs started from now on, not by this one.
  ASSERT_EQ(EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "nhksamrel"), NOERROR);
  ClientProgram client(data_dir_.path(), "agents.nsf", agent);
  ASSERT_TRUE(client.Started());
  // The hook's queue must be served before DriverRun, which would otherwise bring the box about
  // the missing hook instead of the start dialog.
  ASSERT_TRUE(ClientProgram::ControlQueueServed());
  DHANDLE result = NULLHANDLE;
  uint32_t length = 0;
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& d) {
    EXPECT_EQ(d.Text(IDC_SAMREL_DATABASE), u"Agents / Local");
    EXPECT_TRUE(d.Click(IDOK));
  });
  EXPECT_EQ(DriverRun(kLibrary, "agents.nsf", &result, &length), NOERROR);
  EXPECT_EQ(client.Tell("run"), NOERROR);
  // The run is still active after the client has answered; this is what makes the next DriverRun
  // finalise it instead of opening the start dialog again.
  EXPECT_TRUE(SamrelRunActive());
  std::vector<std::string> listed;
  driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
    EXPECT_EQ(Title(d), reports.string() + "\\report.qvf - Korvane Samrel");
    // Reads the cells of the window itself and stops at the first row without a name.
    for (int row = 0;; ++row) {
      const std::u16string name = d.CellText(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_NAME);
      if (name.empty()) break;
      listed.push_back(FromWideString(name).GetText());
    }
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(DriverRun(kLibrary, "agents.nsf", &result, &length), NOERROR);
  // Compared as sets, so neither the window's sort order nor a repeated row matters. The names
  // come back in upper case, unlike in the script.
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), (std::set<std::string>{"INITIALIZE", "WORK"}));
  EXPECT_FALSE(SamrelRunActive());
  // The hook lives in the client program, so its queue goes when the client ends.
  EXPECT_TRUE(client.End());
  // Without the hook's queue the run ends at once with the hook's message.
  driver.ExpectBox(IDOK, u"Samrel hook is not running!");
  // The refusal is shown as a box; the driver entry still returns NOERROR.
  EXPECT_EQ(DriverRun(kLibrary, "agents.nsf", &result, &length), NOERROR);
  EXPECT_EQ(driver.Finish(), "");
  EnvironmentSetText(EXTMGR_ADDINS_VARIABLE, "");
  EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
}

}  // namespace
}  // namespace samrel_test
