// The tabbed window: its pages, their placement, Enter and the module's active window.
#include "design/dialogs/CTabbedMainEx.h"

#include <algorithm>

#include "afxdd.h"
#include "core/string/WideText.h"
#include "design/dialogs/CDesignTreeDlgEx.h"

namespace {

// The module's tabbed window while one is active, and the first page's own procedure.
CTabbedMainEx* g_activeWindow = nullptr;
// Set when OnInitDialog subclasses the first page; PageWindowProc passes each message on to it.
WNDPROC g_savedPageProc = nullptr;

// Placement in pixels: the tab control's first place, the page's offset in the display
// area, what a first placement takes off the page's height, and the margins of tab
// control and window around the page.
constexpr int TAB_FIRST_TOP = 20;
constexpr int TAB_OFFSET_X = 15;
constexpr int TAB_OFFSET_Y = 28;
constexpr int FIRST_WINDOW_EXTRA_X = 25;
constexpr int FIRST_WINDOW_EXTRA_Y = 30;
constexpr int PAGE_OFFSET_X = 4;
constexpr int PAGE_OFFSET_Y = 3;
constexpr int FIRST_PLACEMENT_TRIM = 15;
constexpr int TAB_EXTRA_X = 8;
constexpr int TAB_EXTRA_Y = 27;
constexpr int WINDOW_EXTRA_X = 36;
constexpr int WINDOW_EXTRA_Y = 75;

// What a page loses when it becomes a child of the tabbed window.
constexpr DWORD PAGE_FRAME_STYLES = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME;

void SetTabText(CTabCtrl& tab, int index, const CKRVString& label) {
  // The item only points at this text, so the string has to live until SetItem returns.
  std::u16string wide = ToWideString(label);
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  item.pszText = reinterpret_cast<LPWSTR>(wide.data());
  tab.SetItem(index, &item);
}

void FocusControl(CKRVDialogEx* page) {
  if (!page->m_focusControl) return;
  if (CWnd* control = page->GetDlgItem(page->m_focusControl)) control->SetFocus();
}

}  // namespace

BEGIN_MESSAGE_MAP(CTabbedMainEx, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, IDC_TABBED_TABS, &CTabbedMainEx::OnSelChange)
  ON_COMMAND(IDC_TABBED_ENTER, &CTabbedMainEx::OnEnter)
  ON_WM_ACTIVATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTabbedMainEx::CTabbedMainEx(UINT templateId) : CDialog(templateId, nullptr) {}

CTabbedMainEx::~CTabbedMainEx() {
  if (g_activeWindow == this) g_activeWindow = nullptr;
  // The design page is the one page this window owns; the pages given to SetPages stay with the
  // caller. The pointer is null if no design page was added.
  delete m_designPage;
}

void CTabbedMainEx::SetPages(CKRVDialogEx* const* pages, int count) {
  // A count of 8 becomes 6 and a negative one becomes 0, so the copy stays within m_pages.
  m_pageCount = std::clamp(count, 0, TABBED_MAX_PAGES);
  std::copy_n(pages, m_pageCount, m_pages);
  m_activePage = m_pageCount ? m_pages[0] : nullptr;
}

CTabbedMainEx* CTabbedMainEx::ActiveWindow() { return g_activeWindow; }

void CTabbedMainEx::UpdateTabLabel(CKRVDialogEx* page) {
  // The tab is found through the page's parent, not through g_activeWindow, so a label also
  // changes while the window is inactive. AttachPages makes the tabbed window that parent.
  CWnd* parent = page->GetParent();
  if (!parent) return;
  auto* tab = static_cast<CTabCtrl*>(parent->GetDlgItem(IDC_TABBED_TABS));
  if (tab) SetTabText(*tab, page->m_tabIndex, page->m_tabLabel);
}

BOOL CTabbedMainEx::OnInitDialog() {
  if (!m_pageCount) return CDialog::OnInitDialog();
  for (int i = 0; i < m_pageCount; ++i) {
    // A page whose window exists already, such as one created by its constructor, is left as it
    // is.
    if (!m_pages[i]->GetSafeHwnd()) m_pages[i]->CreateChild(this);
  }
  const HWND first = m_pages[0]->GetSafeHwnd();
  // From here on the first page's messages go through PageWindowProc, which sees its commands
  // before the page does. The page needs its window by now, hence the loop above.
  g_savedPageProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CTabbedMainEx::PageWindowProc)));
  g_activeWindow = this;
  if (m_pages[0]->m_icon) SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_pages[0]->m_icon)), TRUE);
  SetWindowText(reinterpret_cast<LPCWSTR>(ToWideString(m_pages[0]->m_caption).c_str()));
  if (!(m_flags & TABBED_NO_DESIGN_PAGE)) AddDesignPage();
  // The base runs UpdateData(FALSE), and DoDataExchange then binds m_tab to its control. Code that
  // uses m_tab, from AttachPages on, has to come after this call.
  CDialog::OnInitDialog();
  ModifyStyle(WS_MINIMIZEBOX, 0);
  AttachPages();
  SizeToFirstPage();
  // Placing a page also resizes the tab control and the window to it, so after this loop they fit
  // the last page. The loop uses up each page's first-placement trim too. PlacePage(-1) below then
  // returns to the first page's size without trimming it again.
  for (int i = 0; i < m_pageCount; ++i) PlacePage(i);
  m_currentIndex = 0;
  m_activePage = m_pages[0];
  m_activePage->ShowWindow(SW_SHOW);
  m_activePage->EnableWindow(TRUE);
  FocusControl(m_activePage);
  PlacePage(-1);
  // FALSE keeps Windows from moving the focus to the dialog's first control after FocusControl has
  // set it.
  return FALSE;
}

void CTabbedMainEx::AddDesignPage() {
  // With six pages given there is no slot left, so the window opens without a design page and
  // m_designPage stays null.
  if (m_pageCount >= TABBED_MAX_PAGES) return;
  const bool ownKey = (m_flags & TABBED_DESIGN_PAGE_HELP) && !m_helpKey.IsEmpty();
  // The first page's m_userValue holds the address of the selection. Zero gives a null selection,
  // which the design page accepts: it then shows its ticks but writes them nowhere.
  auto* selection = reinterpret_cast<DesignTypeSelection*>(m_pages[0]->m_userValue);
  m_designPage = new CDesignTreeDlgEx(m_noteSet, selection, this, ownKey ? m_helpKey.GetText() : "");
  m_pages[m_pageCount++] = m_designPage;
}

void CTabbedMainEx::AttachPages() {
  for (int i = 0; i < m_pageCount; ++i) {
    CKRVDialogEx* page = m_pages[i];
    // Tabs are inserted in page order, so a tab's index is also the page's index in m_pages.
    // OnSelChange relies on this.
    m_tab.InsertItem(i, reinterpret_cast<LPCWSTR>(ToWideString(page->m_tabLabel).c_str()));
    // Windows wants WS_POPUP cleared and WS_CHILD set before SetParent gives the window a new
    // parent.
    page->ModifyStyle(PAGE_FRAME_STYLES, WS_CHILD);
    page->SetParent(this);
    page->m_labelChanged = &CTabbedMainEx::UpdateTabLabel;
    page->m_tabIndex = i;
    if (i) page->ShowWindow(SW_HIDE);
  }
}

void CTabbedMainEx::SizeToFirstPage() {
  CRect page;
  m_pages[0]->GetWindowRect(&page);
  m_tab.SetWindowPos(nullptr, 0, TAB_FIRST_TOP, page.Width(), page.Height(), SWP_NOZORDER);
  CRect tab;
  m_tab.GetWindowRect(&tab);
  ScreenToClient(&tab);
  // TRUE turns a display area into the tab control's outer rectangle, so the page's size grows by
  // the tabs and borders. FALSE, further down, does the reverse and yields the area where the page
  // goes.
  m_tab.AdjustRect(TRUE, &tab);
  SetWindowPos(nullptr, 0, 0, tab.Width() + FIRST_WINDOW_EXTRA_X, tab.Height() + FIRST_WINDOW_EXTRA_Y,
               SWP_NOZORDER | SWP_NOMOVE);
  tab.OffsetRect(TAB_OFFSET_X, TAB_OFFSET_Y);
  m_tab.MoveWindow(&tab);
  CRect display = tab;
  m_tab.AdjustRect(FALSE, &display);
  m_pages[0]->SetWindowPos(nullptr, display.left, display.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void CTabbedMainEx::PlacePage(int index) {
  if (index < 0) index = m_currentIndex;
  if (index < 0 || index >= m_pageCount) return;
  CKRVDialogEx* page = m_pages[index];
  CRect display;
  m_tab.GetWindowRect(&display);
  m_tab.AdjustRect(FALSE, &display);
  // The page is a child of this window, not of the tab control, so its position must be in this
  // window's client coordinates.
  ScreenToClient(&display);
  display.OffsetRect(PAGE_OFFSET_X, PAGE_OFFSET_Y);
  CRect rect;
  page->GetWindowRect(&rect);
  if (m_firstPlacement[index]) {
    // The trim comes off both top and bottom: a page 300 high becomes 270. The flag makes this
    // happen once per page; otherwise the page would shrink on each switch.
    rect.DeflateRect(0, FIRST_PLACEMENT_TRIM, 0, FIRST_PLACEMENT_TRIM);
    m_firstPlacement[index] = false;
  }
  const int width = rect.Width();
  const int height = rect.Height();
  // For a page of 400 by 270, the tab control becomes 408 by 297 and the window 436 by 345.
  // DeferWindowPos may return a different handle, so each result replaces `batch`.
  HDWP batch = BeginDeferWindowPos(3);
  batch = DeferWindowPos(batch, m_tab.GetSafeHwnd(), nullptr, 0, 0, width + TAB_EXTRA_X, height + TAB_EXTRA_Y,
                         SWP_NOZORDER | SWP_NOMOVE);
  batch = DeferWindowPos(batch, page->GetSafeHwnd(), nullptr, display.left, display.top, width, height, SWP_NOZORDER);
  batch = DeferWindowPos(batch, GetSafeHwnd(), nullptr, 0, 0, width + WINDOW_EXTRA_X, height + WINDOW_EXTRA_Y,
                         SWP_NOZORDER | SWP_NOMOVE);
  EndDeferWindowPos(batch);
}

void CTabbedMainEx::ShowPage(int index) {
  // GetCurSel answers -1 when no tab is selected; the page shown then stays.
  if (index < 0 || index >= m_pageCount) return;
  m_activePage->ShowWindow(SW_HIDE);
  m_activePage = m_pages[index];
  m_activePage->ShowWindow(SW_SHOW);
  m_currentIndex = index;
  FocusControl(m_activePage);
  PlacePage(index);
}

void CTabbedMainEx::OnSelChange(NMHDR*, LRESULT* result) {
  ShowPage(m_tab.GetCurSel());
  *result = 0;
}

void CTabbedMainEx::OnEnter() {
  if (!m_activePage) return;
  CWnd* button = m_activePage->GetDlgItem(m_activePage->m_defaultButton);
  if (button && button->IsWindowEnabled())
    m_activePage->PostMessage(WM_COMMAND, MAKEWPARAM(m_activePage->m_defaultButton, 0),
                              reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
}

void CTabbedMainEx::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_TABBED_TABS, m_tab);
  for (int i = 0; i < m_pageCount; ++i) {
    // Hidden pages take part too, so one UpdateData(TRUE) on the window saves every page that has
    // a window, the design page's ticks included.
    if (m_pages[i]->GetSafeHwnd()) m_pages[i]->UpdateData(exchange->m_bSaveAndValidate);
  }
}

void CTabbedMainEx::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  // A window that loses activation clears the pointer only if it still holds that window, so it
  // cannot wipe out another window's entry.
  if (state == WA_ACTIVE || state == WA_CLICKACTIVE)
    g_activeWindow = this;
  else if (g_activeWindow == this)
    g_activeWindow = nullptr;
}

void CTabbedMainEx::OnDestroy() {
  // A window that is gone is no longer the active one, whether or not it was deactivated.
  if (g_activeWindow == this) g_activeWindow = nullptr;
  CDialog::OnDestroy();
}

LRESULT CALLBACK CTabbedMainEx::PageWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_COMMAND && HIWORD(w) == 0 && g_activeWindow) {
    const UINT command = LOWORD(w);
    // Commands other than Cancel save all pages first, so the page's own handler works with
    // current data.
    if (command != IDCANCEL) g_activeWindow->UpdateData(TRUE);
    // OK and Cancel are also posted to the tabbed window. The page's own procedure, called below,
    // therefore handles them before the window does.
    if (command == IDOK || command == IDCANCEL) g_activeWindow->PostMessage(WM_COMMAND, command, 0);
  }
  return CallWindowProc(g_savedPageProc, window, message, w, l);
}
