// The driver of a krvrun process that starts the compare application: the start dialog
// compares left.nsf with right.nsf, the comparison window's trees are checked and saved as
// a picture, and both windows are closed. What was wrong goes to the file
// $VARIX_SCRIPT_REPORT ("" when all was as expected); the picture to $VARIX_SCRIPT_PICTURE.
#include <fstream>
#include <string>

#include "TreePictures.h"
#include "compare/maindialog/MainDialogIds.h"
#include "dialogs/VarixDialogIds.h"
#include "win/api.h"

namespace {

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  driver.ExpectDialog(IDD_VARIX_START, [](CDialogHandle& start) {
    std::string problems;
    start.Type(IDC_VARIX_FIRST_FILE, u"left.nsf");
    start.Type(IDC_VARIX_SECOND_FILE, u"right.nsf");
    driver.ExpectDialog(IDD_DIFF_MAIN, [&](CDialogHandle& main) {
      problems += CheckTreePictures(main, DriverScriptSetting("VARIX_SCRIPT_PICTURE"));
      main.Click(IDOK);
    });
    start.Click(IDOK);
    problems += driver.Finish();
    std::ofstream(DriverScriptSetting("VARIX_SCRIPT_REPORT")) << problems;
    start.Click(IDCANCEL);
  });
}
