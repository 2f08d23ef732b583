// The interactive flow: open, ask, run, hand back the report's path.
#include "dialogs/RunLinkCheckDialog.h"

#include <memory>

#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/settings/SuiteSettings.h"
#include "design/notesets/NoteSet.h"
#include "dialogs/MainDlg.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"

namespace {

// Longest status text shown after a run, NUL included.
constexpr size_t RUN_STATUS_TEXT_MAX = 256;

void ShowStatusBox(KRVSTATUS status) {
  char text[RUN_STATUS_TEXT_MAX] = {};
  LoadMessageText(status, text, sizeof text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), HUI_BOX_OK);
}

// The dialog and, when confirmed, the run; the report's path when there was one.
bool AskAndRun(DBHANDLE db, const CKRVNoteSet* designs, CKRVString* reportPath) {
  CMainDlg dialog(db, designs);
  // Defaults come first because OnInitDialog lays the saved settings over them.
  dialog.SetDefaults();
  if (dialog.DoModal() != IDOK) return false;
  if (!dialog.BuildReportPath(reportPath)) {
    ShowStatusBox(MSG_BAD_REPORT_DATABASE_PATH);
    return false;
  }
  // Stored before the run, so the choice is remembered even if the run fails. ReadSettings splits
  // this path again the next time.
  WriteIniString(QUESSEL_SECTION, LAST_REPORT_KEY, *reportPath);
  CKRVString title;
  LoadMessageString(MSG_QUESSEL_REPORT_TITLE, &title);
  // The window is closed by now, but the object still holds the choices. It keeps ownership of the
  // formula and frees it on return, after the run.
  const KRVSTATUS status = dialog.Run(reportPath->GetText(), title.GetText(), dialog.compiledFormula,
                                      dialog.viewName.GetText(), dialog.runFlags);
  if (status) ShowStatusBox(status);
  // A failed run still counts as confirmed, so the caller hands the path back.
  return true;
}

}  // namespace

KRVSTATUS RunLinkCheckDialog(const char* path, ProductResult* result) {
  DBHANDLE db = NULLHANDLE;
  if (KRVSTATUS status = DbOpenByPath(path, &db)) {
    ShowStatusBox(status);
    return 0;
  }
  std::unique_ptr<CKRVNoteSet> designs;
  if (KRVSTATUS status = CKRVNoteSet::Create(db, CHECKED_DESIGN_LOAD_FLAGS, &designs)) {
    DbClose(db);
    ShowStatusBox(status);
    return 0;
  }
  CKRVString reportPath;
  const bool confirmed = AskAndRun(db, designs.get(), &reportPath);
  // The note set was created on this database handle, so it is released before the handle is
  // closed.
  designs.reset();
  DbClose(db);
  return confirmed && result ? MakeTextResult(reportPath.GetText(), result) : 0;
}
