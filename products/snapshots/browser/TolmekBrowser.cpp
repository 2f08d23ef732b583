/*
 * Checks that the database opens before any window is made, then runs the modal dialog, which is
 * given just the path.
 */
#include "browser/TolmekBrowser.h"

#include "browser/TolmekDialogIds.h"
#include "browser/UndoMainDialog.h"
#include "compare/dialogs/DialogMessages.h"
#include "rivov/db.h"

KRVSTATUS RunSnapshotBrowser(const char* path, NOTEID, ProductResult*) {
  if (*path == '\0') return NOERROR;  // no database named: no window
  DBHANDLE db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &db)) {
    ShowMessageText(status);
    return status;
  }
  // This handle served only as a check; a rollback opens the path anew.
  DbClose(db);
  CUndoMainDialog dialog(path);
  dialog.m_rollback.SetIcon(IDB_TOLMEK_ROLLBACK);
  dialog.m_compare.SetIcon(IDB_TOLMEK_COMPARE);
  dialog.DoModal();
  return NOERROR;
}
