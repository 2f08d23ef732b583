// The start dialog: validation, the two commands and the choices.
#include "dialogs/DIFFNDialog.h"

#include <algorithm>

#include "compare/pairs/DIFFParentTree.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/opendb/OpenFileChooser.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "data/ViewDataPair.h"
#include "database/DIFFDbNodeData.h"
#include "database/OpenCompareDatabase.h"
#include "design/walks/ViewTitles.h"
#include "dialogs/DIFFNPickView.h"
#include "dialogs/VarixDialogIds.h"
#include "report/InteractiveReport.h"
#include "rivov/db.h"

namespace {

// Runs the start dialog, from the stored choice to a comparison window or a report. The choice is
// loaded before the dialog runs, and the data exchange moves it to and from the controls. Each
// exchange that saves also opens both databases into m_first and m_second, so a successful
// UpdateData(TRUE) leaves two open handles. The view picker, the comparison and the report borrow
// these handles, and their handler closes them at its end. The dialog itself stays open for the
// next command.
constexpr char HELP_TOPIC_COMPARING[] = "varix/comparing";
constexpr char SELECT_DATABASE_TITLE[] = "Select Application";
// Longest status text shown when a database does not open.
constexpr size_t STATUS_TEXT_MAX = 256;
constexpr uint16_t COMPARE_IGNORING_CASE = 3;

void ShowStatusText(STATUS status) {
  char text[STATUS_TEXT_MAX] = {};
  LoadMessageText(status, text, sizeof text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), HUI_BOX_OK);
}

// Ignores case and accents, unlike the picker, which compares bytes: a typed "orders" is found
// where the title is "Orders".
bool HasTitle(const std::vector<CKRVString>& titles, const CKRVString& name) {
  return std::any_of(titles.begin(), titles.end(), [&](const CKRVString& title) {
    return CompareText(title.GetText(), title.GetLength(), name.GetText(), name.GetLength(), COMPARE_IGNORING_CASE) == 0;
  });
}

}  // namespace

CDIFFNDialog::CDIFFNDialog(CWnd* parent) : CKRVHelpDialog(IDD_VARIX_START, parent, HELP_TOPIC_COMPARING) {}

BEGIN_MESSAGE_MAP(CDIFFNDialog, CKRVHelpDialog)
  ON_BN_CLICKED(IDC_VARIX_COMPARE_DESIGN, &CDIFFNDialog::OnCompareDesign)
  ON_BN_CLICKED(IDC_VARIX_COMPARE_DATA, &CDIFFNDialog::OnCompareData)
  ON_BN_CLICKED(IDC_VARIX_SELECT_FIRST, &CDIFFNDialog::OnSelectFirst)
  ON_BN_CLICKED(IDC_VARIX_SELECT_SECOND, &CDIFFNDialog::OnSelectSecond)
  ON_BN_CLICKED(IDC_VARIX_SELECT_VIEW, &CDIFFNDialog::OnSelectView)
  ON_BN_CLICKED(IDC_VARIX_REPORT, &CDIFFNDialog::OnReport)
  ON_BN_CLICKED(IDC_VARIX_ABOUT, &CDIFFNDialog::OnAbout)
  ON_BN_CLICKED(IDC_VARIX_HELP, &CDIFFNDialog::OnHelp)
END_MESSAGE_MAP()

void CDIFFNDialog::LoadSettings(const char* currentPath) { m_choice = LoadLastUsedCompareSettings(currentPath); }

void CDIFFNDialog::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_VARIX_FIRST_SERVER, &m_choice.firstServer);
  DDXTextString(dx, IDC_VARIX_FIRST_FILE, &m_choice.firstFile);
  DDXTextString(dx, IDC_VARIX_SECOND_SERVER, &m_choice.secondServer);
  DDXTextString(dx, IDC_VARIX_SECOND_FILE, &m_choice.secondFile);
  DDXTextString(dx, IDC_VARIX_VIEW_NAME, &m_choice.viewName);
  DDX_Radio(dx, IDC_VARIX_COMPARE_DESIGN, m_mode);
  // Comes last because it reads the names just moved into m_choice. Filling the controls opens
  // nothing.
  if (dx->m_bSaveAndValidate) ValidateDatabases(dx);
}

// Fail() throws, so nothing after it runs and UpdateData returns FALSE to the handler. The first
// step closes what an earlier exchange may have left open, since opening overwrites the handles.
void CDIFFNDialog::ValidateDatabases(CDataExchange* dx) {
  CloseDatabases();
  const struct {
    const CKRVString& server;
    const CKRVString& file;
    UINT fileId;
    CINAPDbHandle& db;
  } sides[] = {{m_choice.firstServer, m_choice.firstFile, IDC_VARIX_FIRST_FILE, m_first},
               {m_choice.secondServer, m_choice.secondFile, IDC_VARIX_SECOND_FILE, m_second}};
  // Both names are checked before either database is opened, so an empty second name is reported
  // without opening the first.
  for (const auto& side : sides) {
    if (!side.file.IsEmpty()) continue;
    ShowMessageText(MSG_ENTER_DATABASE_NAME);
    dx->PrepareEditCtrl(side.fileId);
    dx->Fail();
  }
  for (const auto& side : sides) {
    const STATUS status = OpenCompareDatabase(side.server, side.file, side.db);
    if (status == NOERROR) continue;
    // Closes both sides: when the second fails, the first is already open, and a refused directory
    // is held by its handle too.
    CloseDatabases();
    ShowStatusText(status);
    // Of the failures to open, just a missing file directs the focus to the file name here.
    if (status == STATUS_FILE_NOT_FOUND) dx->PrepareEditCtrl(side.fileId);
    dx->Fail();
  }
}

BOOL CDIFFNDialog::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_VARIX)), TRUE);
  ModifyStyle(WS_MINIMIZEBOX, 0);
  // Needs the base call above, as the controls must exist before they can be enabled or disabled.
  EnableViewControls(m_mode == VARIX_MODE_DATA);
  return TRUE;
}

void CDIFFNDialog::EnableViewControls(bool enable) {
  for (UINT id : {IDC_VARIX_SELECT_VIEW, IDC_VARIX_VIEW_NAME, IDC_VARIX_VIEW_LABEL})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
  SendDlgItemMessage(IDC_VARIX_VIEW_NAME, EM_SETREADONLY, enable ? FALSE : TRUE);
}

// Sets m_mode directly; fetching it with UpdateData(TRUE) would also open both databases on a mere
// click.
void CDIFFNDialog::OnCompareDesign() {
  m_mode = VARIX_MODE_DESIGN;
  EnableViewControls(false);
}

void CDIFFNDialog::OnCompareData() {
  m_mode = VARIX_MODE_DATA;
  EnableViewControls(true);
}

// Fills the controls, not m_choice, which takes the names at the next saving exchange. Cancelling
// the chooser leaves both fields as they are.
void CDIFFNDialog::SelectDatabase(UINT serverId, UINT fileId) {
  CINAPOpenFileDialog chooser;
  chooser.Title.SetCString(SELECT_DATABASE_TITLE);
  if (!chooser.DoModal()) return;
  SetDlgItemText(serverId, reinterpret_cast<LPCWSTR>(ToWideString(chooser.Server).c_str()));
  SetDlgItemText(fileId, reinterpret_cast<LPCWSTR>(ToWideString(chooser.File).c_str()));
}

void CDIFFNDialog::OnSelectFirst() { SelectDatabase(IDC_VARIX_FIRST_SERVER, IDC_VARIX_FIRST_FILE); }
void CDIFFNDialog::OnSelectSecond() { SelectDatabase(IDC_VARIX_SECOND_SERVER, IDC_VARIX_SECOND_FILE); }

// The exchange opens the databases the picker reads, and they are closed again whether or not a
// view was picked. OK without a selection returns an empty name, which clears the field.
void CDIFFNDialog::OnSelectView() {
  if (!UpdateData(TRUE)) return;
  CDIFFNPickView picker(m_first.handle, m_second.handle, this);
  if (picker.DoModal() == IDOK)
    SetDlgItemText(IDC_VARIX_VIEW_NAME, reinterpret_cast<LPCWSTR>(ToWideString(picker.m_viewName).c_str()));
  CloseDatabases();
}

// On true both databases are open and the caller must close them.
bool CDIFFNDialog::PrepareCommand(uint32_t* flags) {
  if (!UpdateData(TRUE)) return false;
  // Saved before the question below, so the choice is kept even when the user declines to compare
  // a database with itself.
  SaveLastUsedCompareSettings(m_choice);
  *flags = 0;
  if (!SameDatabaseFile(m_first.handle, m_second.handle)) return true;
  if (!AskYesNo(MSG_COMPARING_WITH_ITSELF)) {
    CloseDatabases();
    return false;
  }
  *flags = VARIX_FLAGS_SAME_DATABASE;
  return true;
}

// Reads both title lists through the open handles, so it belongs between PrepareCommand and
// CloseDatabases.
bool CDIFFNDialog::ViewInBoth(const CKRVString& viewName) const {
  std::vector<CKRVString> first, second;
  CollectViewTitles(m_first.handle, &first);
  CollectViewTitles(m_second.handle, &second);
  return HasTitle(first, viewName) && HasTitle(second, viewName);
}

void CDIFFNDialog::ShowViewNotFound(const CKRVString& viewName) {
  CKRVString text;
  FormatMessageString(MSG_VIEW_NOT_FOUND, &text, viewName.GetText());
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
}

// Does not call the base OnOK, which would end the dialog.
void CDIFFNDialog::OnOK() {
  uint32_t flags = 0;
  if (!PrepareCommand(&flags)) return;
  // A data comparison needs a view that both databases have; OnReport, in contrast, lets an empty
  // name through.
  if (m_mode == VARIX_MODE_DATA && !ViewInBoth(m_choice.viewName)) {
    ShowViewNotFound(m_choice.viewName);
  } else {
    CDIFFParentTree session;
    session.Initialize(true);
    const KRVSTATUS built = m_mode == VARIX_MODE_DATA
                                ? InitViewDataPair(session, m_first.handle, m_second.handle,
                                                   m_choice.viewName.GetText(), flags)
                                : InitDatabasePair(session, m_first.handle, m_second.handle, flags);
    if (built == 0) session.RunMainDialog();
    // Done whether or not the pair was built. The session holds the database handles, so it is
    // emptied and goes out of scope before CloseDatabases.
    session.DeleteNode(TVI_ROOT);
  }
  CloseDatabases();
}

// A null view name asks for a design report and a non-null one for a data report, where it may be
// empty; a name that is given must exist in both databases.
void CDIFFNDialog::OnReport() {
  uint32_t flags = 0;
  if (!PrepareCommand(&flags)) return;
  if (m_mode == VARIX_MODE_DESIGN)
    RunInteractiveReport(m_first.handle, m_second.handle, nullptr, flags, this);
  else if (!m_choice.viewName.IsEmpty() && !ViewInBoth(m_choice.viewName))
    ShowViewNotFound(m_choice.viewName);
  else
    RunInteractiveReport(m_first.handle, m_second.handle, m_choice.viewName.GetText(), flags, this);
  CloseDatabases();
}

void CDIFFNDialog::OnAbout() { ShowAboutBox(this); }

// Closes just what is owned, then clears both fields, so a second call finds nothing to close.
void CDIFFNDialog::CloseDatabases() {
  for (CINAPDbHandle* db : {&m_first, &m_second}) {
    if (db->owns) DbClose(db->handle);
    db->owns = false;
    db->handle = NULLHANDLE;
  }
}

void RunStartDialog(const char* currentPath) {
  CDIFFNDialog dialog;
  // Must precede DoModal, whose initial exchange fills the controls from m_choice.
  dialog.LoadSettings(currentPath);
  dialog.DoModal();
}
