// The driver of a profile viewer started by its launcher, in a process of its own. With
// $SAMREL_SCRIPT_STEP "begin" the start dialog begins a profiling run; with "source" the
// results window shows each procedure $SAMREL_SCRIPT_PROCEDURES names (separated by commas)
// in its source pane, writes the rows shown to $SAMREL_SCRIPT_REPORT ("procedure" lines,
// then one line a row: number|text|count, and "|%" when a share is drawn) and the window as
// it shows the first of them to $SAMREL_SCRIPT_PICTURE; with "counts" the results window
// writes its procedures with their calls (name|calls, one a line, as listed) and shows
// the child calls of the first one in the picture. What went otherwise is written to
// $SAMREL_SCRIPT_REPORT.failures when the process ends.
#include <fstream>
#include <sstream>
#include <string>

#include "afxdriver.h"
#include "viewer/SamrelDialogIds.h"
#include "viewer/SamrelListColumns.h"
#include "win/api.h"
#include "win/text.h"

namespace {

CScriptedDriver* g_driver = nullptr;

void WriteFailures() {
  std::ofstream(DriverScriptSetting("SAMREL_SCRIPT_REPORT") + ".failures", std::ios::binary) << g_driver->Finish();
}

// The row of the function list that shows `procedure`; -1 when none does.
int FunctionRow(CDialogHandle& results, const std::string& procedure) {
  for (int row = 0;; ++row) {
    const std::u16string name = results.CellText(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_NAME);
    if (name.empty()) return -1;
    if (win::ToUtf8(name) == procedure) return row;
  }
}

// The source pane: the child window of the results window that holds the source list.
HWND SourcePane(const CDialogHandle& results) {
  for (HWND child = GetWindow(results.Hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, IDC_SAMREL_SOURCE_LIST)) return child;
  return nullptr;
}

std::string SourceRowsShown(CDialogHandle& pane) {
  std::string rows;
  const auto rowCount = static_cast<int>(SendMessage(pane.Item(IDC_SAMREL_SOURCE_LIST), LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rowCount; ++row) {
    for (int column : {SOURCE_COLUMN_LINE, SOURCE_COLUMN_TEXT, SOURCE_COLUMN_COUNT})
      rows += (column == SOURCE_COLUMN_LINE ? "" : "|") +
              win::ToUtf8(pane.CellText(IDC_SAMREL_SOURCE_LIST, row, column));
    rows += pane.CellText(IDC_SAMREL_SOURCE_LIST, row, SOURCE_COLUMN_PERCENT).empty() ? "\n" : "|%\n";
  }
  return rows;
}

void ShowSources(CDialogHandle& results) {
  std::ostringstream report;
  std::stringstream procedures(DriverScriptSetting("SAMREL_SCRIPT_PROCEDURES"));
  bool first = true;
  results.ClickTab(IDC_SAMREL_TABS, 1);
  CDialogHandle pane(SourcePane(results));
  for (std::string procedure; std::getline(procedures, procedure, ',');) {
    const int row = FunctionRow(results, procedure);
    if (row < 0 || !results.ClickCell(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_NAME)) {
      results.Fail("no row shows " + procedure);
      continue;
    }
    report << "procedure " << procedure << "\n" << SourceRowsShown(pane);
    if (first && !results.Screenshot(DriverScriptSetting("SAMREL_SCRIPT_PICTURE"))) results.Fail("no picture");
    first = false;
  }
  std::ofstream(DriverScriptSetting("SAMREL_SCRIPT_REPORT"), std::ios::binary) << report.str();
  results.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
}

void ShowCounts(CDialogHandle& results) {
  std::ostringstream report;
  for (int row = 0;; ++row) {
    const std::u16string name = results.CellText(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_NAME);
    if (name.empty()) break;
    report << win::ToUtf8(name) << "|" << win::ToUtf8(results.CellText(IDC_SAMREL_FUNCTIONS, row, FUNCTION_COLUMN_CALLS))
           << "\n";
  }
  std::ofstream(DriverScriptSetting("SAMREL_SCRIPT_REPORT"), std::ios::binary) << report.str();
  if (!results.ClickCell(IDC_SAMREL_FUNCTIONS, 0, FUNCTION_COLUMN_NAME)) results.Fail("no row to choose");
  if (!results.Screenshot(DriverScriptSetting("SAMREL_SCRIPT_PICTURE"))) results.Fail("no picture");
  results.PressKey(IDC_SAMREL_FUNCTIONS, VK_ESCAPE);
}

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  g_driver = &driver;
  std::atexit(WriteFailures);
  const std::string step = DriverScriptSetting("SAMREL_SCRIPT_STEP");
  if (step == "begin")
    driver.ExpectDialog(IDD_SAMREL_START, [](CDialogHandle& start) { start.Click(IDOK); });
  else
    driver.ExpectDialog(IDD_SAMREL_RESULTS, step == "counts" ? ShowCounts : ShowSources);
}
