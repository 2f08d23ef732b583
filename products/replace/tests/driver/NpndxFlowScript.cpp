// The driver of an npndx process that a user runs on catalog.nsf: in the search window
// "Widget" is to be replaced by "Gadget" with Find; each replace window that comes (its
// location recorded) gets Replace; the save question is answered as $PNDX_SCRIPT_ANSWER says
// ("yes" or "no"); the progress window's log is kept and the window closed; then the
// search window is closed. Where the windows were, one a line, then the log lines, go to
// $PNDX_SCRIPT_LOG; what was not as expected goes to $PNDX_SCRIPT_REPORT ("" when all was).
#include <fstream>
#include <string>

#include "afxdriver.h"
#include "core/string/WideText.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "dialogs/DAXRNMainDialog.h"
#include "dialogs/DAXRNProgressDialog.h"
#include "replace/DAXRNReplaceDialog.h"
#include "win/api.h"

namespace {

// The parts of the note: its static text, a hide-when formula, a field's formula and a button.
constexpr int kReplaceWindows = 4;

std::string Utf8(const std::u16string& text) { return FromWideString(text).GetText(); }

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  static std::string log;
  driver.ExpectDialog(IDD_TABBED_MAIN, [](CDialogHandle& search) {
    search.Type(IDC_DAXR_FIND_TEXT, u"Widget");
    search.Type(IDC_DAXR_REPLACE_TEXT, u"Gadget");
    for (int window = 0; window < kReplaceWindows; ++window) {
      driver.ExpectDialog(IDD_DAXR_REPLACE, [](CDialogHandle& replace) {
        log += "window: " + Utf8(replace.Text(IDC_DAXR_LOCATION)) + "\n";
        replace.Click(IDC_DAXR_REPLACE);
      });
    }
    driver.ExpectBox(DriverScriptSetting("PNDX_SCRIPT_ANSWER") == "yes" ? IDYES : IDNO, u"Save changes to");
    driver.ExpectDialog(IDD_DAXR_PROGRESS, [](CDialogHandle& progress) {
      for (int line = 0; line < progress.Count(IDC_DAXR_PROGRESS_LOG); ++line)
        log += Utf8(progress.ItemText(IDC_DAXR_PROGRESS_LOG, line)) + "\n";
      progress.Click(IDCANCEL);
    });
    driver.ExpectDialog(IDD_TABBED_MAIN, [](CDialogHandle& again) {
      std::ofstream(DriverScriptSetting("PNDX_SCRIPT_LOG")) << log;
      std::ofstream(DriverScriptSetting("PNDX_SCRIPT_REPORT")) << driver.Finish();
      again.Close();
    });
    search.Click(IDC_DAXR_FIND);
  });
}
