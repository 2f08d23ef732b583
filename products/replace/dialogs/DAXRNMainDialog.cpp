// The search window's first page: start, the enabling rules and the three actions.
#include "dialogs/DAXRNMainDialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/about/DesignSystemInfo.h"
#include "core/about/KRVNDialogsAbout.h"
#include "core/messages/MessageText.h"
#include "core/opendb/DataExchange.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "design/walks/ViewTitles.h"
#include "dialogs/SearchHistory.h"
#include "dialogs/SearchHostUICallback.h"
#include "messages/DaxrMessageIds.h"
#include "replace/DAXRNReplaceDialog.h"
#include "report/SearchReportHostUICallback.h"
#include "rivov/db.h"
#include "rivov/formula.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/status.h"
#include "run/HostQuestion.h"
#include "wingdi.h"

namespace {

// The report settings of the "Output" page.
constexpr char kReportOnKey[] = "DAXRReportLogEnabled";
constexpr char kReportPathKey[] = "DAXRReportLastUsed";
constexpr char kReportTitleKey[] = "DAXRReportLastTitle";
constexpr char kReportPerElementKey[] = "DAXRReportMultiDocs";
// The server shown for a path that names none.
constexpr char kLocalServer[] = "Local";
// Platforms up to this major version cannot compile design notes for the page.
constexpr uint16_t kLastReleaseWithoutRecompile = 4;

// The controls "Documents" enables.
constexpr int kDocumentControls[] = {IDC_DAXR_SELECT_BY, IDC_DAXR_BY_FORMULA, IDC_DAXR_BY_VIEW,
                                     IDC_DAXR_DATA_FORMULA, IDC_DAXR_VIEW_NAME};

// Only a stored 1 counts as on; any other number reads as off.
bool ReadsOne(const char* key) { return ReadIniInt(DAXR_SETTINGS_SECTION, key) == 1; }

// A combo box's text. An empty text leaves the box empty: the exchange would otherwise
// pick the first entry, which every text begins with.
void ExchangeComboText(CDataExchange* exchange, int id, CKRVString* value) {
  // Only filling the box is special; when saving, an empty text takes the normal exchange like any
  // other.
  if (!exchange->m_bSaveAndValidate && value->IsEmpty()) {
    const HWND combo = exchange->PrepareCtrl(id);
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(combo, u"");
    return;
  }
  DDXComboString(exchange, id, value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDAXRNMainDialog, CKRVDialogEx)
  ON_CBN_EDITCHANGE(IDC_DAXR_FIND_TEXT, &CDAXRNMainDialog::OnFindTextChanged)
  ON_CBN_SELCHANGE(IDC_DAXR_FIND_TEXT, &CDAXRNMainDialog::OnFindTextPicked)
  ON_CBN_EDITCHANGE(IDC_DAXR_REPLACE_TEXT, &CDAXRNMainDialog::OnReplaceTextChanged)
  ON_CBN_SELCHANGE(IDC_DAXR_REPLACE_TEXT, &CDAXRNMainDialog::OnReplaceTextPicked)
  ON_BN_CLICKED(IDC_DAXR_REGULAR_EXPRESSION, &CDAXRNMainDialog::OnRegularExpression)
  ON_BN_CLICKED(IDC_DAXR_WILDCARDS, &CDAXRNMainDialog::OnWildcards)
  ON_BN_CLICKED(IDC_DAXR_DESIGN, &CDAXRNMainDialog::OnDesign)
  ON_BN_CLICKED(IDC_DAXR_DOCUMENTS, &CDAXRNMainDialog::OnDocuments)
  ON_BN_CLICKED(IDC_DAXR_BY_FORMULA, &CDAXRNMainDialog::OnByFormula)
  ON_BN_CLICKED(IDC_DAXR_BY_VIEW, &CDAXRNMainDialog::OnByView)
  ON_BN_CLICKED(IDC_DAXR_FIND, &CDAXRNMainDialog::OnFind)
  ON_BN_CLICKED(IDC_DAXR_FIND_ALL, &CDAXRNMainDialog::OnFindAll)
  ON_BN_CLICKED(IDC_DAXR_START_REPLACE_ALL, &CDAXRNMainDialog::OnReplaceAll)
  ON_BN_CLICKED(IDC_DAXR_ABOUT, &CDAXRNMainDialog::OnAbout)
  ON_COMMAND(IDC_PAGE_HELP, &CKRVHelpDialog::OnHelp)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CDAXRNMainDialog::CDAXRNMainDialog(DBHANDLE database, CKRVNoteSet* noteSet, const char* databasePath)
    : CKRVDialogEx(IDD_DAXR_SEARCH_PAGE, nullptr, "pendax/starting"),
      m_databasePath(databasePath ? databasePath : ""),
      m_database(database),
      m_noteSet(noteSet) {
  // Runs started from this window show in its progress window while the window lives.
  m_previousWindowCallback = SearchWindowCallback;
  // The callback found here is kept in m_previousWindowCallback, so windows that overlap in time
  // must end in the reverse order of their creation for the right one to come back.
  SearchWindowCallback = SearchHostUICallback;
  m_output.m_reportOn = ReadsOne(kReportOnKey) ? 1 : 0;
  CKRVString reportPath;
  if (ReadIniString(DAXR_SETTINGS_SECTION, kReportPathKey, &reportPath)) {
    char server[DB_PATH_SIZE] = {}, file[DB_PATH_SIZE] = {};
    // The setting holds one network path, which the page shows as server and file. The port is not
    // asked for, and PrepareReport builds the path again without one.
    PathSplitNetwork(reportPath, nullptr, 0, server, sizeof server, file, sizeof file);
    m_output.m_server = CKRVString(server);
    m_output.m_path = CKRVString(file);
  }
  ReadIniString(DAXR_SETTINGS_SECTION, kReportTitleKey, &m_output.m_title);
  m_output.m_responsePerElement = ReadsOne(kReportPerElementKey) ? 1 : 0;
}

CDAXRNMainDialog::~CDAXRNMainDialog() {
  m_run.Release();
  SearchWindowCallback = m_previousWindowCallback;
}

BOOL CDAXRNMainDialog::CreateChild(CWnd* parent) { return Create(IDD_DAXR_SEARCH_PAGE, parent); }

// The order matters: the view list is filled before the stored choices go to the controls, so that
// the view name can be found in it, and UpdateScopeControls comes after both because it reads the
// controls back into m_choices.
BOOL CDAXRNMainDialog::OnInitDialog() {
  CKRVDialogEx::OnInitDialog();
  ShowDatabaseLabel();
  FillViewList();
  // Stored choices return only for the database searched last; with another one the page keeps the
  // initial values of m_choices.
  m_lastLoaded = IsLastSearchedDatabase(m_databasePath);
  if (m_lastLoaded) {
    LoadLastChoices(&m_choices);
    UpdateData(FALSE);
  }
  FillHistories(m_lastLoaded);
  UpdateScopeControls();
  UpdatePatternOptions();
  UpdateActionButtons(!m_choices.findText.IsEmpty());
  PlatformVersionRecord version{};
  // The recompile box is hidden when the version cannot be read, too. Major version 4 hides it, 5
  // leaves it visible.
  if (!CDesignSystemInfo::Get().GetPlatformVersion(&version) || version.major <= kLastReleaseWithoutRecompile)
    GetDlgItem(IDC_DAXR_RECOMPILE)->ShowWindow(SW_HIDE);
  return FALSE;
}

void CDAXRNMainDialog::DoDataExchange(CDataExchange* exchange) {
  CKRVDialogEx::DoDataExchange(exchange);
  ExchangeComboText(exchange, IDC_DAXR_FIND_TEXT, &m_choices.findText);
  ExchangeComboText(exchange, IDC_DAXR_REPLACE_TEXT, &m_choices.replaceText);
  DDX_Check(exchange, IDC_DAXR_WHOLE_WORD, m_choices.wholeWord);
  DDX_Check(exchange, IDC_DAXR_ACCENT, m_choices.accent);
  DDX_Check(exchange, IDC_DAXR_CASE, m_choices.matchCase);
  DDX_Check(exchange, IDC_DAXR_REGULAR_EXPRESSION, m_choices.regularExpression);
  DDX_Check(exchange, IDC_DAXR_WILDCARDS, m_choices.wildcards);
  DDX_Check(exchange, IDC_DAXR_DOCUMENTS, m_choices.documents);
  DDX_Check(exchange, IDC_DAXR_DESIGN, m_choices.design);
  DDX_Check(exchange, IDC_DAXR_RECOMPILE, m_choices.recompile);
  // selectBy is the position within the radio group that starts at the formula button, so the
  // order of the buttons in the template must match the SELECT_BY values.
  DDX_Radio(exchange, IDC_DAXR_BY_FORMULA, m_choices.selectBy);
  DDXTextString(exchange, IDC_DAXR_DATA_FORMULA, &m_choices.dataFormula);
  ExchangeComboText(exchange, IDC_DAXR_VIEW_NAME, &m_choices.viewName);
}

// Builds the label from the database title and the parts of its path. The buffers start zeroed, so
// a database that cannot be opened or read gives an empty title, and the label still appears.
void CDAXRNMainDialog::ShowDatabaseLabel() {
  DBHANDLE db = m_database;
  // A handle given to the window is borrowed; without one the database is opened for the title
  // alone, and only that handle is closed below.
  if (!db && DbOpenByPath(m_databasePath, &db) != NOERROR) db = NULLHANDLE;
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
  if (db && DbInfoGet(db, info, sizeof info) == NOERROR) DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  if (db && !m_database) DbClose(db);
  char port[DB_PATH_SIZE] = {}, server[DB_PATH_SIZE] = {}, file[DB_PATH_SIZE] = {};
  PathSplitNetwork(m_databasePath, port, sizeof port, server, sizeof server, file, sizeof file);
  CKRVString label;
  FormatMessageString(MSG_DAXR_CURRENT_DATABASE, &label, title, server[0] ? server : kLocalServer, port, file);
  SetDlgItemText(IDC_DAXR_DATABASE_LABEL, ToWideString(label).c_str());
}

void CDAXRNMainDialog::FillViewList() {
  const HWND views = GetDlgItem(IDC_DAXR_VIEW_NAME)->GetSafeHwnd();
  ::SendMessage(views, CB_RESETCONTENT, 0, 0);
  std::vector<CKRVString> titles;
  // Titles come only from an open database handle; a window created without one shows an empty
  // view list.
  if (m_database) CollectViewTitles(m_database, &titles);
  for (const CKRVString& title : titles)
    ::SendMessage(views, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWideString(title).c_str()));
}

// Refills both combo boxes from their stored histories. With selectFirst the first entry is
// selected in each box whose text in m_choices is not empty.
void CDAXRNMainDialog::FillHistories(bool selectFirst) {
  struct History {
    int id;
    const char* key;
    const CKRVString& text;
  };
  const History histories[] = {{IDC_DAXR_FIND_TEXT, FIND_HISTORY_KEY, m_choices.findText},
                               {IDC_DAXR_REPLACE_TEXT, REPLACE_HISTORY_KEY, m_choices.replaceText}};
  for (const History& history : histories) {
    const HWND combo = GetDlgItem(history.id)->GetSafeHwnd();
    FillHistory(combo, history.key);
    // An empty text stays empty rather than take the newest entry.
    if (selectFirst && !history.text.IsEmpty()) ::SendMessage(combo, CB_SETCURSEL, 0, 0);
  }
  // The remembered picks are positions in the lists as they were before, so they no longer hold
  // after the refill.
  m_findPicked = m_replacePicked = -1;
}

// Brings the controls in line with the design, documents and selection choices; either the formula
// field or the view list is visible, not both.
void CDAXRNMainDialog::UpdateScopeControls() {
  UpdateData(TRUE);
  GetDlgItem(IDC_DAXR_RECOMPILE)->EnableWindow(m_choices.design != 0);
  UpdateDocumentControls();
  const bool byView = m_choices.selectBy == SELECT_BY_VIEW;
  if (byView) {
    const std::u16string name = ToWideString(LastViewName());
    // The -1 starts the search at the top of the list, and the whole title must match, not just
    // its beginning. If the view is no longer listed, the box stays as it is.
    const LRESULT found = SendDlgItemMessage(IDC_DAXR_VIEW_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(name.c_str()));
    if (found != CB_ERR) {
      SendDlgItemMessage(IDC_DAXR_VIEW_NAME, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
      // Reads the controls again, as selecting the entry by message changes the box but not
      // m_choices.viewName.
      UpdateData(TRUE);
    }
  }
  GetDlgItem(IDC_DAXR_DATA_FORMULA)->ShowWindow(byView ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_DAXR_VIEW_NAME)->ShowWindow(byView ? SW_SHOW : SW_HIDE);
}

void CDAXRNMainDialog::UpdateDocumentControls() {
  for (int id : kDocumentControls) GetDlgItem(id)->EnableWindow(m_choices.documents != 0);
}

void CDAXRNMainDialog::UpdateActionButtons(bool hasFindText) {
  GetDlgItem(IDC_DAXR_FIND)->EnableWindow(hasFindText);
  GetDlgItem(IDC_DAXR_FIND_ALL)->EnableWindow(hasFindText);
  const bool pattern = m_choices.regularExpression || m_choices.wildcards;
  // Replace All needs a literal find text: with "abc" entered all three buttons are enabled, but
  // ticking wildcards or regular expression leaves only Find and Find All.
  GetDlgItem(IDC_DAXR_START_REPLACE_ALL)->EnableWindow(hasFindText && !pattern);
}

// Each option locks the other while it is ticked, so at most one of the two can be chosen by hand.
void CDAXRNMainDialog::UpdatePatternOptions() {
  GetDlgItem(IDC_DAXR_WILDCARDS)->EnableWindow(!m_choices.regularExpression);
  GetDlgItem(IDC_DAXR_REGULAR_EXPRESSION)->EnableWindow(!m_choices.wildcards);
}

void CDAXRNMainDialog::OnFindTextChanged() {
  UpdateData(TRUE);
  // Typed text is no longer the entry picked from the list; -1 stands for no pick.
  m_findPicked = -1;
  UpdateActionButtons(GetDlgItem(IDC_DAXR_FIND_TEXT)->GetWindowTextLength() > 0);
}

void CDAXRNMainDialog::OnFindTextPicked() {
  const auto picked = static_cast<int>(SendDlgItemMessage(IDC_DAXR_FIND_TEXT, CB_GETCURSEL, 0, 0));
  m_findPicked = picked;
  // While the selection change is being reported, the edit part can still hold the old text, so a
  // valid pick alone is enough to enable the buttons.
  UpdateActionButtons(picked != CB_ERR || GetDlgItem(IDC_DAXR_FIND_TEXT)->GetWindowTextLength() > 0);
}

void CDAXRNMainDialog::OnReplaceTextChanged() { m_replacePicked = -1; }

void CDAXRNMainDialog::OnReplaceTextPicked() {
  m_replacePicked = static_cast<int>(SendDlgItemMessage(IDC_DAXR_REPLACE_TEXT, CB_GETCURSEL, 0, 0));
}

void CDAXRNMainDialog::OnRegularExpression() {
  UpdateData(TRUE);
  if (m_choices.regularExpression) {
    // The member and the check box are both cleared: if only the member were, the next
    // UpdateData(TRUE) would read the old tick back.
    m_choices.wildcards = 0;
    CheckDlgButton(IDC_DAXR_WILDCARDS, BST_UNCHECKED);
  }
  UpdatePatternOptions();
  UpdateActionButtons(!m_choices.findText.IsEmpty());
}

void CDAXRNMainDialog::OnWildcards() {
  UpdateData(TRUE);
  if (m_choices.wildcards) {
    m_choices.regularExpression = 0;
    CheckDlgButton(IDC_DAXR_REGULAR_EXPRESSION, BST_UNCHECKED);
  }
  UpdatePatternOptions();
  UpdateActionButtons(!m_choices.findText.IsEmpty());
}

void CDAXRNMainDialog::OnDesign() {
  UpdateData(TRUE);
  GetDlgItem(IDC_DAXR_RECOMPILE)->EnableWindow(m_choices.design != 0);
}

void CDAXRNMainDialog::OnDocuments() {
  UpdateData(TRUE);
  UpdateDocumentControls();
}

// Only the visibility changes here; selectBy follows the radio buttons at the next
// UpdateData(TRUE), at the latest when a run starts.
void CDAXRNMainDialog::OnByFormula() {
  GetDlgItem(IDC_DAXR_VIEW_NAME)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_DAXR_DATA_FORMULA)->ShowWindow(SW_SHOW);
}

void CDAXRNMainDialog::OnByView() {
  GetDlgItem(IDC_DAXR_DATA_FORMULA)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_DAXR_VIEW_NAME)->ShowWindow(SW_SHOW);
}

void CDAXRNMainDialog::OnFind() { RunAction(SEARCH_MODE_FIND); }

void CDAXRNMainDialog::OnFindAll() { RunAction(SEARCH_MODE_FIND_ALL); }

void CDAXRNMainDialog::OnReplaceAll() {
  // The question comes before RunAction, so after a No nothing has been saved or prepared.
  if (AskHost(MSG_DAXR_REPLACE_ALL_QUESTION, HUI_BOX_YES_NO) != HUI_RESULT_NO) RunAction(SEARCH_MODE_REPLACE_ALL);
}

void CDAXRNMainDialog::OnAbout() { ShowAboutBox(this); }

void CDAXRNMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  // A null window gives the device context of the whole screen, which has to be released again
  // below.
  const HDC screen = ::GetDC(nullptr);
  info->ptMaxSize.x = GetDeviceCaps(screen, HORZRES);
  info->ptMaxSize.y = GetDeviceCaps(screen, VERTRES);
  ::ReleaseDC(nullptr, screen);
  // The base class is called last and so receives the sizes already set.
  CKRVDialogEx::OnGetMinMaxInfo(info);
}

// The common path of the three buttons: read the controls, fill the run record, select the
// documents, save histories and choices, set the texts and prepare the report. Each step that
// fails returns false before the parent is told, so the page stays open for a correction.
bool CDAXRNMainDialog::RunAction(int32_t mode) {
  if (!UpdateData(TRUE)) return false;
  FillRunRecord(mode);
  if (!SelectDocuments()) return false;
  // Replacing with an empty text deletes every match, so this case gets a question of its own.
  if (mode == SEARCH_MODE_REPLACE_ALL && m_choices.replaceText.IsEmpty() &&
      AskHost(MSG_DAXR_DELETE_FIND_QUESTION, HUI_BOX_YES_NO) == HUI_RESULT_NO)
    return false;
  // Saved before the texts are checked, so a find text that SetSearchTexts rejects is still
  // remembered and can be corrected.
  UpdateHistories();
  SaveChoices(m_choices, m_databasePath);
  int32_t options = 0;
  if (m_choices.wholeWord) options |= MATCH_WHOLE_WORD;
  if (m_choices.matchCase) options |= MATCH_CASE;
  if (m_choices.accent) options |= MATCH_ACCENTS;
  // The expression bit takes precedence, so the two pattern bits are never set together. Whole
  // word with wildcards gives MATCH_WHOLE_WORD | MATCH_WILDCARDS.
  options |= m_choices.regularExpression ? MATCH_EXPRESSION : (m_choices.wildcards ? MATCH_WILDCARDS : 0);
  if (const KRVSTATUS status = SetSearchTexts(&m_run, m_choices.findText, m_choices.replaceText, options)) {
    AskHost(status, HUI_BOX_OK);
    return false;
  }
  if (!PrepareReport()) return false;
  UpdateScopeControls();
  // Shows the histories as just written and drops the old pick positions.
  FillHistories(true);
  // Posted rather than sent, so the parent handles the command only after this button handler has
  // returned.
  if (CWnd* window = GetParent()) window->PostMessage(WM_COMMAND, IDOK, 0);
  return true;
}

// The record is reused from run to run, so scope and options are set afresh here; SelectDocuments
// then adds its bits to the zeroed scope and has to run after this.
void CDAXRNMainDialog::FillRunRecord(int32_t mode) {
  m_run.database = m_database;
  m_run.noteSet = m_noteSet;
  m_run.userBreakCheck = PlatformUserBreak;
  // m_userValue carries the address of the design selection as a plain number; whoever sets it
  // must store a DesignTypeSelection pointer that stays valid for the run.
  m_run.designSelection = reinterpret_cast<DesignTypeSelection*>(m_userValue);
  m_run.mode = mode;
  m_run.scope = 0;
  m_run.options = m_choices.recompile ? SEARCH_OPTION_COMPILE : 0;
}

// Adds the parts to search to the scope: design and documents by formula give SEARCH_SCOPE_DESIGN
// | SEARCH_SCOPE_FORMULA. With documents off, neither a view nor a formula is looked at. False
// means that the formula did not compile.
bool CDAXRNMainDialog::SelectDocuments() {
  if (m_choices.design) m_run.scope |= SEARCH_SCOPE_DESIGN;
  if (!m_choices.documents) return true;
  if (m_choices.selectBy == SELECT_BY_VIEW) {
    m_run.scope |= SEARCH_SCOPE_VIEW;
    // A longer name is cut to leave room for the terminator in the record's fixed buffer.
    const size_t length = std::min(m_choices.viewName.GetLength(), SEARCH_VIEW_NAME_SIZE - 1);
    std::memcpy(m_run.viewName, m_choices.viewName.GetText(), length);
    m_run.viewName[length] = '\0';
    // Taken from the buffer, not from the choice, so both fields hold the same, possibly shortened
    // name.
    m_run.dataSelectionText = CKRVString(m_run.viewName);
    return true;
  }
  m_run.scope |= SEARCH_SCOPE_FORMULA;
  m_run.dataSelectionText = m_choices.dataFormula;
  return CompileDataFormula();
}

bool CDAXRNMainDialog::CompileDataFormula() {
  // The record serves every run of the window: the formula of the run before goes first.
  if (m_run.dataFormula) MemFree(m_run.dataFormula);
  m_run.dataFormula = NULLHANDLE;
  const CKRVString& text = m_choices.dataFormula;
  // The compiler takes a 16-bit length, so at most 65535 bytes of the text are passed.
  const auto length = static_cast<uint16_t>(std::min<size_t>(text.GetLength(), UINT16_MAX));
  uint16_t formulaLength = 0, errorOffset = 0, errorLength = 0;
  STATUS compileError = NOERROR;
  const STATUS status = FormulaCompile(text, length, nullptr, 0, &m_run.dataFormula, &formulaLength, &compileError,
                                       &errorOffset, &errorLength);
  if (status == NOERROR) return true;
  // Cleared so that the next run does not free a handle left by a failed compile.
  m_run.dataFormula = NULLHANDLE;
  if (status == STATUS_FORMULA_SYNTAX) {
    uint32_t start = 0, count = 0;
    // The error position counts bytes, while the edit control selects characters. With one
    // two-byte character before it, an error at byte 4 is at character 3. Limiting the offset to
    // the length also keeps length - offset below from wrapping around.
    const uint32_t offset = std::min<uint32_t>(errorOffset, length);
    CountTextChars(text, offset, &start, nullptr);
    CountTextChars(text.GetText() + offset, std::min<uint32_t>(errorLength, length - offset), &count, nullptr);
    CWnd* edit = GetDlgItem(IDC_DAXR_DATA_FORMULA);
    edit->SendMessage(EM_SETSEL, start, start + count);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
  }
  // For a syntax error the status only says that there is one; compileError holds the particular
  // reason to show.
  AskHost(status == STATUS_FORMULA_SYNTAX ? compileError : status, HUI_BOX_OK);
  return false;
}

// Records the texts of this run. The pick position is passed along, -1 after typing, together with
// the case choice, to find the entry the text already has in its list.
void CDAXRNMainDialog::UpdateHistories() {
  const HWND find = GetDlgItem(IDC_DAXR_FIND_TEXT)->GetSafeHwnd();
  const bool matchCase = m_choices.matchCase != 0;
  WriteHistory(find, FIND_HISTORY_KEY, m_choices.findText,
               FindHistoryEntry(find, m_choices.findText, m_findPicked, matchCase));
  // An empty replacement is not recorded; the find text needs no such test, as the action buttons
  // are disabled without one.
  if (m_choices.replaceText.IsEmpty()) return;
  const HWND replace = GetDlgItem(IDC_DAXR_REPLACE_TEXT)->GetSafeHwnd();
  WriteHistory(replace, REPLACE_HISTORY_KEY, m_choices.replaceText,
               FindHistoryEntry(replace, m_choices.replaceText, m_replacePicked, matchCase));
}

bool CDAXRNMainDialog::PrepareReport() {
  // Reset first, because the reused record may still have the report on from the run before.
  m_run.reportEnabled = 0;
  WriteIniInt(DAXR_SETTINGS_SECTION, kReportOnKey, m_output.m_reportOn);
  // The switch itself is stored in every case; a report without a path is skipped silently and the
  // run goes on.
  if (!m_output.m_reportOn || m_output.m_path.IsEmpty()) return true;
  char path[DB_PATH_SIZE] = {};
  if (PathBuildNetwork("", m_output.m_server, m_output.m_path, path, sizeof path) != NOERROR) path[0] = '\0';
  if (m_run.OpenReportDatabase(path, m_output.m_title) != 0)
    return AskHost(MSG_DAXR_INVALID_REPORT_DB, HUI_BOX_OK_CANCEL) != HUI_RESULT_CANCEL;
  m_run.report.responsePerElement = m_output.m_responsePerElement;
  // Stored only once the database has opened, so a mistyped path does not replace the last one
  // that worked.
  WriteIniString(DAXR_SETTINGS_SECTION, kReportPathKey, CKRVString(path));
  WriteIniString(DAXR_SETTINGS_SECTION, kReportTitleKey, m_output.m_title);
  WriteIniInt(DAXR_SETTINGS_SECTION, kReportPerElementKey, m_output.m_responsePerElement);
  return true;
}
