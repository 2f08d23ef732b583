// The run control with the hook's side played here: which way a path goes, the start
// dialog and the messages it sends, finalising an active run, a snapshot chosen in the
// dialog, the window reloaded while shown, and the paths and waits that must not hang.
#include <chrono>
#include <filesystem>
#include <thread>

#include "RunControlFixture.h"
#include "core/databases/DbPaths.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "viewer/DbLSProfile.h"
#include "viewer/SamrelDialogIds.h"

namespace samrel_test {
namespace {

// Calls CDbsamrelApp::Perform with different paths while the control channel is in different
// states. A test scripts the boxes and dialogs it expects on a CScriptedDriver before the call,
// because they open while Perform is still running. Afterwards an empty text from Finish() means
// the script was met, and HookQueue::Take() gives what was sent. A HookQueue object stands for a
// present hook and a HeldRunMutex for a run in progress, so which of them a test creates decides
// the branch Perform takes.
std::u16string Wide(const std::string& text) { return TextToWideString(text.c_str()); }

// Reads at most 511 characters. The zeroed buffer makes a window without text give an empty
// string.
std::string Title(CDialogHandle& d) {
  char16_t title[512]{};
  ::GetWindowTextW(d.Hwnd(), title, 512);
  return FromWideString(title).GetText();
}

// Asks the database itself for its path, so the expected filter need not spell out where the
// test's data directory lies.
std::string CanonicalPath(const char* path) {
  DBHANDLE db = NULLHANDLE;
  EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
  CKRVString canonical;
  EXPECT_EQ(GetDbCanonicalPath(db, &canonical), 0u);
  DbClose(db);
  return canonical.GetText();
}

TEST_F(RunControlTest, EachPathGoesItsWay) {
  const std::string snapshot = data_dir_.File("run.qvf");
  WriteSnapshot(snapshot);
  struct Case {
    std::string path;
    bool queue;
    std::u16string box;  // empty: the results window opens
  };
  // The queue column removes the other reason for a refusal: with a queue present, the boxes for
  // the empty and the missing path cannot come from an absent hook. The snapshot row has no queue,
  // which shows that viewing a file needs no hook.
  const Case cases[] = {
      {"", true, u"Error: You must select a database to run Samrel on."},
      {"orders.nsf", false, u"Samrel hook is not running!\nYou must enable the hook"},
      {"run.QVF", false, u"Samrel hook is not running!"},  // not a snapshot: the case differs
      {"missing.nsf", true, u"File does not exist"},
      {snapshot, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Lives for one pass only, so the queue is closed before the next case, which may need the
    // hook to be absent.
    std::unique_ptr<HookQueue> queue = c.queue ? std::make_unique<HookQueue>() : nullptr;
    CScriptedDriver driver;
    if (!c.box.empty()) driver.ExpectBox(IDOK, c.box);
    if (c.box.empty())
      driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
        EXPECT_EQ(Title(d), c.path + " - Korvane Samrel");
        // Escape closes the results window, which lets Perform return.
        d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
      });
    app_.Perform(c.path.c_str());
    EXPECT_EQ(driver.Finish(), "");
    if (queue) EXPECT_EQ(queue->Take(), std::vector<std::string>{});
  }
}

TEST_F(RunControlTest, TheStartDialogSendsTheModeAndTheFilter) {
  HookQueue queue;
  // Clicks on the option boxes, then the boxes' states and the mode sent.
  struct Case {
    std::vector<UINT> clicks;
    int functions, lines, entry;
    bool functionsEnabled, linesEnabled;
    int mode;
  };
  const Case cases[] = {
      {{}, 1, 1, 0, true, true, 3},
      {{IDC_SAMREL_LINE_PROFILING}, 1, 0, 0, true, true, 1},
      // Procedures off: lines are unchecked, and enabled again by the entry-points rule.
      {{IDC_SAMREL_FUNCTION_PROFILING}, 0, 0, 0, true, true, 0},
      {{IDC_SAMREL_ENTRY_POINTS}, 1, 0, 1, false, false, 0x81},
      // Unchecking entry points enables lines again, even without procedures.
      {{IDC_SAMREL_FUNCTION_PROFILING, IDC_SAMREL_ENTRY_POINTS, IDC_SAMREL_ENTRY_POINTS}, 0, 0, 0, true, true, 0},
  };
  // The filter carries the canonical path, not the "orders.nsf" handed to Perform.
  const std::string filter = CanonicalPath("orders.nsf");
  // One app_ serves all the cases, and each Perform must open the dialog with procedures and lines
  // checked again, whatever the case before left. The last case clicks the procedures box, which
  // the one before it left disabled.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CScriptedDriver driver;
    driver.ExpectDialog(IDD_SAMREL_START, [&](CDialogHandle& d) {
      EXPECT_EQ(Title(d), "Korvane Samrel");
      EXPECT_EQ(d.Text(IDC_SAMREL_DATABASE), u"Orders / Local");
      EXPECT_TRUE(d.IsEnabled(IDOK));
      for (UINT id : c.clicks) EXPECT_TRUE(d.Click(id));
      EXPECT_EQ(d.CheckState(IDC_SAMREL_FUNCTION_PROFILING), c.functions);
      EXPECT_EQ(d.CheckState(IDC_SAMREL_LINE_PROFILING), c.lines);
      EXPECT_EQ(d.CheckState(IDC_SAMREL_ENTRY_POINTS), c.entry);
      EXPECT_EQ(d.IsEnabled(IDC_SAMREL_FUNCTION_PROFILING), c.functionsEnabled);
      EXPECT_EQ(d.IsEnabled(IDC_SAMREL_LINE_PROFILING), c.linesEnabled);
      EXPECT_TRUE(d.Click(IDOK));
    });
    app_.Perform("orders.nsf");
    EXPECT_EQ(driver.Finish(), "");
    // The order counts: ENABLE comes before SETFILTER. Take also empties the queue, so the next
    // case sees its own two messages alone.
    EXPECT_EQ(queue.Take(), (std::vector<std::string>{"ENABLE,1,1," + std::to_string(c.mode), "SETFILTER," + filter}));
  }
  // Cancel sends nothing.
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& d) { EXPECT_TRUE(d.Click(IDCANCEL)); });
  app_.Perform("orders.nsf");
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(queue.Take(), std::vector<std::string>{});
}

TEST_F(RunControlTest, AHiddenDesignKeepsBeginDisabled) {
  DBHANDLE db = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("orders.nsf", &db), NOERROR);
  DBREPLICAINFO info{};
  ASSERT_EQ(DbReplicationInfoGet(db, &info), NOERROR);
  // Adds the flag to those already set. It is written to the database and the handle closed before
  // Perform opens it by path.
  info.Flags |= REPLFLG_HIDDEN_DESIGN;
  ASSERT_EQ(DbReplicationInfoSet(db, &info), NOERROR);
  DbClose(db);
  HookQueue queue;
  CScriptedDriver driver;
  // The box does not end the attempt: the start dialog still opens, but with its OK button
  // disabled.
  driver.ExpectBox(IDOK, u"The design of the database is hidden. Samrel cannot run with this database.");
  driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& d) {
    EXPECT_FALSE(d.IsEnabled(IDOK));
    EXPECT_TRUE(d.Click(IDCANCEL));
  });
  app_.Perform("orders.nsf");
  EXPECT_EQ(driver.Finish(), "");
}

TEST_F(RunControlTest, ASnapshotOpenedFromTheStartDialogIsShown) {
  HookQueue queue;
  const std::string snapshot = data_dir_.File("chosen.qvf");
  WriteSnapshot(snapshot, 'C');
  CScriptedDriver driver;
  // The menu command leads to the file dialog, which the driver answers with the snapshot's path;
  // the results window then opens within the same Perform.
  driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& d) { EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_OPEN)); });
  driver.ExpectFileDialog(Wide(snapshot));
  driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
    EXPECT_EQ(Listed(), std::vector<std::string>{"C"});
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  app_.Perform("orders.nsf");
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(std::string(app_.GetReportPath().GetText()), snapshot);
  // The hook's queue was there throughout, yet choosing a snapshot starts no run.
  EXPECT_EQ(queue.Take(), std::vector<std::string>{});
}

TEST_F(RunControlTest, AnActiveRunIsFinalisedAndItsReportShown) {
  const std::filesystem::path folder = data_dir_.File("reports");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(WriteIniString(SAMREL_SETTINGS_SECTION, SAMREL_REPORT_PATH_KEY, CKRVString(folder.c_str())), 0u);
  // Nothing here writes a report when the message arrives, so the file has to exist before the
  // viewer looks for it. Its procedure R shows that this file was the one loaded.
  WriteSnapshot((folder / "report.qvf").string(), 'R');
  HookQueue queue;
  HeldRunMutex run;
  // The hook ends the run a moment after the message.
  std::thread hook([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Release();
  });
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
    EXPECT_EQ(Listed(), std::vector<std::string>{"R"});
    // A report that comes from finalising counts as unsaved.
    EXPECT_TRUE(app_.Results().IsUnsaved());
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  app_.Perform("orders.nsf");
  // Joined before leaving the test: the thread uses run by reference, and destroying a joinable
  // std::thread terminates the program.
  hook.join();
  EXPECT_EQ(driver.Finish(), "");
  // The viewer joins folder and file name with a backslash, although the snapshot was written with
  // the platform's own separator.
  const std::string report = folder.string() + "\\report.qvf";
  EXPECT_EQ(queue.Take(), std::vector<std::string>{"FINALIZERUN," + report + ",0"});
}

TEST_F(RunControlTest, AShownWindowIsReloadedInsteadOfTalkingToTheHook) {
  HookQueue queue;
  HeldRunMutex run;  // not finalised: the window is shown
  const std::string snapshot = data_dir_.File("run.qvf");
  WriteSnapshot(snapshot, 'A');
  CScriptedDriver driver;
  driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
    EXPECT_EQ(Listed(), std::vector<std::string>{"A"});
    WriteSnapshot(snapshot, 'B');
    // Called from inside the window's own callback. The database path opens no start dialog here;
    // the shown snapshot is read again, so the list goes from A to B.
    app_.Perform("orders.nsf");
    EXPECT_EQ(Listed(), std::vector<std::string>{"B"});
    // Another snapshot named meanwhile is shown in the same window, not in a second loop.
    const std::string other = data_dir_.File("other.qvf");
    WriteSnapshot(other, 'O');
    app_.Perform(other.c_str());
    EXPECT_EQ(Listed(), std::vector<std::string>{"O"});
    EXPECT_EQ(Title(d), other + " - Korvane Samrel");
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  app_.Perform(snapshot.c_str());
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(queue.Take(), std::vector<std::string>{});
}

TEST_F(RunControlTest, APathTheHookCannotTakeIsRefusedBeforeAnythingIsSent) {
  // The comma is the point: message fields are separated by commas, so "FINALIZERUN,", this path
  // and ",0" would read as four fields instead of three.
  const std::filesystem::path folder = data_dir_.File("a,b");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(WriteIniString(SAMREL_SETTINGS_SECTION, SAMREL_REPORT_PATH_KEY, CKRVString(folder.c_str())), 0u);
  HookQueue queue;
  // Held to the end of the test: the refusal must come before any waiting for the run.
  HeldRunMutex run;
  CScriptedDriver driver;
  driver.ExpectBox(IDOK, Wide(folder.string() + "\\report.qvf"));
  app_.Perform("orders.nsf");
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(queue.Take(), std::vector<std::string>{});
}

TEST_F(RunControlTest, ARunThatDoesNotEndMakesTheViewerAsk) {
  HookQueue queue;
  HeldRunMutex run;
  // The mutex is never released here, so each wait runs to its end; a short one keeps the test
  // quick.
  app_.SetFinalizeWait(200);
  CScriptedDriver driver;
  // Retry starts a second wait, which runs out as well and brings the second box; Cancel there
  // makes Perform return.
  driver.ExpectBox(IDRETRY, u"The Samrel run has not ended after");
  driver.ExpectBox(IDCANCEL, u"Retry to go on waiting, Cancel to stop waiting.");
  app_.Perform("orders.nsf");  // stopped waiting: no window
  EXPECT_EQ(driver.Finish(), "");
  // Two waits but one message: Retry goes on waiting without sending the request again.
  EXPECT_EQ(queue.Take().size(), 1u);
}

}  // namespace
}  // namespace samrel_test
