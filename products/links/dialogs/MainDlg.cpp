// The start dialog: its defaults and settings, the rules that enable its controls, Run, and
// the report database asked for by title when it does not exist yet.
#include "dialogs/MainDlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compare/dialogs/DIFFNewDbDialog.h"
#include "compare/dialogs/DIFFOpenReportDialog.h"
#include "compare/dialogs/DialogMessages.h"
#include "core/about/DesignSystemInfo.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/databases/DbDisplayPath.h"
#include "core/databases/DbPaths.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/WideText.h"
#include "design/walks/ViewTitles.h"
#include "dialogs/QuesselDialogIds.h"
#include "records/QuesselMessageIds.h"
#include "rivov/db.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/names.h"

namespace {

constexpr char HELP_TOPIC_STARTING[] = "quessel/starting";
constexpr char DEFAULT_REPORT_FILE[] = "report.nsf";
constexpr char DEFAULT_FORMULA[] = "@ALL";
// Longest compiler or status text shown, NUL included.
constexpr size_t ERROR_TEXT_MAX = 1024;
// Network paths the platform builds, NUL included.
constexpr uint32_t NETWORK_PATH_SIZE = 260;

const NewDbDialogForm kNewReportForm = {IDD_QUESSEL_NEW_DATABASE, IDC_QUESSEL_DATABASE_TITLE,
                                        MSG_QUESSEL_ENTER_TITLE};

// The check boxes and the members they show.
struct CheckBinding {
  UINT id;
  int CMainDlg::*member;
};
constexpr CheckBinding kChecks[] = {
    {IDC_QUESSEL_NO_KEYWORDS, &CMainDlg::noKeywordFields},  // first: it decides two boxes below
    {IDC_QUESSEL_DOCUMENTS, &CMainDlg::documents},
    {IDC_QUESSEL_DESIGN, &CMainDlg::design},
    {IDC_QUESSEL_LOCAL_REPLICAS, &CMainDlg::localReplicas},
    {IDC_QUESSEL_NO_EXTERNAL, &CMainDlg::noExternal},
    {IDC_QUESSEL_NO_URLS, &CMainDlg::noUrls},
    {IDC_QUESSEL_NO_WARNINGS, &CMainDlg::noWarnings},
    {IDC_QUESSEL_REPORT_ALL, &CMainDlg::reportAll},
    {IDC_QUESSEL_IGNORE_EMPTY, &CMainDlg::ignoreEmptyFields},
    {IDC_QUESSEL_NO_FIELDS, &CMainDlg::noFields},
    {IDC_QUESSEL_NO_CONFLICTS, &CMainDlg::noConflicts},
};

// Boxes that "Don't check keyword fields" shows checked and disabled, since its option
// value holds theirs.
bool ImpliedByKeywords(int noKeywordFields, UINT id) {
  // The test covers just the two boxes whose options are part of the keyword option. It takes the
  // flag as an argument because ReadChoices must ask about the state the boxes were last drawn
  // with, while ApplyEnableRules asks about the current one.
  return noKeywordFields && (id == IDC_QUESSEL_NO_WARNINGS || id == IDC_QUESSEL_NO_CONFLICTS);
}

// When each control is enabled.
struct EnableRule {
  UINT id;
  bool (*enabled)(const CMainDlg&);
};
// The rules read the dialog's members and not the boxes, so ReadChoices or the defaults must have
// set the members first. After SetDefaults, documents and noKeywordFields are 1, so the selection
// controls are enabled while the warnings and conflicts boxes are disabled. Every id here must be
// a control of the dialog, since ApplyEnableRules uses the pointer from GetDlgItem directly.
constexpr EnableRule kEnableRules[] = {
    {IDC_QUESSEL_SELECT_BY, [](const CMainDlg& d) { return d.documents != 0; }},
    {IDC_QUESSEL_BY_FORMULA, [](const CMainDlg& d) { return d.documents != 0; }},
    {IDC_QUESSEL_BY_VIEW, [](const CMainDlg& d) { return d.documents != 0; }},
    {IDC_QUESSEL_FORMULA, [](const CMainDlg& d) { return d.documents != 0; }},
    {IDC_QUESSEL_VIEW_LIST, [](const CMainDlg& d) { return d.documents != 0; }},
    {IDC_QUESSEL_NO_URLS, [](const CMainDlg& d) { return !d.reportAll; }},
    {IDC_QUESSEL_NO_WARNINGS, [](const CMainDlg& d) { return !d.reportAll && !d.noKeywordFields; }},
    {IDC_QUESSEL_NO_CONFLICTS, [](const CMainDlg& d) { return !d.noKeywordFields; }},
    {IDC_QUESSEL_LOCAL_REPLICAS, [](const CMainDlg& d) { return !d.noExternal; }},
    {IDC_QUESSEL_IGNORE_EMPTY, [](const CMainDlg& d) { return !d.noFields; }},
    {IDC_QUESSEL_NO_KEYWORDS, [](const CMainDlg& d) { return !d.noFields; }},
};

// The options each box adds (report all stands in for the two boxes it disables).
struct OptionBinding {
  int CMainDlg::*member;
  uint32_t option;
};
// The boxes for URLs and warnings are left out because ChosenOptions adds them only without report
// all; design and documents go into runFlags instead.
constexpr OptionBinding kOptions[] = {
    {&CMainDlg::noExternal, CHECK_NO_EXTERNAL},       {&CMainDlg::localReplicas, CHECK_LOCAL_REPLICAS},
    {&CMainDlg::noFields, CHECK_NO_FIELDS},           {&CMainDlg::ignoreEmptyFields, CHECK_NO_EMPTY_FIELDS},
    {&CMainDlg::noKeywordFields, CHECK_NO_KEYWORD_FIELDS}, {&CMainDlg::noConflicts, CHECK_NO_CONFLICTS},
};

void ShowStatusText(KRVSTATUS status) {
  char text[ERROR_TEXT_MAX] = {};
  LoadMessageText(status, text, sizeof text);
  SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text), HUI_BOX_OK);
}

uint16_t RunningPlatformMajor() {
  PlatformVersionRecord version{};
  CDesignSystemInfo::Get().GetPlatformVersion(&version);
  return version.major;
}

// UTF-16 characters of the first `bytes` bytes of LMBCS text.
int CharactersIn(const CKRVString& text, size_t bytes) {
  // The formula compiler reports bytes while the edit control selects by UTF-16 units, so a
  // two-byte character that becomes one unit must count once. `bytes` must not exceed the text's
  // length; SelectFormulaError clamps it.
  return static_cast<int>(ToWideString(CKRVString(text.GetText(), bytes)).size());
}

}  // namespace

CMainDlg::CMainDlg(DBHANDLE checked, const CKRVNoteSet* designs, CWnd* parent)
    : CKRVHelpDialog(IDD_QUESSEL_MAIN, parent, HELP_TOPIC_STARTING),
      CDBLinkCheck(checked, designs),
      platformMajor(RunningPlatformMajor()) {}

// The compiled formula belongs to the dialog object and not to its window, so a run using the
// handle must end before the object goes.
CMainDlg::~CMainDlg() { FreeFormula(); }

// A box has an entry here only when another control depends on it. The others, such as design or
// conflicts, are picked up by the next ReadChoices, at the latest when Run is pressed.
BEGIN_MESSAGE_MAP(CMainDlg, CKRVHelpDialog)
  ON_BN_CLICKED(IDC_QUESSEL_RUN, &CMainDlg::OnRun)
  ON_BN_CLICKED(IDC_QUESSEL_DOCUMENTS, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_REPORT_ALL, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_NO_FIELDS, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_NO_KEYWORDS, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_BY_FORMULA, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_BY_VIEW, &CMainDlg::OnChoiceChanged)
  ON_BN_CLICKED(IDC_QUESSEL_NO_EXTERNAL, &CMainDlg::OnNoExternal)
  ON_BN_CLICKED(IDC_QUESSEL_BROWSE, &CMainDlg::OnBrowse)
  ON_BN_CLICKED(IDC_QUESSEL_ABOUT, &CMainDlg::OnAbout)
  ON_BN_CLICKED(IDC_QUESSEL_HELP, &CMainDlg::OnHelp)
END_MESSAGE_MAP()

void CMainDlg::SetDefaults() {
  reportFile.AssignCString(DEFAULT_REPORT_FILE);
  reportServer.AssignCString("");
  formulaText.AssignCString(DEFAULT_FORMULA);
  // Clearing comes before the three defaults of 1, which are members of the same table and would
  // be lost the other way round.
  for (const CheckBinding& check : kChecks) this->*check.member = 0;
  documents = ignoreEmptyFields = noKeywordFields = 1;
  selectByView = 0;
}

bool CMainDlg::BuildReportPath(CKRVString* path) const {
  char built[NETWORK_PATH_SIZE] = {};
  if (PathBuildNetwork(nullptr, reportServer.GetText(), reportFile.GetText(), built, sizeof built) != NOERROR)
    return false;
  path->AssignCString(built);
  return true;
}

uint32_t CMainDlg::ChosenOptions() const {
  uint32_t chosen = CHECK_REPORT_ALL;
  // Report all replaces both values even when their disabled boxes still show a check. With
  // reportAll, noUrls and noExternal set, the result is CHECK_REPORT_ALL and CHECK_NO_EXTERNAL,
  // without CHECK_NO_URLS.
  if (!reportAll) chosen = (noWarnings ? uint32_t{CHECK_NO_WARNING} : 0) | (noUrls ? uint32_t{CHECK_NO_URLS} : 0);
  for (const OptionBinding& binding : kOptions)
    if (this->*binding.member) chosen |= binding.option;
  return chosen;
}

BOOL CMainDlg::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_QUESSEL)), TRUE);
  CKRVString label;
  if (GetDbDisplayPath(database, 0, &label) == 0)
    SetDlgItemText(IDC_QUESSEL_DATABASE_LABEL, reinterpret_cast<LPCWSTR>(ToWideString(label).c_str()));
  FillViewList();
  selectByView = 0;
  // The settings replace the defaults in the members before UpdateData copies these to the
  // controls; that same exchange also applies the enable rules.
  ReadSettings();
  UpdateData(FALSE);
  return TRUE;
}

void CMainDlg::FillViewList() {
  SendDlgItemMessage(IDC_QUESSEL_VIEW_LIST, CB_RESETCONTENT);
  GetDlgItem(IDC_QUESSEL_VIEW_LIST)->ShowWindow(SW_HIDE);
  std::vector<CKRVString> titles;
  CollectViewTitles(database, &titles);
  for (const CKRVString& title : titles) {
    const std::u16string text = ToWideString(title);
    SendDlgItemMessage(IDC_QUESSEL_VIEW_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void CMainDlg::ReadSettings() {
  CKRVString last;
  CKRVString server, file;
  // The path is split into local strings, so a missing or unusable setting leaves the default
  // server and file as they were.
  if (ReadIniString(QUESSEL_SECTION, LAST_REPORT_KEY, &last) && SplitNetPath(last.GetText(), &server, &file) == 0) {
    reportServer = server;
    reportFile = file;
  }
  if (ReadIniString(QUESSEL_SECTION, LAST_FORMULA_KEY, &last) && !last.IsEmpty()) formulaText = last;
}

void CMainDlg::DoDataExchange(CDataExchange* dx) {
  CKRVHelpDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_QUESSEL_REPORT_SERVER, &reportServer);
  DDXTextString(dx, IDC_QUESSEL_REPORT_FILE, &reportFile);
  DDXTextString(dx, IDC_QUESSEL_FORMULA, &formulaText);
  // The radio index is 0 for the formula and 1 for the view. When reading, MFC gives -1 if neither
  // is chosen; ReadChoices then turns that into 0.
  DDX_Radio(dx, IDC_QUESSEL_BY_FORMULA, selectByView);
  if (!dx->m_bSaveAndValidate) {
    for (const CheckBinding& check : kChecks) CheckDlgButton(check.id, this->*check.member ? BST_CHECKED : BST_UNCHECKED);
    ApplyEnableRules();
    return;
  }
  ReadChoices();
  if (!reportFile.IsEmpty()) return;
  ShowMessageText(MSG_QUESSEL_SELECT_REPORT);
  // The control to focus must be named before Fail, which throws and does not return. UpdateData
  // catches the exception and answers FALSE, which keeps OnRun from going on. An empty server
  // passes, as only the file is required.
  dx->PrepareEditCtrl(IDC_QUESSEL_REPORT_FILE);
  dx->Fail();
}

void CMainDlg::ReadChoices() {
  // Boxes shown as implied keep the user's own value, also when the keyword box was just cleared.
  const int shownImplied = noKeywordFields;
  // Suppose noKeywordFields is 1, noWarnings is 0 and the user clears the keyword box. The
  // warnings box still shows the implied check, and the loop sets noKeywordFields to 0 before
  // reaching it. Testing the saved 1 skips that box, so noWarnings stays 0 and ApplyEnableRules
  // then draws it unchecked.
  for (const CheckBinding& check : kChecks)
    if (!ImpliedByKeywords(shownImplied, check.id)) this->*check.member = IsDlgButtonChecked(check.id) == BST_CHECKED;
  selectByView = IsDlgButtonChecked(IDC_QUESSEL_BY_VIEW) == BST_CHECKED;
}

void CMainDlg::ApplyEnableRules() {
  for (const EnableRule& rule : kEnableRules) GetDlgItem(rule.id)->EnableWindow(rule.enabled(*this));
  for (UINT id : {IDC_QUESSEL_NO_WARNINGS, IDC_QUESSEL_NO_CONFLICTS}) {
    // The implied check is only drawn and never stored, so the user's own value comes back when
    // the keyword box is cleared.
    const int shown = ImpliedByKeywords(noKeywordFields, id) || (id == IDC_QUESSEL_NO_WARNINGS ? noWarnings : noConflicts);
    CheckDlgButton(id, shown ? BST_CHECKED : BST_UNCHECKED);
  }
  GetDlgItem(IDC_QUESSEL_FORMULA)->ShowWindow(selectByView ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_QUESSEL_VIEW_LIST)->ShowWindow(selectByView ? SW_SHOW : SW_HIDE);
}

void CMainDlg::OnChoiceChanged() {
  ReadChoices();
  ApplyEnableRules();
}

void CMainDlg::OnNoExternal() {
  ReadChoices();
  // This must follow ReadChoices, which would otherwise read the old check back into the member.
  // It happens on ticking and on clearing alike, so the replica box starts unchecked when it is
  // enabled again.
  localReplicas = 0;
  CheckDlgButton(IDC_QUESSEL_LOCAL_REPLICAS, BST_UNCHECKED);
  ApplyEnableRules();
}

void CMainDlg::OnBrowse() {
  CDIFFOpenReportDialog chooser;
  LoadMessageString(MSG_QUESSEL_SELECT_REPORT, &chooser.Title);
  if (!chooser.DoModal()) return;
  reportServer = chooser.Server;
  reportFile = chooser.File;
  // Only these two fields are written. UpdateData(FALSE) would also put back formulaText, which
  // clicks do not refresh, and so discard a formula being typed.
  SetDlgItemText(IDC_QUESSEL_REPORT_SERVER, reinterpret_cast<LPCWSTR>(ToWideString(reportServer).c_str()));
  SetDlgItemText(IDC_QUESSEL_REPORT_FILE, reinterpret_cast<LPCWSTR>(ToWideString(reportFile).c_str()));
}

void CMainDlg::OnAbout() { ShowAboutBox(this); }

// The base handler is not called, since it would close the dialog even when OnRun finds the input
// incomplete.
void CMainDlg::OnOK() { OnRun(); }

void CMainDlg::OnRun() {
  if (!UpdateData(TRUE)) return;
  options = ChosenOptions();
  viewName.AssignCString("");
  // An earlier attempt may have left a view name or formula. Clearing both means that a run gets
  // at most one of them, and neither when documents are off.
  FreeFormula();
  if (documents) {
    if (selectByView ? !TakeSelectedView() : CompileSelectionFormula(formulaText) != 0) return;
  }
  // Reached only once the selection is accepted, so a formula that was chosen but did not compile
  // is not remembered.
  WriteIniString(QUESSEL_SECTION, LAST_FORMULA_KEY, formulaText);
  runFlags = (design ? uint32_t{RUN_DESIGN} : 0) | (documents ? uint32_t{RUN_DOCUMENTS} : 0);
  EndDialog(IDOK);
}

bool CMainDlg::TakeSelectedView() {
  const LRESULT index = SendDlgItemMessage(IDC_QUESSEL_VIEW_LIST, CB_GETCURSEL);
  if (index < 0) {
    ShowMessageText(MSG_QUESSEL_SELECT_VIEW);
    return false;
  }
  const LRESULT length = SendDlgItemMessage(IDC_QUESSEL_VIEW_LIST, CB_GETLBTEXTLEN, index);
  // The length reported excludes the NUL, so a title of 5 units needs 6. The buffer starts zeroed,
  // so the search for the NUL below finds one and cuts the text there.
  std::u16string text(static_cast<size_t>(length < 0 ? 0 : length) + 1, u'\0');
  SendDlgItemMessage(IDC_QUESSEL_VIEW_LIST, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(text.find(u'\0'));
  viewName = FromWideString(text);
  return true;
}

KRVSTATUS CMainDlg::CompileSelectionFormula(const CKRVString& text) {
  FreeFormula();
  // The compiler takes a 16-bit length: 65536 bytes would be passed as 0, so longer text is
  // refused as a syntax error without compiling.
  if (text.GetLength() > UINT16_MAX) {
    ShowStatusText(STATUS_FORMULA_SYNTAX);
    return STATUS_FORMULA_SYNTAX;
  }
  uint16_t length = 0, errorOffset = 0, errorLength = 0;
  STATUS compileError = 0;
  const STATUS status = FormulaCompile(text.GetText(), static_cast<uint16_t>(text.GetLength()), nullptr, 0,
                                       &compiledFormula, &length, &compileError, &errorOffset, &errorLength);
  if (status == NOERROR) return 0;
  compiledFormula = NULLHANDLE;
  // Only a syntax error comes with a position to select. Other failures show their own status and
  // leave the edit field alone.
  if ((status & STATUS_CODE_BITS) != STATUS_FORMULA_SYNTAX) {
    ShowStatusText(status);
    return status;
  }
  SelectFormulaError(text, errorOffset, errorLength);
  ShowStatusText(compileError ? compileError : status);
  return status;
}

void CMainDlg::SelectFormulaError(const CKRVString& text, uint16_t offset, uint16_t length) {
  // Both ends are held within the text. For 10 bytes, offset 8 and length 5 select bytes 8 to 10;
  // offset 12 gives an empty selection at the end.
  const size_t end = std::min<size_t>(text.GetLength(), static_cast<size_t>(offset) + length);
  const int first = CharactersIn(text, std::min<size_t>(offset, end));
  const int last = CharactersIn(text, end);
  CWnd* edit = GetDlgItem(IDC_QUESSEL_FORMULA);
  edit->SendMessage(EM_SETSEL, first, last);
  edit->SetFocus();
  edit->SendMessage(EM_SCROLLCARET);
}

void CMainDlg::FreeFormula() {
  if (compiledFormula) MemFree(compiledFormula);
  compiledFormula = NULLHANDLE;
}

KRVSTATUS CMainDlg::OpenReportDatabase(const char* reportPath, const char* reportTitle) {
  DBHANDLE report = NULLHANDLE;
  const KRVSTATUS status = DbOpenByPath(reportPath, &report);
  // Only a missing file leads to the title question. Success and every other failure go to
  // KeepReportDatabase with the status as it is.
  if ((status & STATUS_CODE_BITS) != STATUS_FILE_NOT_FOUND) return KeepReportDatabase(status, report);
  // Major version 4 gives a limit of 32, version 5 gives 96.
  const uint16_t maxTitle = platformMajor < REPORT_TITLE_WIDE_RELEASE ? REPORT_TITLE_MAX_OLD : REPORT_TITLE_MAX;
  CDIFFNewDbDialog titleDialog(kNewReportForm, CKRVString(reportTitle), maxTitle);
  // Cancelling answers the not-found status of the open, so the caller sees a failure and nothing
  // is created.
  if (titleDialog.DoModal() != IDOK) return status;
  report = NULLHANDLE;
  const KRVSTATUS created =
      CreateDatabaseFromTemplate(reportPath, titleDialog.m_title.GetText(), LINK_REPORT_TEMPLATE, &report);
  return KeepReportDatabase(created, report);
}
