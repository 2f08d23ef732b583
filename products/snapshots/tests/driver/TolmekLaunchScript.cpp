// The driver of a browser that a launcher started, in the launcher's own process: Alpha
// rolled back to its oldest snapshot (the window pictured before and after), then the
// damaged snapshot's rollback, whose box must name the snapshot and the item. What went
// wrong goes to the file $TOLMEK_SCRIPT_REPORT ("" when all was as expected); the
// pictures to the folder $TOLMEK_SCRIPT_PICTURES.
#include <fstream>
#include <string>
#include <vector>

#include "BrowserTreeReading.h"
#include "afxdriver.h"
#include "browser/TolmekDialogIds.h"
#include "win/api.h"

namespace {

using namespace tolmek_test;

std::string RollBackAlpha(CDialogHandle& main) {
  const std::vector<HTREEITEM> alpha = SnapshotsOf(main, u"Form", u"Alpha");
  if (alpha.size() != 2) return "Alpha does not show its two snapshots\n";
  const HWND tree = main.Item(IDC_TOLMEK_TREE);
  const std::string pictures = DriverScriptSetting("TOLMEK_SCRIPT_PICTURES");
  main.ClickTreeItem(IDC_TOLMEK_TREE, alpha[1]);
  main.Screenshot(pictures + "/tolmek_launched_before_rollback.png");
  main.Click(IDC_TOLMEK_ROLLBACK);
  main.Screenshot(pictures + "/tolmek_launched_after_rollback.png");
  std::string problems;
  if (SnapshotsOf(main, u"Form", u"Alpha").size() != 3) problems += "the replaced version is not shown\n";
  if (StatePicture(tree, alpha[1]) != 4) problems += "the rolled back snapshot is no longer marked\n";
  return problems;
}

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  driver.ExpectDialog(IDD_TOLMEK_MAIN, [](CDialogHandle& main) {
    ExpandAll(main);
    std::string problems = RollBackAlpha(main);
    const std::vector<HTREEITEM> damaged = SnapshotsOf(main, u"Damaged snapshots", u"Beta");
    if (damaged.size() == 1) {
      main.ClickTreeItem(IDC_TOLMEK_TREE, damaged[0]);
      const std::u16string label = TreeText(main.Item(IDC_TOLMEK_TREE), damaged[0]);
      driver.ExpectBox(IDOK, u"The snapshot of \"Beta\" taken " + label.substr(0, label.find(u" ( Damaged")) +
                                 u" cannot be rolled back: its item $SnapNoteClass is missing or cannot be read.");
      main.Click(IDC_TOLMEK_ROLLBACK);
    } else {
      problems += "Beta's damaged snapshot is not listed\n";
    }
    problems += driver.Finish();
    std::ofstream(DriverScriptSetting("TOLMEK_SCRIPT_REPORT")) << problems;
    main.Click(IDCANCEL);
  });
}
