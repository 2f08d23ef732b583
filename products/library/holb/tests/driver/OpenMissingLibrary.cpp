// Library > Open... naming a library that is not there: a box tells the user that the
// database cannot be opened, and why; the open dialog stays for another name, and Cancel
// leaves the Library pane empty.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "core/opendb/OpenFileDialog.h"
#include "holb/CHOLBNMainDialog.h"

std::string OpenMissingLibrary(CScriptedDriver& driver, CDialogHandle& main) {
  driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [&driver](CDialogHandle& open) {
    open.Type(IDC_KRV_OPEN_FILE_NAME, u"nolib.ntf");
    driver.ExpectBox(IDOK, u"Error: 'File does not exist' opening database 'nolib.ntf'.");
    open.Click(IDOK);
    open.Click(IDCANCEL);
  });
  std::string problems;
  if (!main.ChooseMenuCommand(HOLB_CMD_OPEN_LIBRARY)) problems += "Library > Open failed\n";
  if (main.Count(IDC_HOLB_LIBRARY_PANE) != 0) problems += "the Library pane lists something\n";
  return problems;
}
