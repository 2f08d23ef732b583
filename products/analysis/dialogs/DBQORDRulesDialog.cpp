// The audit page: its data, the enable states, the rules database and its class list.
#include "dialogs/DBQORDRulesDialog.h"

#include <cstring>

#include "afxdd.h"
#include "core/databases/DbDisplayPath.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/string/WideText.h"
#include "design/walks/ViewWalk.h"
#include "dialogs/DBQORDSelectRulesDialog.h"
#include "dialogs/QordChoosers.h"
#include "dialogs/QordDialogIds.h"
#include "helpers/ViewNoteLookup.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "setup/NetworkPath.h"
#include "setup/QordSetupMessageIds.h"

namespace {

constexpr char HELP_KEY[] = "orimex/auditing";

// The rule classes: a view of the rules database and the item of its entries.
constexpr char CLASSES_VIEW[] = "filterclasses";
constexpr char CLASS_ITEM[] = "clClassName";

// Every control of the "Load Filter From:" and "Write results to:" groups.
constexpr int AUDIT_CONTROLS[] = {
    IDC_QORD_RULES_GROUP,         IDC_QORD_RULES_TEXT,    IDC_QORD_CHOOSE_RULES,      IDC_QORD_CLASS_LABEL,
    IDC_QORD_CLASS_LIST,          IDC_QORD_OUTPUT_GROUP,  IDC_QORD_OUTPUT_SERVER_LABEL, IDC_QORD_OUTPUT_PATH,
    IDC_QORD_OUTPUT_SERVER,       IDC_QORD_OUTPUT_PATH_LABEL, IDC_QORD_SELECT_OUTPUT,
};

// Callback of the view walk in FillClassList, which passes the combo box as `list`. An entry whose
// class name cannot be read adds nothing and still answers 0, so it does not count as a failure.
KRVSTATUS AddClassName(DBHANDLE, uint32_t, const void* entry, void* list) {
  CKRVString name;
  if (ReadSummaryText(entry, CLASS_ITEM, name) == 0)
    static_cast<CComboBox*>(list)->AddString(ToWideString(name).c_str());
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDBQORDRulesDialog, CKRVDialogEx)
  ON_BN_CLICKED(IDC_QORD_AUDIT, &CDBQORDRulesDialog::OnAuditSwitched)
  ON_BN_CLICKED(IDC_QORD_CHOOSE_RULES, &CDBQORDRulesDialog::OnChooseRules)
  ON_BN_CLICKED(IDC_QORD_SELECT_OUTPUT, &CDBQORDRulesDialog::OnSelectOutput)
END_MESSAGE_MAP()

CDBQORDRulesDialog::CDBQORDRulesDialog(AnalysisSetupChoice* choice)
    : CKRVDialogEx(IDD_QORD_RULES_PAGE, nullptr, HELP_KEY), m_choice(choice) {
  LoadMessageString(MSG_QORD_AUDIT_TAB, &m_tabLabel);
}

CDBQORDRulesDialog::~CDBQORDRulesDialog() { CloseRules(); }

BOOL CDBQORDRulesDialog::CreateChild(CWnd* parent) { return Create(IDD_QORD_RULES_PAGE, parent); }

void CDBQORDRulesDialog::DoDataExchange(CDataExchange* exchange) {
  CKRVDialogEx::DoDataExchange(exchange);
  // These fields are bound straight to the caller's choice, so each saving exchange changes it at
  // once and nothing has to be copied back after OK.
  DDXTextString(exchange, IDC_QORD_OUTPUT_SERVER, &m_choice->outputServer);
  DDXTextString(exchange, IDC_QORD_OUTPUT_PATH, &m_choice->outputPath);
  DDX_Check(exchange, IDC_QORD_AUDIT, m_choice->auditEnabled);
  DDXTextString(exchange, IDC_QORD_RULES_TEXT, &m_rulesText);
  DDX_CBIndex(exchange, IDC_QORD_CLASS_LIST, m_classIndex);
  // With no class selected the index is -1 and the stored class stays as it is. Otherwise the
  // class is kept by name: index 1 in a list of A, B, C stores "B".
  if (exchange->m_bSaveAndValidate && m_classIndex >= 0) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_QORD_CLASS_LIST));
    CString text;
    list->GetLBText(m_classIndex, text);
    m_choice->filterClass = FromWideString(text.str());
  }
}

BOOL CDBQORDRulesDialog::OnInitDialog() {
  CKRVDialogEx::OnInitDialog();
  UpdateData(FALSE);
  EnableAuditControls();
  CKRVString path;
  // Without a usable rules path the page opens with an empty class list and no database held.
  if (BuildNetPath(m_choice->rulesServer, m_choice->rulesPath, &path) == 0 && !path.IsEmpty()) {
    if (DbOpenByPath(path.GetText(), &m_rulesDb) != NOERROR) {
      // Makes sure CloseRules has no handle to close after a failed open; the failure is shown in
      // the page's text field, not in a message box.
      m_rulesDb = NULLHANDLE;
      LoadMessageString(MSG_QORD_RULES_NOT_OPENED, &m_rulesText);
    } else {
      // FillClassList must come first: it ends with UpdateData(TRUE), which reads every control
      // back into its member and would replace a freshly set m_rulesText with the old text on
      // screen.
      FillClassList();
      ShowRulesDatabase();
    }
    UpdateData(FALSE);
  }
  return TRUE;
}

void CDBQORDRulesDialog::EnableAuditControls() {
  // The state comes from the choice and not from the check box, so a saving exchange has to run
  // first when the user has just switched it.
  for (int id : AUDIT_CONTROLS)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_choice->auditEnabled != 0);
}

void CDBQORDRulesDialog::FillClassList() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_QORD_CLASS_LIST));
  list->ResetContent();
  NOTEID view = 0;
  if (m_rulesDb && FindViewNote(m_rulesDb, CLASSES_VIEW, &view) == 0)
    WalkViewEntries(m_rulesDb, view, nullptr, NAVIGATE_NEXT, ENTRY_SUMMARY, WALK_ALL_ENTRIES, AddClassName, list);
  // The first class is the default, and -1 stands for an empty list. A stored class found below
  // replaces the default: stored "C" in A, B, C gives 2. The comparison is case-sensitive, and
  // among equal names the last one wins.
  m_classIndex = list->GetCount() > 0 ? 0 : -1;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString text;
    list->GetLBText(i, text);
    if (std::strcmp(FromWideString(text.str()).GetText(), m_choice->filterClass.GetText()) == 0) m_classIndex = i;
  }
  list->SetCurSel(m_classIndex);
  // Stores the selected class name in the choice through DoDataExchange, so a default selection
  // counts even if the user never touches the list. With an empty list the stored name is left
  // alone.
  UpdateData(TRUE);
}

void CDBQORDRulesDialog::ShowRulesDatabase() { GetDbDisplayPath(m_rulesDb, DB_DISPLAY_WITH_FILE, &m_rulesText); }

// May be called repeatedly: the handle is cleared after closing, so the destructor does not close
// it a second time.
void CDBQORDRulesDialog::CloseRules() {
  if (m_rulesDb) DbClose(m_rulesDb);
  m_rulesDb = NULLHANDLE;
}

void CDBQORDRulesDialog::OnAuditSwitched() {
  // Brings the new state of the check box into the choice, where EnableAuditControls reads it.
  UpdateData(TRUE);
  EnableAuditControls();
}

void CDBQORDRulesDialog::OnChooseRules() {
  CDBQORDSelectRulesDialog chooser(m_choice->rulesServer, m_choice->rulesPath, this);
  if (chooser.DoModal() != IDOK) return;
  // The old database is closed only once the chooser has ended with OK; a cancel keeps it open and
  // shown.
  CloseRules();
  m_choice->rulesServer = chooser.m_server;
  m_choice->rulesPath = chooser.m_path;
  // Ownership moves to the page here; the chooser's destructor then finds a null handle and leaves
  // the database open.
  m_rulesDb = chooser.TakeDatabase();
  // A class of the previous database means nothing in the new one. Clearing it lets FillClassList
  // fall back to the first class, and leaves the name empty when there are no classes.
  m_choice->filterClass = CKRVString();
  FillClassList();
  ShowRulesDatabase();
  // The saving exchange inside FillClassList has already picked up any output server and path
  // typed so far, so writing all fields back loses none of them.
  UpdateData(FALSE);
}

void CDBQORDRulesDialog::OnSelectOutput() {
  CDBQORDOpenRulesOutputDialog chooser;
  if (!chooser.DoModal()) return;
  m_choice->outputServer = chooser.Server;
  m_choice->outputPath = chooser.File;
  UpdateData(FALSE);
}
