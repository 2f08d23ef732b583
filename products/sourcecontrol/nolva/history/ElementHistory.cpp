/*
 * Lets the user pick a log entry in a dialog and hands that entry to the engine, which does the
 * actual change. Both commands reach the log through the engine's cache. A dialog left without OK,
 * or with entry 0, ends as cancelled before the engine is asked to change anything.
 */
#include "nolva/history/ElementHistory.h"

#include "core/controls/WaitCursor.h"
#include "core/databases/DbDisplayPath.h"
#include "core/handles/INAPHandle.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "nolva/dialogs/NOLVANHistoryDialog.h"
#include "nolva/dialogs/NOLVANRecoverDialog.h"
#include "rivov/rivov.h"

KRVSTATUS ShowHistory(SourceControlEngine& engine, DBHANDLE db, NOTEID noteId) {
  CICPLWindowsWaitCursor wait;
  NOTEID chosen = 0;
  LogDbContext log;
  {
    // The element's handle lives only in this block, so it is gone before the rollback works on
    // the same note. The log and the chosen entry are declared outside because the rollback needs
    // them.
    CINAPNoteHandle element;
    if (KRVSTATUS status = NoteOpenById(db, noteId, 0, &element.handle)) return status;
    element.owns = true;
    if (KRVSTATUS status = engine.Cache().OpenLog(db, log)) return status;
    CNOLVANHistoryDialog dialog(element.handle, log, ElementTitle(element.handle));
    if (dialog.DoModal() != IDOK) return STATUS_OPERATION_CANCELLED;
    chosen = dialog.ChosenEntry();
  }
  if (chosen == 0) return STATUS_OPERATION_CANCELLED;
  return engine.RollBackToEntry(log, noteId, chosen);
}

KRVSTATUS RecoverElement(SourceControlEngine& engine, DBHANDLE db) {
  CICPLWindowsWaitCursor wait;
  LogDbContext log;
  if (KRVSTATUS status = engine.Cache().OpenLog(db, log)) return status;
  CKRVString caption;
  GetDbDisplayPath(db, 0, &caption);
  CNOLVANRecoverDialog dialog(log, caption);
  if (dialog.DoModal() != IDOK || dialog.ChosenEntry() == 0) return STATUS_OPERATION_CANCELLED;
  return engine.RecoverFromEntry(log, dialog.ChosenEntry());
}
