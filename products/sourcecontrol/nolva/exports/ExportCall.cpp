// The frame of the C exports and the databases they open.
#include "nolva/exports/ExportCall.h"

#include "compare/dialogs/DIFFPPageGeneral.h"
#include "core/entry/ProgressUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "nolva/dialogs/NOLVANVersionDialog.h"
#include "nolva/exports/NolvaProduct.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace {

// Runs last in both opens below. A refused directory is closed here at once, and the wrapper is
// emptied so that it no longer claims a closed handle.
KRVSTATUS RefuseDirectory(CINAPDbHandle& db) {
  uint16_t kind = DB_KIND_DATABASE;
  // When the kind can't be read the database counts as a plain one and stays open.
  if (DbKindGet(db.handle, &kind) != NOERROR || kind != DB_KIND_DIRECTORY) return 0;
  DbClose(db.handle);
  db.owns = false;
  db.handle = NULLHANDLE;
  return MSG_NOLVA_PATH_IS_DIRECTORY;
}

}  // namespace

ExportCall::ExportCall() : m_entry(kNolvaProduct.installServices) {}

ExportCall::~ExportCall() {
  ClearHostUICallback();
  if (m_contextOpen) m_context.Close();
}

KRVSTATUS ExportCall::Ping() const {
  const KRVSTATUS status = EntryPing(kNolvaProduct);
  return status == MSG_HOOK_NOT_LOADED ? 0 : status;
}

void ExportCall::ShowProgress() {
  SetProgressLogThreshold(kNolvaProduct.logThreshold);
  InstallHostUICallback(ProgressUICallback);
}

SourceControlEngine& ExportCall::Engine() {
  // The flag is set only after the context is open, and the destructor closes the context only
  // when it is set, so a call that never needs the engine never opens one.
  if (!m_contextOpen) {
    m_context.Open();
    m_context.Engine()->SetVersionDialog(RunVersionDialog);
    m_contextOpen = true;
  }
  return *m_context.Engine();
}

KRVSTATUS OpenExportDatabase(const char* path, CINAPDbHandle& db) {
  if (STATUS status = DbOpenByPath(path ? path : "", &db.handle)) return status;
  db.owns = true;
  return RefuseDirectory(db);
}

KRVSTATUS OpenReportDatabase(const char* path, const char* title, CINAPDbHandle& db, bool* created) {
  *created = false;
  const STATUS opened = DbOpenByPath(path ? path : "", &db.handle);
  // Only the code bits are compared, so other bits set in the status don't hide a missing file.
  // Every other failure is returned without creating anything.
  if ((opened & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) {
    const KRVSTATUS made = CreateDatabaseFromTemplate(path, title ? title : "", REPORT_DATABASE_TEMPLATE, &db.handle);
    // Ownership follows the handle, not the status: if creation fails but leaves a handle, the
    // database still counts as made and the caller can close and delete it.
    db.owns = db.handle != NULLHANDLE;
    *created = db.owns;
    if (made) return MSG_NOLVA_REPORT_TEMPLATE_MISSING;
  } else if (opened != NOERROR) {
    return opened;
  } else {
    db.owns = true;
  }
  return RefuseDirectory(db);
}
