// Library > Open... naming a library that is not there: the user is told that the
// database cannot be opened, and why.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "holb/CHOLBNMainDialog.h"

std::string OpenMissingLibrary(CScriptedDriver& driver, CDialogHandle& main) {
  std::string problems = OpenLibrary(driver, main, u"nolib.ntf", [&driver] { driver.ExpectBox(IDOK, u"nolib.ntf"); });
  if (main.Count(IDC_HOLB_LIBRARY_PANE) != 0) problems += "the Library pane lists something\n";
  return problems;
}
