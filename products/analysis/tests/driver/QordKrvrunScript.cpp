// The driver of a krvrun process that starts the analysis as a new user would: nothing
// stored, the audit switched on, the sample rules chosen, an output database named, the
// analysis and the output databases made through their dialogs. What was wrong goes to the
// file $QORD_SCRIPT_REPORT ("" when all was as expected).
#include <fstream>

#include "afxdriver.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "dialogs/QordDialogIds.h"
#include "win/api.h"

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  driver.ExpectDialog(IDD_QORD_TABBED, [](CDialogHandle& start) {
    start.ClickTab(IDC_TABBED_TABS, 1);
    start.Check(IDC_QORD_AUDIT, 1);
    driver.ExpectDialog(IDD_QORD_SELECT_RULES, [](CDialogHandle& rules) {
      rules.Type(IDC_QORD_RULES_PATH, u"qordrules.nsf");
      rules.Click(IDOK);
    });
    start.Click(IDC_QORD_CHOOSE_RULES);
    start.Type(IDC_QORD_OUTPUT_PATH, u"audit.nsf");
    driver.ExpectDialog(IDD_QORD_NEW_FILE, [](CDialogHandle& file) { file.Click(IDOK); });
    driver.ExpectDialog(IDD_QORD_NEW_AUDIT_DB, [](CDialogHandle& output) {
      output.Type(IDC_QORD_TITLE, u"Orders audit");
      output.Click(IDOK);
    });
    start.Click(IDOK);
  });
  std::atexit([] {
    std::ofstream(DriverScriptSetting("QORD_SCRIPT_REPORT")) << driver.Finish();
  });
}
