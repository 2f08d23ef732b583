/*
 * Asks whether to create a missing database, then for its title, and creates it from a template at
 * the given path. A No or a cancelled title returns before anything is created.
 */
#include "nolva/dialogs/NewDatabaseQuestion.h"

#include "compare/dialogs/DIFFNewDbDialog.h"
#include "compare/dialogs/DIFFPPageGeneral.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// The library's own "Create New Database" dialog.
constexpr NewDbDialogForm NOLVA_NEW_DB_FORM = {IDD_NOLVA_NEW_DB, IDC_NOLVA_NEW_DB_TITLE, MSG_NOLVA_NEW_DB_TITLE_EMPTY};

}  // namespace

KRVSTATUS CreateAskedDatabase(CWnd* parent, const char* networkPath, const NewDatabaseForm& form) {
  if (!AskYesNo(form.question)) return STATUS_OPERATION_CANCELLED;
  CKRVString title;
  // The message text is only the proposal; the database gets whatever title the dialog holds after
  // OK.
  LoadMessageString(form.titleMessage, &title);
  CDIFFNewDbDialog titleDialog(NOLVA_NEW_DB_FORM, title, DATABASE_TITLE_MAX_BYTES, parent);
  if (titleDialog.DoModal() != IDOK) return STATUS_OPERATION_CANCELLED;
  CINAPDbHandle db;
  const KRVSTATUS status =
      CreateDatabaseFromTemplate(networkPath, titleDialog.m_title.GetText(), form.templateFile, &db.handle);
  // Marks an opened handle as owned whatever the status, so the database is closed on return and
  // the caller gets only the status.
  db.owns = db.handle != NULLHANDLE;
  return status;
}
