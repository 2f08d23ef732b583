/*
 * Collects the database text, project and log database of a configuration. The dialog works on its
 * own copies of the caller's fields and writes them back only in OnOK, after TakeLogDatabase has
 * found or created the log database. A cancelled dialog or a failed creation therefore leaves the
 * caller's fields as they were.
 */
#include "nolva/dialogs/NOLVANConfigDialog.h"

#include "compare/dialogs/DialogMessages.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/string/WideText.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NewDatabaseQuestion.h"
#include "nolva/dialogs/NolvaDatabaseChoosers.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/rivov.h"

namespace {

// The log template the suite installs in the data directory.
constexpr char LOG_TEMPLATE_FILE[] = "NOLVALogf.ntf";
constexpr NewDatabaseForm NEW_LOG_FORM = {MSG_NOLVA_CREATE_LOG_DB, MSG_NOLVA_LOG_DB_TITLE, LOG_TEMPLATE_FILE};
constexpr size_t STATUS_TEXT_BYTES = 256;

enum class LogOpening { Database, Missing, Failed };

// Opens the path: a database, nothing there (or no database: a directory), or a failure
// that has been shown.
LogOpening OpenLog(const char* networkPath) {
  CINAPDbHandle db;
  const STATUS status = DbOpenByPath(networkPath, &db.handle);
  // The handle is owned only after a successful open, so a failed one leaves nothing to close.
  db.owns = status == NOERROR;
  if (status == NOERROR) {
    uint16_t kind = 0;
    // Something that opens but is not a database, or whose kind cannot be read, counts as missing
    // and leads to the offer to create one.
    return DbKindGet(db.handle, &kind) == NOERROR && kind == DB_KIND_DATABASE ? LogOpening::Database
                                                                               : LogOpening::Missing;
  }
  // The status is masked first, as other bits set in it would hide the file-not-found code.
  if ((status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND) return LogOpening::Missing;
  char text[STATUS_TEXT_BYTES] = {};
  LoadMessageText(status, text, sizeof text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), HUI_BOX_OK);
  return LogOpening::Failed;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANConfigDialog, CDialog)
  ON_BN_CLICKED(IDC_NOLVA_CONFIG_SELECT, &CNOLVANConfigDialog::OnSelect)
END_MESSAGE_MAP()

CNOLVANConfigDialog::CNOLVANConfigDialog(ConfigDialogFields& fields, CWnd* parent)
    : CDialog(IDD_NOLVA_CONFIG, parent),
      m_fields(fields),
      m_databaseText(fields.databaseText),
      m_project(fields.project),
      m_logServer(fields.logServer),
      m_logPath(fields.logPath) {}

void CNOLVANConfigDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_NOLVA_CONFIG_DATABASE, &m_databaseText);
  DDXTextString(dx, IDC_NOLVA_CONFIG_LOG_SERVER, &m_logServer);
  DDXTextString(dx, IDC_NOLVA_CONFIG_LOG_PATH, &m_logPath);
  // The project is only read from the combo, never written to it here; OnInitDialog decides what
  // the combo shows.
  if (dx->m_bSaveAndValidate) DDXTextString(dx, IDC_NOLVA_CONFIG_PROJECT, &m_project);
}

BOOL CNOLVANConfigDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* projects = static_cast<CComboBox*>(GetDlgItem(IDC_NOLVA_CONFIG_PROJECT));
  for (const CKRVString& project : m_fields.projects) projects->AddString(ToWideString(project).c_str());
  // With projects to offer, the first is selected; the project passed in by the caller appears
  // only when the list is empty.
  if (projects->GetCount() > 0) projects->SetCurSel(0);
  else SetDlgItemText(IDC_NOLVA_CONFIG_PROJECT, ToWideString(m_project).c_str());
  return TRUE;
}

void CNOLVANConfigDialog::OnSelect() {
  // Texts already typed are saved first, or the UpdateData(FALSE) below would put the old values
  // back over them.
  UpdateData(TRUE);
  CNOLVAOpenLogDialog chooser;
  if (!chooser.DoModal()) return;
  m_logServer = chooser.Server;
  m_logPath = chooser.File;
  UpdateData(FALSE);
}

bool CNOLVANConfigDialog::TakeLogDatabase() {
  char networkPath[NOLVA_NETWORK_PATH_BYTES] = {};
  if (PathBuildNetwork(nullptr, m_logServer.GetText(), m_logPath.GetText(), networkPath, sizeof networkPath) != NOERROR)
    networkPath[0] = '\0';
  switch (OpenLog(networkPath)) {
    case LogOpening::Database: return true;
    case LogOpening::Failed: return false;
    case LogOpening::Missing: break;
  }
  const KRVSTATUS status = CreateAskedDatabase(this, networkPath, NEW_LOG_FORM);
  // Declining is the user's own choice, so no message follows; the dialog simply stays open.
  if (status == STATUS_OPERATION_CANCELLED) return false;
  if (status != NOERROR) {
    char text[STATUS_TEXT_BYTES] = {};
    // The reported bit is removed for the text lookup only; the message still gets the full status
    // as its number.
    LoadMessageText(status & ~STATUS_REPORTED_BIT, text, sizeof text);
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_LOG_DB_NOT_CREATED, unsigned{status}, text);
    return false;
  }
  return true;
}

void CNOLVANConfigDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Only the path is required here, and it is checked before any attempt to open or create the
  // database.
  if (m_logPath.IsEmpty()) {
    ShowMessageText(MSG_NOLVA_LOG_PATH_EMPTY);
    return;
  }
  if (!TakeLogDatabase()) return;
  m_fields.databaseText = m_databaseText;
  m_fields.logServer = m_logServer;
  m_fields.logPath = m_logPath;
  m_fields.project = m_project;
  EndDialog(IDOK);
}

bool RunConfigDialog(ConfigDialogFields& fields) {
  CNOLVANConfigDialog dialog(fields);
  return dialog.DoModal() == IDOK;
}
