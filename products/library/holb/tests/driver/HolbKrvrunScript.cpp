// The driver of a krvrun process that starts the library manager as a new user would:
// $HOLB_SCRIPT_FLOW names the flow it runs, then the main window is left with Exit. What
// was wrong goes to the file $HOLB_SCRIPT_REPORT ("" when all was as expected); pictures
// go to the folder $HOLB_SCRIPT_PICTURES.
#include <fstream>
#include <string>

#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "holb/CHOLBNMainDialog.h"
#include "win/api.h"

namespace {

struct NamedFlow {
  const char* name;
  ScriptFlow run;
};
constexpr NamedFlow FLOWS[] = {
    {"copy-group-sync", CopyGroupAndSynchronise},
    {"name-clashes", AnswerNameClashes},
    {"first-group-object", EditFirstGroupObject},
    {"missing-library", OpenMissingLibrary},
    {"history-log", CreateHistoryLog},
};

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  driver.ExpectDialog(IDD_HOLB_MAIN, [](CDialogHandle& main) {
    const std::string flow = DriverScriptSetting("HOLB_SCRIPT_FLOW");
    std::string problems = "no flow named '" + flow + "'\n";
    for (const NamedFlow& named : FLOWS)
      if (flow == named.name) problems = named.run(driver, main);
    problems += driver.Finish();
    std::ofstream(DriverScriptSetting("HOLB_SCRIPT_REPORT")) << problems;
    main.ChooseMenuCommand(HOLB_CMD_EXIT);
  });
}
