// Loading replaces the model and empties the lists and the source cache; a unit change shows
// the loaded model again without reading the file, so the path, the title and Save As stay.
#include "viewer/ProfileResultsDialog.h"

#include <cstdio>

#include "common/SamrelMessageIds.h"
#include "core/controls/DialogUtilities.h"
#include "core/hostui/MessageBoxes.h"
#include "core/messages/MessageText.h"
#include "core/messages/WideMessage.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "viewer/ErrorDisplay.h"
#include "viewer/SamrelDialogIds.h"
#include "viewer/SnapshotFileChooser.h"

namespace {

// The window's help topic and the text after the path in its title.
constexpr char kHelpTopic[] = "samrel/results";
constexpr char kTitleSuffix[] = " - Korvane Samrel";
// Layout margins in pixels, and the tab control's share of the window's height.
constexpr int kEdge = 14;
constexpr int kGap = 7;
constexpr int kPageInset = 2;
constexpr double kTabShare = 0.55;
// The column the lists sort by when filled.
constexpr int kDefaultSortColumn = FUNCTION_COLUMN_WITH_CHILDREN;
// Posted when the first load failed, to end the window once its modal loop runs.
constexpr UINT WM_SAMREL_END_WINDOW = WM_APP + 1;

void ShowMessage(const CKRVString& text, uint32_t type = HUI_BOX_OK) { ShowMessageBox(text.GetText(), type); }

// Ignores case, as Windows file names do; OnSaveAs uses it to notice that the chosen file is the
// loaded one.
bool SamePath(const CKRVString& a, const CKRVString& b) {
  return CompareText(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                     static_cast<uint32_t>(b.GetLength()), COMPARE_TEXT_NOCASE) == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CProfileResultsDialog, CKRVHelpDialog)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_SAMREL_END_WINDOW, &CProfileResultsDialog::OnEndWindow)
  ON_NOTIFY(TCN_SELCHANGE, IDC_SAMREL_TABS, &CProfileResultsDialog::OnTabChange)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_SAMREL_FUNCTIONS, &CProfileResultsDialog::OnRowChanged)
  ON_BN_CLICKED(IDC_SAMREL_HELP, &CProfileResultsDialog::OnHelp)
  ON_COMMAND(ID_SAMREL_HELP_TOPICS, &CProfileResultsDialog::OnHelp)
  ON_COMMAND(ID_SAMREL_OPEN, &CProfileResultsDialog::OnOpen)
  ON_COMMAND(ID_SAMREL_SAVE_AS, &CProfileResultsDialog::OnSaveAs)
  ON_COMMAND(ID_SAMREL_SECONDS, &CProfileResultsDialog::OnSeconds)
  ON_COMMAND(ID_SAMREL_MILLISECONDS, &CProfileResultsDialog::OnMilliseconds)
  ON_COMMAND(ID_SAMREL_ERRORS, &CProfileResultsDialog::OnErrors)
  ON_COMMAND(ID_SAMREL_CALL_TREE, &CProfileResultsDialog::OnCallTree)
  ON_UPDATE_COMMAND_UI(ID_SAMREL_CALL_TREE, &CProfileResultsDialog::OnUpdateCallTree)
  ON_UPDATE_COMMAND_UI(ID_SAMREL_SECONDS, &CProfileResultsDialog::OnUpdateSeconds)
  ON_UPDATE_COMMAND_UI(ID_SAMREL_MILLISECONDS, &CProfileResultsDialog::OnUpdateMilliseconds)
  ON_UPDATE_COMMAND_UI(ID_SAMREL_ERRORS, &CProfileResultsDialog::OnUpdateErrors)
END_MESSAGE_MAP()

CProfileResultsDialog::CProfileResultsDialog(CWnd* parent)
    : CKRVHelpDialog(IDD_SAMREL_RESULTS, parent, kHelpTopic) {
  const int32_t unit = ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_DISPLAY_UNITS_KEY);
  // A negative setting falls back to seconds; other numbers go to the model as read.
  m_model.SetDisplayUnit(unit < 0 ? PROFILE_UNIT_SECONDS : unit);
}

CProfileResultsDialog::~CProfileResultsDialog() {
  WriteIniInt(SAMREL_SETTINGS_SECTION, SAMREL_DISPLAY_UNITS_KEY, m_model.GetDisplayUnit());
}

INT_PTR CProfileResultsDialog::RunWithPath(const CKRVString& path) {
  // The path is only stored here; OnInitDialog reads the file once DoModal has created the window.
  m_path = path;
  return DoModal();
}

// The order matters. The list and tabs are subclassed before anything uses them, the panes and the
// call tree get their links and windows before LoadAndShow fills them, and the columns exist
// before rows are added.
BOOL CProfileResultsDialog::OnInitDialog() {
  CKRVHelpDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_SAMREL)), TRUE);
  ModifyStyle(0, WS_MINIMIZEBOX);
  m_list.SubclassDlgItem(IDC_SAMREL_FUNCTIONS, this);
  m_tabs.SubclassDlgItem(IDC_SAMREL_TABS, this);
  m_children.Attach(&m_model, &m_list, &m_source);
  m_callTree.Attach(&m_model, &m_children);
  m_callTree.Create(IDD_SAMREL_CALL_TREE, this);
  AddPage(m_children, MSG_SAMREL_TAB_CHILDREN);
  AddPage(m_source, MSG_SAMREL_TAB_SOURCE);
  m_tabs.SetCurSel(0);
  m_list.SetupColumns();
  LoadAndShow();
  CRect client;
  GetClientRect(&client);
  // Layout does nothing for a WM_SIZE that arrives before the tabs and list are subclassed, so it
  // is called once here with the current size.
  Layout(client.Width(), client.Height());
  if (ReadIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_VISIBLE_KEY) == 1) m_callTree.ShowWindow(SW_SHOW);
  return TRUE;
}

void CProfileResultsDialog::AddPage(CDialog& page, KRVSTATUS title) {
  page.Create(page.GetTemplateId(), this);
  // SetParent does not change these styles itself, so the page is turned from a popup into a child
  // before it is moved into this window.
  page.ModifyStyle(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_CHILD);
  page.SetParent(this);
  // The page's window handle travels as the tab's item data, where PlacePages finds it; the order
  // of the AddPage calls is the order of the tabs.
  m_tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, m_tabs.GetItemCount(), LoadMessageWide(title).c_str(), 0,
                    reinterpret_cast<LPARAM>(page.GetSafeHwnd()));
}

void CProfileResultsDialog::LoadAndShow(bool readFile) {
  if (readFile && !m_path.IsEmpty()) {
    // Done only when a file is read, so a unit change leaves the window where the user put it.
    RestoreWindowPlacement(GetSafeHwnd(), SAMREL_SETTINGS_SECTION, SAMREL_RESULTS_MIN_WIDTH, SAMREL_RESULTS_MIN_HEIGHT);
    // LoadSnapshot has already shown its message and emptied the lists, so a failure only has to
    // end the window. This holds for a later Open or Save As too, not just for the first load.
    if (!LoadSnapshot()) {
      PostMessage(WM_SAMREL_END_WINDOW);
      return;
    }
    // Errors recorded in the session do not stop the load: the user is told, and the results are
    // shown all the same.
    if (!m_model.GetErrors().empty()) {
      CKRVString text;
      LoadMessageString(MSG_SAMREL_SESSION_ERRORS, &text);
      ShowMessage(text);
    }
  }
  ShowTotals();
  // The aggregates are recomputed before the list and the call tree are filled, so that both show
  // numbers in the current unit.
  m_model.RecomputeAggregates();
  FillList();
  m_callTree.Rebuild();
  // FillList has just removed the selected row, so a function the pane still shows is shown again
  // with the new numbers. A newly selected row passes true instead.
  if (CAggregateTimes* shown = m_children.GetShown()) m_children.ShowFunction(shown, false);
  ShowWindow(SW_SHOWNORMAL);
}

// The list and panes are emptied before the model loads, because the rows hold bare pointers to
// the model's aggregates.
bool CProfileResultsDialog::LoadSnapshot() {
  m_list.DeleteAllItems();
  m_children.Clear();
  m_source.Clear();
  const SnapshotLoadResult result = m_model.LoadSnapshotFile(m_path.GetText());
  if (result.messageId) ShowMessage(result.message);
  return result.messageId == 0;
}

void CProfileResultsDialog::ShowTotals() {
  char total[64];
  // Six decimals, so 1.5 shows as "1.500000".
  std::snprintf(total, sizeof total, "%f", m_model.TotalTime());
  SetDlgItemText(IDC_SAMREL_TOTAL_TIME, TextToWideString(total).c_str());
  CKRVString title;
  title.AssignConcat(m_path.GetText(), kTitleSuffix);
  SetWindowText(ToWideString(title).c_str());
  const bool milliseconds = m_model.GetDisplayUnit() == PROFILE_UNIT_MILLISECONDS;
  SetDlgItemText(IDC_SAMREL_UNITS, LoadMessageWide(milliseconds ? MSG_SAMREL_MILLISECONDS : MSG_SAMREL_SECONDS).c_str());
}

void CProfileResultsDialog::FillList() {
  m_list.DeleteAllItems();
  int row = 0;
  // Procedures without calls are left out, and `row` counts only the added ones, so the indices
  // have no gaps. The model keeps ownership of the aggregates.
  for (const auto& [key, aggregate] : m_model.GetAggregates())
    if (aggregate->calls > 0) m_list.AddRow(row++, aggregate.get());
  // Uses the list's current direction: largest first at the start, later whatever the last heading
  // click left.
  m_list.SortByColumn(kDefaultSortColumn);
  // Comes after the rows, because their texts and a vertical scroll bar they bring both affect the
  // widths.
  m_list.FitColumns();
}

void CProfileResultsDialog::OnRowChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  *result = 0;
  // The list also reports focus changes and deselection. Moving from one row to another reports
  // the old row losing the selection and the new one gaining it; only the second gets past this
  // test.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED) || change->iItem < 0) return;
  m_list.EnsureVisible(change->iItem, FALSE);
  // The pane selects the row it shows itself; that selection starts no new history.
  auto* aggregate = const_cast<CAggregateTimes*>(m_list.GetAggregate(change->iItem));  // the model's own
  if (aggregate && aggregate != m_children.GetShown()) m_children.ShowFunction(aggregate, true);
}

void CProfileResultsDialog::OnOpen() {
  const CKRVString path = ChooseSnapshotFile(true, this);
  // An empty path means no file was chosen, and the loaded snapshot stays as it is.
  if (path.IsEmpty()) return;
  m_unsaved = false;
  m_path = path;
  LoadAndShow();
}

// Saving copies the snapshot file on disk rather than writing out the model, then loads the copy,
// so that path and title name the new file. If the copy fails, the path and the unsaved mark stay
// as they were.
void CProfileResultsDialog::OnSaveAs() {
  const CKRVString path = ChooseSnapshotFile(false, this);
  if (path.IsEmpty() || SamePath(path, m_path)) return;
  // FALSE lets the copy replace an existing file.
  if (!CopyFileW(ToWideString(m_path).c_str(), ToWideString(path).c_str(), FALSE)) {
    CKRVString text;
    FormatMessageString(MSG_SAMREL_CANNOT_SAVE, &text, static_cast<unsigned>(GetLastError()));
    ShowMessage(text);
    return;
  }
  m_unsaved = false;
  m_path = path;
  LoadAndShow();
}

void CProfileResultsDialog::SetDisplayUnit(int32_t unit) {
  // Choosing the current unit again would only refill the list and lose the selection.
  if (m_model.GetDisplayUnit() == unit) return;
  m_model.SetDisplayUnit(unit);
  LoadAndShow(false);
}

void CProfileResultsDialog::OnSeconds() { SetDisplayUnit(PROFILE_UNIT_SECONDS); }
void CProfileResultsDialog::OnMilliseconds() { SetDisplayUnit(PROFILE_UNIT_MILLISECONDS); }

void CProfileResultsDialog::OnUpdateSeconds(CCmdUI* ui) {
  ui->SetCheck(m_model.GetDisplayUnit() == PROFILE_UNIT_SECONDS ? 1 : 0);
}
void CProfileResultsDialog::OnUpdateMilliseconds(CCmdUI* ui) {
  ui->SetCheck(m_model.GetDisplayUnit() == PROFILE_UNIT_MILLISECONDS ? 1 : 0);
}
void CProfileResultsDialog::OnUpdateErrors(CCmdUI* ui) { ui->Enable(!m_model.GetErrors().empty()); }

void CProfileResultsDialog::OnErrors() {
  CErrorDisplay display(m_model.GetErrors(), this);
  display.DoModal();
}

void CProfileResultsDialog::OnCallTree() {
  const bool show = !m_callTree.IsWindowVisible();
  m_callTree.ShowWindow(show ? SW_SHOW : SW_HIDE);
  // Stored at each toggle; OnInitDialog reads it to decide whether to show the tree at the next
  // start.
  WriteIniInt(SAMREL_SETTINGS_SECTION, SAMREL_TREE_VISIBLE_KEY, show ? 1 : 0);
}

void CProfileResultsDialog::OnUpdateCallTree(CCmdUI* ui) { ui->SetCheck(m_callTree.IsWindowVisible() ? 1 : 0); }

void CProfileResultsDialog::OnOK() {
  if (m_unsaved) {
    CKRVString question;
    LoadMessageString(MSG_SAMREL_SAVE_QUESTION, &question);
    if (ShowMessageBox(question.GetText(), HUI_BOX_YES_NO) == HUI_RESULT_YES) OnSaveAs();
  }
  EndDialog(IDOK);
}

// MFC would turn WM_CLOSE into Cancel, which bypasses the save question, so the close box is sent
// through OnOK.
void CProfileResultsDialog::OnClose() { OnOK(); }

LRESULT CProfileResultsDialog::OnEndWindow(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

void CProfileResultsDialog::OnDestroy() {
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement needs the length set before the call.
  placement.length = sizeof placement;
  // The placement is read here because the window still exists during WM_DESTROY.
  if (GetWindowPlacement(&placement)) SaveWindowPlacement(placement, SAMREL_SETTINGS_SECTION);
  if (m_callTree.GetSafeHwnd()) m_callTree.DestroyWindow();
  CKRVHelpDialog::OnDestroy();
}

void CProfileResultsDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
  info->ptMinTrackSize.x = SAMREL_RESULTS_MIN_WIDTH;
  info->ptMinTrackSize.y = SAMREL_RESULTS_MIN_HEIGHT;
}

void CProfileResultsDialog::OnSize(UINT type, int cx, int cy) {
  CKRVHelpDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

// Works upwards from the bottom edge. With a client height of 600 and a button 23 high, the
// buttons start at 563, the tabs end at 556 and, taking 55 percent or 330, start at 226; the list
// ends at 219. The left edges and the list's top stay where they are.
void CProfileResultsDialog::Layout(int cx, int cy) {
  CWnd* help = GetDlgItem(IDC_SAMREL_HELP);
  CWnd* close = GetDlgItem(IDOK);
  // WM_SIZE can arrive while the dialog is still being created, before these windows exist.
  if (!help || !close || !m_tabs.GetSafeHwnd() || !m_list.GetSafeHwnd()) return;
  CRect button, tabs, list;
  close->GetWindowRect(&button);
  m_tabs.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  const int buttonTop = cy - kEdge - button.Height();
  help->SetWindowPos(nullptr, kEdge, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  close->SetWindowPos(nullptr, cx - kEdge - button.Width(), buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const int tabBottom = buttonTop - kGap;
  const int tabTop = tabBottom - static_cast<int>(kTabShare * cy);
  m_tabs.MoveWindow(tabs.left, tabTop, cx - kEdge - tabs.left, tabBottom - tabTop);
  m_list.MoveWindow(list.left, list.top, cx - kEdge - list.left, tabTop - kGap - list.top);
  PlacePages();
}

void CProfileResultsDialog::PlacePages() {
  CRect tabs, item;
  m_tabs.GetWindowRect(&tabs);
  ScreenToClient(&tabs);
  // The label's rectangle is relative to the tab control, so the control's own position is added
  // below. With the tabs at 226 and a label bottom of 21, the page starts at 248.
  m_tabs.GetItemRect(0, &item);
  const CRect page(tabs.left + item.left, tabs.top + item.bottom + 1, tabs.right - kPageInset,
                   tabs.bottom - kPageInset);
  const int shown = m_tabs.GetCurSel();
  // Hidden pages are moved too, so each one has the right size when its tab is chosen.
  for (int index = 0; index < m_tabs.GetItemCount(); ++index) {
    CWnd* window = CWnd::FromHandle(reinterpret_cast<HWND>(m_tabs.GetItemData(index)));
    window->MoveWindow(page.left, page.top, page.Width(), page.Height());
    window->ShowWindow(index == shown ? SW_SHOW : SW_HIDE);
  }
}

void CProfileResultsDialog::OnTabChange(NMHDR*, LRESULT* result) {
  // TCN_SELCHANGE comes after the selection has changed, so PlacePages already reads the new tab.
  PlacePages();
  *result = 0;
}
