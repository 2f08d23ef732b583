// The driver of a krvrun process that starts the analysis as a new user would. By default:
// nothing stored, the audit switched on, the sample rules chosen, an output database named,
// the analysis and the output databases made through their dialogs. With
// $QORD_SCRIPT_FLOW "damaged": a database with damaged notes, whose design page lists the
// readable elements ticked and the damaged notes apart without check boxes (the page's
// picture goes to $QORD_SCRIPT_PICTURE), analysed into a new analysis database, the run
// ending with the box that says it is incomplete. What was wrong goes to the file
// $QORD_SCRIPT_REPORT ("" when all was as expected).
#include <fstream>
#include <string>

#include "afxdriver.h"
#include "design/dialogs/CDesignTreeDlgEx.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "dialogs/QordDialogIds.h"
#include "win/api.h"

namespace {

constexpr int TICKED = 2;

CScriptedDriver& Driver() {
  static CScriptedDriver driver;
  return driver;
}

void NewUserWithTheAudit() {
  CScriptedDriver& driver = Driver();
  driver.ExpectDialog(IDD_QORD_TABBED, [&driver](CDialogHandle& start) {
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
}

// The design page: the last heading holds the damaged notes, none of them with a check box
// (state image 0), and every heading before it is ticked (state image 2).
void CheckDamagedNotesListed(CDialogHandle& start) {
  start.ClickTab(IDC_TABBED_TABS, 2);
  const std::vector<HTREEITEM> roots = start.TreeChildren(IDC_DESIGN_TREE, nullptr);
  const std::vector<HTREEITEM> headings =
      roots.empty() ? std::vector<HTREEITEM>() : start.TreeChildren(IDC_DESIGN_TREE, roots.front());
  if (headings.empty()) return start.Fail("the design tree is empty");
  const HTREEITEM damaged = headings.back();
  if (start.TreeItemText(IDC_DESIGN_TREE, damaged) != u"Damaged Notes (cannot be read)")
    return start.Fail("no heading of damaged notes");
  const std::string expected = DriverScriptSetting("QORD_SCRIPT_DAMAGED");
  std::string listed;
  for (HTREEITEM note : start.TreeChildren(IDC_DESIGN_TREE, damaged)) {
    const std::u16string text = start.TreeItemText(IDC_DESIGN_TREE, note);
    listed += std::string(text.begin(), text.end()) + ";";
    if (start.TreeCheck(IDC_DESIGN_TREE, note) != 0) start.Fail("a damaged note has a check box");
  }
  if (listed != expected) start.Fail("damaged notes listed: " + listed + " expected: " + expected);
  for (HTREEITEM heading : headings)
    if (heading != damaged && start.TreeCheck(IDC_DESIGN_TREE, heading) != TICKED) start.Fail("a heading is not ticked");
  if (start.TreeCheck(IDC_DESIGN_TREE, roots.front()) != TICKED) start.Fail("everything is not ticked");
  if (!start.Screenshot(DriverScriptSetting("QORD_SCRIPT_PICTURE"))) start.Fail("no picture of the design page");
}

void DamagedDatabase() {
  CScriptedDriver& driver = Driver();
  driver.ExpectDialog(IDD_QORD_TABBED, [&driver](CDialogHandle& start) {
    CheckDamagedNotesListed(start);
    driver.ExpectDialog(IDD_QORD_NEW_FILE, [](CDialogHandle& file) { file.Click(IDOK); });
    driver.ExpectBox(IDOK, u"The run is incomplete");
    start.Click(IDOK);
  });
}

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  if (DriverScriptSetting("QORD_SCRIPT_FLOW") == "damaged")
    DamagedDatabase();
  else
    NewUserWithTheAudit();
  std::atexit([] { std::ofstream(DriverScriptSetting("QORD_SCRIPT_REPORT")) << Driver().Finish(); });
}
