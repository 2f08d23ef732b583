// The results window on snapshots written by the timing store from event streams over
// compiled design notes: its list, sorting, bars, totals and title, the file commands, the
// units, closing, and the source pane of the selected procedure.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SamrelFixture.h"
#include "SourceFixture.h"
#include "afxdriver.h"
#include "common/ProfileData.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "rivov/test_controls.h"
#include "viewer/ProfileResultsDialog.h"
#include "viewer/SamrelDialogIds.h"

namespace {

using namespace samrel_test;

// Procedures of the run: a plain one, a class member, one whose note was saved since, and
// one with no source.
constexpr char kCompute = 'A', kRun = 'B', kChanged = 'C', kMissing = 'D';

const std::string kComputeModule = ScriptModule("Compute", 3, "Sub Compute\n  x = 1\n  y = 2\nEnd Sub\n");
// The class begins on line 10 of its module, its member Run on line 13; the compiler numbers
// the module's lines from its line base, 4 for the first line after the header.
const std::string kClassModule = ScriptModule("(Declarations)", 4,
                                              "Dim a As Integer\nDim b As Integer\nDim c As Integer\n"
                                              "Dim d As Integer\nDim e As Integer\nDim f As Integer\n"
                                              "Dim g As Integer\nDim h As Integer\n"
                                              "Class Worker\n  Sub New\n  End Sub\n  Sub Run\n    x = 1\n  End Sub\n"
                                              "End Class\n");

std::string Utf8(const std::u16string& text) { return FromWideString(text).GetText(); }

// WriteRun records a run over the notes made in SetUp and leaves it as a snapshot file; Run queues
// what the driver is to meet, opens a window on that file and hands back the driver's failures,
// where an empty string means that the script went through as expected.
class ResultsWindow : public SourceNotes {
 protected:
  void SetUp() override {
    SourceNotes::SetUp();
    RivovTestSetWorkspaceLoaded(1);  // the viewer's window is the client's: its questions are boxes
    library_ = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kComputeModule); });
    classes_ = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kClassModule); });
    changed_ = AddNote([](NOTEHANDLE n) { SetText(n, "$ScriptLib", kComputeModule); });
  }
  void TearDown() override {
    // Undone here so that tests running later in the process do not inherit the client setting
    // from SetUp.
    RivovTestSetWorkspaceLoaded(0);
    SourceNotes::TearDown();
  }

  // The record carries the note's time as it is when this is called. A test that needs a stale
  // record therefore calls SaveAgain after WriteRun; the other way round the times would agree.
  std::unique_ptr<ProfiledModule> Record(char procedure, NOTEID note, const char* name) {
    auto module = Module(static_cast<uint32_t>(procedure), "design.nsf", name);
    module->noteId = note;
    module->recordIndex = 0;
    const auto time = ProfiledTime(note);
    std::copy(time.begin(), time.end(), module->noteTime);
    return module;
  }

  // The run: Compute runs its lines 1 and 2 (counted from its declaration) and calls Run,
  // whose statement on line 14 of its module (numbered 16) runs; then the other two.
  std::string WriteRun(const char* file, const std::vector<CKRVString>& messages = {}) {
    // At 1000 ticks a second the 10-tick steps are 10 ms. Enter and exit take one reading, a line
    // event two, so Compute runs from reading 0 to 9 (90 ticks) and Run from 5 to 8 (30 ticks);
    // the two calls after them have 10 ticks each.
    CProfileData data(Clock(1000));
    data.AddModule(Record(kCompute, library_, "Compute"));
    data.AddModule(Record(kRun, classes_, "Worker::Run"));
    data.AddModule(Record(kChanged, changed_, "Compute"));
    // The note exists but holds no procedure of this name, so the search for its source fails on
    // the procedure and not on the note.
    data.AddModule(Record(kMissing, library_, "Missing"));
    data.Enter(1, kCompute);
    data.Line(1);
    data.Line(2);
    data.Enter(1, kRun);
    data.Line(16);
    data.Exit();
    data.Exit();
    for (char other : {kChanged, kMissing}) {
      data.Enter(1, static_cast<uint32_t>(other));
      data.Exit();
    }
    const std::string path = data_dir_.File(file);
    // EXPECT and not ASSERT, since the ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(data.WriteSnapshotFile(path.c_str(), {CKRVString("design.nsf")}, messages));
    return path;
  }

  // Runs `window` on `path`; `expect` lists what the driver meets, in order. The driver's
  // failures.
  std::string Run(CProfileResultsDialog& window, const std::string& path,
                  const std::function<void(CScriptedDriver&)>& expect,
                  std::vector<FileDialogRequest>* fileDialogs = nullptr) {
    CScriptedDriver driver;
    // The expectations are queued before the window starts, because its dialogs, boxes and file
    // dialogs turn up while RunWithPath is running.
    expect(driver);
    window.RunWithPath(CKRVString(path.c_str()));
    if (fileDialogs) *fileDialogs = driver.FileDialogs();
    return driver.Finish();
  }
  std::string Run(const std::string& path, const CScriptedDriver::DialogScript& script) {
    return Run(window_, path, [&](CScriptedDriver& driver) { driver.ExpectDialog(IDD_SAMREL_RESULTS, script); });
  }

  // The row count comes from window_, so this helper fits only runs in that window and not one in
  // a window local to a test.
  std::vector<std::string> Column(CDialogHandle& d, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < window_.GetFunctionList().GetItemCount(); ++row)
      texts.push_back(Utf8(d.CellText(IDC_SAMREL_FUNCTIONS, row, column)));
    return texts;
  }

  NOTEID library_ = 0, classes_ = 0, changed_ = 0;
  // The same object may be run more than once in a test; the unsaved mark set on it before a run
  // is still there when the run closes.
  CProfileResultsDialog window_;
};

TEST_F(ResultsWindow, ListsTheProceduresSortedWithTheirTimes) {
  const std::string path = WriteRun("run.qvf");
  SaveAgain(changed_);
  const std::string failures = Run(path, [&](CDialogHandle& d) {
    // Default order: time with children, descending. Every reading of the clock is 10 ticks
    // of a millisecond.
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Compute", "Worker::Run", "Compute", "Missing"}));
    EXPECT_EQ(Column(d, 1), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"0.090", "0.030", "0.010", "0.010"}));
    // Self time is the time with children less the callee's: 90 - 30 leaves 60 for Compute, and
    // the others call nothing.
    EXPECT_EQ(Column(d, 3), (std::vector<std::string>{"0.060", "0.030", "0.010", "0.010"}));
    EXPECT_EQ(Utf8(d.CellText(IDC_SAMREL_FUNCTIONS, 0, 7)), "Library");
    // Only the roots add up, 90 + 10 + 10 ticks; the 30 of Worker::Run lie inside Compute.
    EXPECT_EQ(Utf8(d.Text(IDC_SAMREL_TOTAL_TIME)), "0.110000");
    EXPECT_EQ(Utf8(d.Text(IDC_SAMREL_UNITS)), "seconds");
    char16_t title[512]{};
    ::GetWindowTextW(d.Hwnd(), title, 512);
    EXPECT_EQ(Utf8(title), path + " - Korvane Samrel");
    // The calls heading twice: ascending, then descending (ties keep no order, so by name).
    EXPECT_TRUE(d.ClickColumnHeader(IDC_SAMREL_FUNCTIONS, 0));
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Compute", "Compute", "Missing", "Worker::Run"}));
    EXPECT_TRUE(d.ClickColumnHeader(IDC_SAMREL_FUNCTIONS, 0));
    EXPECT_EQ(Column(d, 0), (std::vector<std::string>{"Worker::Run", "Missing", "Compute", "Compute"}));
    EXPECT_TRUE(d.ClickColumnHeader(IDC_SAMREL_FUNCTIONS, 2));
    EXPECT_EQ(Column(d, 2), (std::vector<std::string>{"0.010", "0.010", "0.030", "0.090"}));
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}


TEST_F(ResultsWindow, TheShareColumnIsDrawnAsABar) {
  const std::string failures = Run(WriteRun("run.qvf"), [&](CDialogHandle& d) {
    CFunctionCallList& list = window_.GetFunctionList();
    const std::string shot = ScreenshotPath("samrel_results.png");
    ASSERT_TRUE(d.Screenshot(shot));
    // The list is saved as an image of its own so that the cell rectangles, which are in the
    // list's coordinates, can be used as pixel positions.
    ASSERT_TRUE(AfxSaveWindowImage(list.GetSafeHwnd(), ScreenshotPath("samrel_function_list.png")));
    QImage image(QString::fromStdString(ScreenshotPath("samrel_function_list.png")));
    ASSERT_FALSE(image.isNull());
    CRect cell;
    auto colour = [&](int x, int y) {
      const QColor c = image.pixelColor(x, y);
      return RGB(c.red(), c.green(), c.blue());
    };
    // Compute has 90 of the run's 110 ticks, Worker::Run 30: the bars end at 81% and 27% of
    // their cells; the text is white over a bar and black beside it, never dark on the bar.
    const struct {
      int row;
      double percent;
    } bars[] = {{0, 90.0 / 110 * 100}, {1, 30.0 / 110 * 100}};
    bool white = false, black = false, darkOnBar = false;
    for (const auto& bar : bars) {
      ASSERT_TRUE(list.GetSubItemRect(bar.row, FUNCTION_COLUMN_PARENT, LVIR_BOUNDS, cell));
      // barEnd is the first pixel after the bar, so the last coloured one is barEnd - 1. The
      // colour checks look one pixel below the cell's top, away from the nine rows around the
      // middle that are searched for text.
      const int barEnd = cell.left + PercentBarWidth(cell.Width(), bar.percent);
      EXPECT_EQ(colour(cell.left + 1, cell.top + 1), PERCENT_BAR_COLOUR);
      EXPECT_EQ(colour(barEnd - 1, cell.top + 1), PERCENT_BAR_COLOUR);
      EXPECT_EQ(colour(barEnd + 1, cell.top + 1), PERCENT_BAR_BACKGROUND);
      for (int x = cell.left; x < cell.right; ++x)
        for (int dy = -4; dy <= 4; ++dy) {
          const QColor c = image.pixelColor(x, cell.CenterPoint().y + dy);
          // Thresholds instead of exact colours leave room for the smoothed edges of letters. The
          // flags gather over both cells, so one matching pixel in either is enough.
          white = white || (x < barEnd && c.red() > 200 && c.green() > 200 && c.blue() > 200);
          black = black || (x > barEnd && c.red() < 90 && c.green() < 90 && c.blue() < 90);
          // Looks at every pixel of the band over the bar, so the bar colour itself needs a blue
          // part of at least 150 for this test to pass.
          darkOnBar = darkOnBar || (x < barEnd && c.blue() < 150);
        }
    }
    EXPECT_TRUE(white) << "text over a bar";
    EXPECT_TRUE(black) << "text beside it";
    EXPECT_FALSE(darkOnBar) << "dark text over a bar";
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

TEST(PercentBar, WidthIsTheShareOfTheCellAndAtLeastOnePixel) {
  EXPECT_EQ(PercentBarWidth(80, 50), 40);
  // 80 x 0.819 is 65.52, and the fraction is cut off, not rounded up.
  EXPECT_EQ(PercentBarWidth(80, 81.9), 65);
  EXPECT_EQ(PercentBarWidth(80, 0), 1);
  EXPECT_EQ(PercentBarWidth(80, 100), 80);
}

TEST_F(ResultsWindow, ErrorsAreOfferedOnlyForASnapshotWithMessages) {
  std::u16string shown;
  std::string failures = Run(window_, WriteRun("errors.qvf", {CKRVString("first"), CKRVString("second")}),
                             [&](CScriptedDriver& driver) {
                               driver.ExpectBox(IDOK, u"There were errors durring the Samrel session.");
                               driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
                                 // The errors dialog runs within this call; its script is queued
                                 // below, and Escape is pressed once it has been closed.
                                 EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_ERRORS));
                                 d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
                               });
                               driver.ExpectDialog(IDD_SAMREL_ERRORS, [&](CDialogHandle& d) {
                                 shown = d.Text(IDC_SAMREL_ERROR_TEXT);
                                 d.Click(IDOK);
                               });
                             });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(Utf8(shown), "first\r\nsecond\r\n");
  failures = Run(WriteRun("clean.qvf"), [&](CDialogHandle& d) {
    EXPECT_FALSE(d.ChooseMenuCommand(ID_SAMREL_ERRORS));
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  // Here a failure is wanted: the driver notes the refused menu command, so the text is searched
  // and not compared with an empty string.
  EXPECT_NE(failures.find("is grey"), std::string::npos) << failures;
}

TEST_F(ResultsWindow, OpenAndSaveAsGoThroughTheFileDialogs) {
  const std::string first = WriteRun("first.qvf");
  const std::string second = WriteRun("second.qvf");
  const std::string copy = data_dir_.File("copy.qvf");
  const std::string unreachable = data_dir_.File("missing/copy.qvf");
  std::string title;
  std::vector<FileDialogRequest> requests;
  const std::string failures = Run(window_, first, [&](CScriptedDriver& driver) {
    driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
      EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_OPEN));
      EXPECT_STREQ(window_.GetSnapshotPath().GetText(), second.c_str());
      // Set by hand, so that the first two saves can be seen to leave the mark alone and the third
      // to clear it.
      window_.SetUnsaved(true);
      EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_SAVE_AS));  // the loaded file in other letters
      EXPECT_TRUE(window_.IsUnsaved());
      EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_SAVE_AS));  // a folder that does not exist
      EXPECT_TRUE(window_.IsUnsaved());
      EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_SAVE_AS));
      EXPECT_FALSE(window_.IsUnsaved());
      char16_t text[512]{};
      ::GetWindowTextW(d.Hwnd(), text, 512);
      title = Utf8(text);
      d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
    });
    // One answer per menu command, in the order in which the script gives them: Open, then the
    // three Save As. The box stands after the third because only the save into the missing folder
    // fails with a message.
    driver.ExpectFileDialog(TextToWideString(second.c_str()));
    // The 10 characters cut off are `second.qvf`, which leaves the folder with its slash.
    driver.ExpectFileDialog(TextToWideString(second.substr(0, second.size() - 10).c_str()) + u"SECOND.QVF");
    driver.ExpectFileDialog(TextToWideString(unreachable.c_str()));
    driver.ExpectBox(IDOK, u"Could not save results.");
    driver.ExpectFileDialog(TextToWideString(copy.c_str()));
  }, &requests);
  EXPECT_EQ(failures, "");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_TRUE(requests[0].open);
  EXPECT_FALSE(requests[1].open);
  for (const FileDialogRequest& request : requests) {
    EXPECT_EQ(Utf8(request.initialName), "report.qvf");
    EXPECT_EQ(Utf8(request.defaultExtension), "qvf");
    EXPECT_EQ(Utf8(request.initialFolder) + "/run.qvf", data_dir_.File("run.qvf"));
    ASSERT_FALSE(request.filters.empty());
    EXPECT_EQ(Utf8(request.filters[0].second), "*.qvf");
  }
  // Saving onto the loaded file under other letters wrote no second file. The check needs a file
  // system that tells upper and lower case apart, for second.qvf itself is there.
  EXPECT_FALSE(std::filesystem::exists(second.substr(0, second.size() - 10) + "SECOND.QVF"));
  EXPECT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(title, copy + " - Korvane Samrel");
}

TEST_F(ResultsWindow, CloseAsksToSaveAnUnsavedRunAndEscDoesNot) {
  const std::string path = WriteRun("run.qvf");
  const std::string copy = data_dir_.File("kept.qvf");
  // The mark is set before the window runs and must outlast the loading of the file, or no
  // question would come on closing.
  window_.SetUnsaved(true);
  std::string failures = Run(window_, path, [&](CScriptedDriver& driver) {
    driver.ExpectDialog(IDD_SAMREL_RESULTS, [](CDialogHandle& d) { d.Click(IDOK); });
    driver.ExpectBox(IDYES, u"Would you like to save the results?");
    driver.ExpectFileDialog(TextToWideString(copy.c_str()));
  });
  EXPECT_EQ(failures, "");
  EXPECT_TRUE(std::filesystem::exists(copy));
  // Set again for the second run; with no box queued there, a question on Escape would show up in
  // the failures.
  window_.SetUnsaved(true);
  failures = Run(path, [](CDialogHandle& d) { d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE); });
  EXPECT_EQ(failures, "") << "no question";
}

TEST_F(ResultsWindow, UnitsRescaleTheLoadedRunAndAreKept) {
  const std::string path = WriteRun("run.qvf");
  {
    // A local window in its own block, so that it is destroyed before the settings are read back
    // and a fresh one is made below.
    CProfileResultsDialog window;
    const std::string failures = Run(window, path, [&](CScriptedDriver& driver) {
      driver.ExpectDialog(IDD_SAMREL_RESULTS, [&](CDialogHandle& d) {
        std::filesystem::remove(path);  // nothing is read again
        EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_MILLISECONDS));
        EXPECT_EQ(Utf8(d.Text(IDC_SAMREL_TOTAL_TIME)), "110.000000");
        EXPECT_EQ(Utf8(d.Text(IDC_SAMREL_UNITS)), "milliseconds");
        EXPECT_EQ(Utf8(d.CellText(IDC_SAMREL_FUNCTIONS, 0, FUNCTION_COLUMN_WITH_CHILDREN)), "90.000");
        EXPECT_STREQ(window.GetSnapshotPath().GetText(), path.c_str());
        EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_SECONDS));
        EXPECT_EQ(Utf8(d.Text(IDC_SAMREL_TOTAL_TIME)), "0.110000");
        EXPECT_TRUE(d.ChooseMenuCommand(ID_SAMREL_MILLISECONDS));
        d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
      });
    });
    EXPECT_EQ(failures, "");
  }
  EXPECT_EQ(ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_DISPLAY_UNITS_KEY), PROFILE_UNIT_MILLISECONDS);
  CKRVString placement;
  EXPECT_TRUE(ReadIniString(SAMREL_SETTINGS_SECTION, "WindowInfo", &placement));
  // A newly built dialog takes up the stored unit without being run.
  EXPECT_EQ(CProfileResultsDialog().GetModel().GetDisplayUnit(), PROFILE_UNIT_MILLISECONDS);
}

// At the size it opens with, every column of the lists shows whole (the driver's layout check
// names a column cut by its list), in the main list, the child calls and the source.
TEST_F(ResultsWindow, AtItsFirstSizeEveryColumnShows) {
  const std::string failures = Run(WriteRun("run.qvf"), [&](CDialogHandle& d) {
    RECT window{};
    ::GetWindowRect(d.Hwnd(), &window);
    EXPECT_EQ(window.right - window.left, 735);
    EXPECT_EQ(window.bottom - window.top, 507);
    EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, 0, 0));
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << "the child calls";
    EXPECT_TRUE(d.ClickTab(IDC_SAMREL_TABS, 1));
    EXPECT_EQ(d.OverlappingControls(), std::vector<std::string>{}) << "the source";
    EXPECT_TRUE(d.Screenshot(ScreenshotPath("samrel_first_size.png")));
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

TEST_F(ResultsWindow, LayoutFollowsTheWindowSize) {
  const std::string failures = Run(WriteRun("run.qvf"), [&](CDialogHandle& d) {
    // The window's own handler fills in the limits, so asking with this message reads them without
    // dragging a border.
    MINMAXINFO limits{};
    ::SendMessageW(d.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, SAMREL_RESULTS_MIN_WIDTH);
    EXPECT_EQ(limits.ptMinTrackSize.y, SAMREL_RESULTS_MIN_HEIGHT);
    ::SetWindowPos(d.Hwnd(), nullptr, 0, 0, 800, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    ::GetClientRect(d.Hwnd(), &client);
    // GetWindowRect answers in screen coordinates; both corners are turned into client ones to be
    // compared with the client edges.
    auto rect = [&](UINT id) {
      CRect r;
      ::GetWindowRect(d.Item(id), &r);
      POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
      for (POINT& corner : corners) ::ScreenToClient(d.Hwnd(), &corner);
      return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    };
    const CRect close = rect(IDOK), help = rect(IDC_SAMREL_HELP), tabs = rect(IDC_SAMREL_TABS),
                list = rect(IDC_SAMREL_FUNCTIONS);
    EXPECT_EQ(close.right, client.right - 14);
    EXPECT_EQ(close.bottom, client.bottom - 14);
    EXPECT_EQ(help.left, 14);
    EXPECT_EQ(help.bottom, client.bottom - 14);
    EXPECT_EQ(tabs.right, client.right - 14);
    EXPECT_EQ(tabs.bottom, close.top - 7);
    // The tabs take 55% of the client height, cut to whole pixels, so a height of 650 would give
    // 357. The list above gets what is left.
    EXPECT_EQ(tabs.bottom - tabs.top, static_cast<int>(0.55 * client.bottom));
    EXPECT_EQ(list.right, client.right - 14);
    EXPECT_EQ(list.bottom, tabs.top - 7);
    EXPECT_TRUE(d.OverlappingControls().empty());
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

// Row texts of the source list: line number, text, count, and whether a share is shown.
std::vector<std::string> SourceRowsShown(CSourceList& list) {
  // A row reads as `2|  x = 1|1|%`. The share is reduced to a mark, so the tests do not depend on
  // its value. Column 0 gets no separator before it, and an empty count still leaves its bar, as
  // in `1|Sub Compute|`.
  std::vector<std::string> rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    std::string text;
    for (int column : {SOURCE_COLUMN_LINE, SOURCE_COLUMN_TEXT, SOURCE_COLUMN_COUNT})
      text += (column ? "|" : "") + Utf8(list.GetItemText(row, column).GetString());
    rows.push_back(text + (list.GetItemText(row, SOURCE_COLUMN_PERCENT).IsEmpty() ? "" : "|%"));
  }
  return rows;
}

TEST_F(ResultsWindow, TheSourcePaneShowsTheSelectedProcedure) {
  const std::string path = WriteRun("run.qvf");
  // Saved after the snapshot was written, so the note's time no longer matches the record and the
  // third case gets the error in place of the source.
  SaveAgain(changed_);
  const std::string failures = Run(path, [&](CDialogHandle& d) {
    CSourceList& list = window_.GetSourcePane().GetList();
    EXPECT_TRUE(d.ClickTab(IDC_SAMREL_TABS, 1));
    struct Shown {
      int row;  // in the function list
      std::vector<std::string> rows;
    };
    const Shown cases[] = {
        // The header dropped, the declaration in row 0 and line i after it in row i, a last
        // empty row after the final line feed.
        {0, {"1|Sub Compute|", "2|  x = 1|1|%", "3|  y = 2|1|%", "4|End Sub|", "5||"}},
        // The class starts on line 10: line 14 (numbered 16) in row 4.
        {1,
         {"1|Class Worker|", "2|  Sub New|", "3|  End Sub|", "4|  Sub Run|", "5|    x = 1|1|%", "6|  End Sub|",
          "7|End Class|"}},
        {2,
         {"|Error loading source - (0x10B27) The source has been modified since the snapshot was taken. Samrel "
          "cannot display source code from this module.|"}},
        {3, {"|Error loading source - (0x1085A) Entry not found|"}},
    };
    // All selections are made in one session, so rows left over from the procedure shown before
    // would fail the next comparison.
    for (const Shown& shown : cases) {
      SCOPED_TRACE(shown.row);
      EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, shown.row, 0));
      EXPECT_EQ(SourceRowsShown(list), shown.rows);
    }
    ASSERT_TRUE(AfxSaveWindowImage(list.GetSafeHwnd(), ScreenshotPath("samrel_source.png")));
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

TEST_F(ResultsWindow, TheSourceBarsBelongToTheirLines) {
  const std::string failures = Run(WriteRun("run.qvf"), [&](CDialogHandle& d) {
    CSourceList& list = window_.GetSourcePane().GetList();
    EXPECT_TRUE(d.ClickTab(IDC_SAMREL_TABS, 1));
    EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, 1, 0));  // Worker::Run, line 16 in row 4
    const std::string shot = ScreenshotPath("samrel_source_bars.png");
    ASSERT_TRUE(AfxSaveWindowImage(list.GetSafeHwnd(), shot));
    QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    // Row 3 is the line `Sub Run` without a count, row 4 the counted statement; the comparison
    // with `row == 4` requires the bar in one and its absence in the other.
    for (int row : {3, 4}) {
      CRect cell;
      ASSERT_TRUE(list.GetSubItemRect(row, SOURCE_COLUMN_PERCENT, LVIR_BOUNDS, cell));
      const QColor c = image.pixelColor(cell.left + 1, cell.top + 1);
      EXPECT_EQ(RGB(c.red(), c.green(), c.blue()) == PERCENT_BAR_COLOUR, row == 4) << row;
    }
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

// A run nested far deeper than a stack could recurse: its call tree holds every level, and
// the window closes.
TEST_F(ResultsWindow, ACallTreeNestedFiftyThousandDeepIsShown) {
  constexpr int kDepth = 50000;
  CProfileData data(Clock(1000));
  data.AddModule(Record(kCompute, library_, "Compute"));
  // No call is exited, so each Enter goes one level deeper and the file holds a single chain of
  // open calls.
  for (int level = 0; level < kDepth; ++level) data.Enter(1, kCompute);
  const std::string path = data_dir_.File("deep.qvf");
  ASSERT_TRUE(data.WriteSnapshotFile(path.c_str(), {CKRVString("design.nsf")}, {}));
  const std::string failures = Run(path, [&](CDialogHandle& d) {
    CTreeCtrl& tree = window_.GetCallTree().GetTree();
    int depth = 0;
    // A loop over first children and not a recursion, so the check itself does not run out of
    // stack at this depth.
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetChildItem(item)) ++depth;
    EXPECT_EQ(depth, kDepth);
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

TEST_F(ResultsWindow, ASnapshotThatDoesNotLoadEndsTheWindow) {
  CScriptedDriver driver;
  driver.ExpectBox(IDOK, u"Could not open results file");
  // Driven without Run because the return value matters here and no results dialog is to be
  // expected.
  EXPECT_EQ(window_.RunWithPath(CKRVString(data_dir_.File("none.qvf").c_str())), IDOK);
  EXPECT_EQ(driver.Finish(), "");
  EXPECT_EQ(window_.GetFunctionList().GetSafeHwnd(), nullptr);
}

TEST_F(ResultsWindow, KeysMoveTheSelectionAndTheSourceFollows) {
  const std::string failures = Run(WriteRun("run.qvf"), [&](CDialogHandle& d) {
    CSourceList& list = window_.GetSourcePane().GetList();
    EXPECT_TRUE(d.ClickCell(IDC_SAMREL_FUNCTIONS, 0, 0));
    EXPECT_EQ(Utf8(list.GetItemText(0, SOURCE_COLUMN_TEXT).GetString()), "Sub Compute");
    // From here on no cell is clicked, so the source can follow only through the change of
    // selection.
    EXPECT_TRUE(d.PressKey(IDC_SAMREL_FUNCTIONS, VK_DOWN));
    EXPECT_EQ(d.SelectedRows(IDC_SAMREL_FUNCTIONS), std::vector<int>{1});
    EXPECT_EQ(Utf8(list.GetItemText(0, SOURCE_COLUMN_TEXT).GetString()), "Class Worker");
    EXPECT_TRUE(d.PressKey(IDC_SAMREL_FUNCTIONS, VK_END));
    EXPECT_EQ(d.SelectedRows(IDC_SAMREL_FUNCTIONS), std::vector<int>{3});
    EXPECT_NE(Utf8(list.GetItemText(0, SOURCE_COLUMN_TEXT).GetString()).find("Entry not found"), std::string::npos);
    d.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
  });
  EXPECT_EQ(failures, "");
}

}  // namespace
