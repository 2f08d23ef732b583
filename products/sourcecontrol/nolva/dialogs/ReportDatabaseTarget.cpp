/*
 * Turns the server and path typed or picked in a report dialog into a report database that exists.
 * Exchange and Choose fill the same two fields, so Accept works on whatever was set last. It
 * builds the network path, probes it by opening it, and turns to creation when the file is not
 * found. m_networkPath is set only when Accept succeeds; remembering the path for the next report
 * is a separate call.
 */
#include "nolva/dialogs/ReportDatabaseTarget.h"

#include <cstring>

#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/settings/SuiteSettings.h"
#include "engine/config/ConfigLocation.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NewDatabaseQuestion.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

// The longest network path of a report database (bytes).
constexpr size_t REPORT_PATH_MAX_BYTES = 256;
// The report database the last report went to (section NOLVA).
constexpr char REPORT_FILE_KEY[] = "NOLVAReportFile";

bool Refuse(KRVSTATUS message) {
  ShowMessageText(message);
  return false;
}

}  // namespace

void LastReportDatabase(CKRVString* server, CKRVString* file) {
  CKRVString path;
  if (!ReadIniString(NOLVA_SETTINGS_SECTION, REPORT_FILE_KEY, &path)) return;
  char serverPart[NOLVA_NETWORK_PATH_BYTES] = {}, filePart[NOLVA_NETWORK_PATH_BYTES] = {};
  // Both outputs are written together after a successful split, so a setting that cannot be split
  // leaves the caller's values alone too.
  if (PathSplitNetwork(path.GetText(), nullptr, 0, serverPart, sizeof serverPart, filePart, sizeof filePart) != NOERROR)
    return;
  *server = CKRVString(serverPart);
  *file = CKRVString(filePart);
}

void RememberReportDatabase(const CKRVString& path) { WriteIniString(NOLVA_SETTINGS_SECTION, REPORT_FILE_KEY, path); }

void CReportDatabaseTarget::Exchange(CDataExchange* dx) {
  DDXTextString(dx, IDC_NOLVA_REPORT_SERVER, &m_server);
  DDXTextString(dx, IDC_NOLVA_REPORT_PATH, &m_file);
}

bool CReportDatabaseTarget::Choose() {
  CDIFFOpenReportDialog chooser;
  LoadMessageString(MSG_NOLVA_SELECT_REPORT_DB, &chooser.Title);
  if (!chooser.DoModal()) return false;
  m_server = chooser.Server;
  m_file = chooser.File;
  return true;
}

bool CReportDatabaseTarget::Accept(CWnd* parent) {
  // Cleared on entry, so that the flag speaks of this attempt and not of an earlier one.
  m_created = false;
  // Only the file is required here; an empty server goes on to the path building.
  if (m_file.IsEmpty()) return Refuse(MSG_NOLVA_REPORT_PATH_EMPTY);
  char path[NOLVA_NETWORK_PATH_BYTES] = {};
  // The length is tested apart from the build: a path of 256 bytes passes this test, one of 257
  // does not.
  if (PathBuildNetwork(nullptr, m_server.GetText(), m_file.GetText(), path, sizeof path) != NOERROR ||
      std::strlen(path) > REPORT_PATH_MAX_BYTES)
    return Refuse(MSG_NOLVA_BAD_REPORT_PATH);
  CINAPDbHandle db;
  const STATUS opened = DbOpenByPath(path, &db.handle);
  db.owns = opened == NOERROR;
  if (opened == NOERROR) {
    // A directory is no database to write a report to.
    uint16_t kind = DB_KIND_DATABASE;
    DbKindGet(db.handle, &kind);
    if (kind == DB_KIND_DIRECTORY) return Refuse(MSG_NOLVA_BAD_REPORT_PATH);
  } else if ((opened & STATUS_CODE_BITS) != STATUS_FILE_NOT_FOUND) {
    // Only a missing file leads on to creation. Any other failure stops here, because something
    // that cannot be opened may still exist at that path.
    return Refuse(MSG_NOLVA_BAD_REPORT_PATH);
  } else {
    CKRVString templateFile;
    LoadMessageString(MSG_NOLVA_REPORT_TEMPLATE, &templateFile);
    const NewDatabaseForm form{MSG_NOLVA_CREATE_REPORT_DB, MSG_NOLVA_REPORTS_DB_TITLE, templateFile.GetText()};
    const KRVSTATUS created = CreateAskedDatabase(parent, path, form);
    // The user's own cancelling is no error, so it ends without a message, unlike the refusals
    // around it.
    if (created == STATUS_OPERATION_CANCELLED) return false;
    if ((created & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) return Refuse(MSG_NOLVA_REPORT_DB_NOT_CREATED);
    // Any other failure is shown too rather than taken for a made database.
    if (created != NOERROR) return Refuse(created & ~STATUS_REPORTED_BIT);
    m_created = true;
  }
  m_networkPath = CKRVString(path);
  return true;
}
