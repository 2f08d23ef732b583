// The questions the library manager asks its user, answered Yes in message boxes: a
// copy-history log named in "Set Copy History Log" that does not exist yet is created; the
// dependency scan of orders.nsf copies the subform its form lacks from the library; the
// refresh of every element of orders.nsf is prohibited.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/CHOLBNMainDialog.h"

std::string CreateHistoryLog(CScriptedDriver& driver, CDialogHandle& main) {
  driver.ExpectDialog(IDD_HOLB_HISTORY_LOG, [&driver](CDialogHandle& log) {
    log.Type(IDC_HOLB_LOG_PATH, u"history.nsf");
    driver.ExpectBox(IDYES, u"The database does not exist. Do you want to create it?");
    driver.ExpectDialog(IDD_HOLB_NEW_DATABASE, [](CDialogHandle& title) {
      if (title.Text(IDC_HOLB_TITLE) != u"Stavel Copy History") title.Fail("the log's title is not preset\n");
      title.Click(IDOK);
    });
    log.Click(IDOK);
  });
  std::string problems;
  if (!main.ChooseMenuCommand(HOLB_CMD_SET_HISTORY_LOG)) problems += "Set Copy History Log failed\n";

  problems += OpenLibrary(driver, main, u"stdlib.ntf");
  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Orders (Local)"});
  driver.ExpectBox(IDYES, u"missing from the database have been found in the libraries view");
  if (!main.ChooseMenuCommand(HOLB_CMD_SCAN_DEPENDENCIES)) problems += "Scan Dependencies failed\n";

  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Orders (Local)"});
  driver.ExpectBox(IDYES, u"Set 'No refresh' flag for all design elements in 'Orders'?");
  if (!main.ChooseMenuCommand(HOLB_CMD_PROHIBIT_ALL)) problems += "Prohibit Design Refresh failed\n";
  return problems;
}
