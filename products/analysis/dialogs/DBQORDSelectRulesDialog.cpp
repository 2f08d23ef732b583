// The rules database chooser: its data, the platform chooser and the checks of OK.
#include "dialogs/DBQORDSelectRulesDialog.h"

#include "afxdd.h"
#include "core/opendb/DataExchange.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/messages/MessageText.h"
#include "design/walks/ViewWalk.h"
#include "dialogs/QordDialogIds.h"
#include "dialogs/QordMessageBox.h"
#include "helpers/ViewNoteLookup.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "setup/NetworkPath.h"
#include "setup/QordSetupMessageIds.h"

namespace {

// The view that lists a rules database's rules.
constexpr char RULES_VIEW[] = "filterslookup";

// Counts the view's entries without a callback. A view that is not found, a failed walk and an
// empty view all give false, so the user gets the same message for the three.
bool HoldsRules(DBHANDLE db) {
  NOTEID view = 0;
  uint32_t count = 0;
  return FindViewNote(db, RULES_VIEW, &view) == 0 &&
         WalkViewEntries(db, view, nullptr, NAVIGATE_NEXT, WALK_COUNT_ONLY, WALK_ALL_ENTRIES, nullptr, &count) == 0 &&
         count > 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDBQORDSelectRulesDialog, CDialog)
  ON_BN_CLICKED(IDC_QORD_SELECT_RULES_FILE, &CDBQORDSelectRulesDialog::OnSelect)
END_MESSAGE_MAP()

CDBQORDSelectRulesDialog::CDBQORDSelectRulesDialog(const CKRVString& server, const CKRVString& path, CWnd* parent)
    : CDialog(IDD_QORD_SELECT_RULES, parent), m_server(server), m_path(path) {}

// Closes a database that was accepted but never taken; after TakeDatabase the handle is null and
// nothing is closed.
CDBQORDSelectRulesDialog::~CDBQORDSelectRulesDialog() {
  if (m_db) DbClose(m_db);
}

DBHANDLE CDBQORDSelectRulesDialog::TakeDatabase() {
  const DBHANDLE db = m_db;
  m_db = NULLHANDLE;
  return db;
}

void CDBQORDSelectRulesDialog::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDXTextString(exchange, IDC_QORD_RULES_SERVER, &m_server);
  DDXTextString(exchange, IDC_QORD_RULES_PATH, &m_path);
}

void CDBQORDSelectRulesDialog::OnSelect() {
  // Reads the typed server and path first, so the members match the screen even when the chooser
  // is cancelled.
  UpdateData(TRUE);
  CINAPOpenFileDialog chooser;
  LoadMessageString(MSG_QORD_SELECT_RULES_DB, &chooser.Title);
  if (!chooser.DoModal()) return;
  m_server = chooser.Server;
  m_path = chooser.File;
  UpdateData(FALSE);
}

// A path that cannot be built is no path: the user is asked for one, as for an empty one.
KRVSTATUS CDBQORDSelectRulesDialog::CheckRulesDatabase() {
  CKRVString path;
  if (m_path.IsEmpty() || BuildNetPath(m_server, m_path, &path) != 0 || path.IsEmpty()) return MSG_QORD_SPECIFY_RULES;
  DBHANDLE db = NULLHANDLE;
  if (DbOpenByPath(path.GetText(), &db) != NOERROR) return MSG_QORD_RULES_NOT_OPENED;
  uint16_t kind = 0;
  KRVSTATUS refusal = 0;
  // The directory test comes before the rules test so that a directory gets its own message. If
  // the kind cannot be read, the rules test alone decides.
  if (DbKindGet(db, &kind) == NOERROR && kind == DB_KIND_DIRECTORY)
    refusal = MSG_QORD_RULES_IS_DIRECTORY;
  else if (!HoldsRules(db))
    refusal = MSG_QORD_NO_FILTERS;
  if (refusal) {
    // The new handle is still local here, so a refusal must close it; m_db is not touched.
    DbClose(db);
    return refusal;
  }
  // Releases a database held from an earlier successful check before its handle is replaced.
  if (m_db) DbClose(m_db);
  m_db = db;
  return 0;
}

void CDBQORDSelectRulesDialog::OnOK() {
  // CheckRulesDatabase works on m_server and m_path, so the typed values have to be read into them
  // first.
  if (!UpdateData(TRUE)) return;
  // A non-zero status is both the refusal and the id of its message. Returning without EndDialog
  // keeps the dialog open for another try.
  if (const KRVSTATUS refusal = CheckRulesDatabase()) {
    ShowQordMessage(refusal);
    return;
  }
  EndDialog(IDOK);
}
