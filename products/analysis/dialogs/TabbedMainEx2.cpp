// The start window: its design page, data exchange, button row, Help and About.
#include "dialogs/TabbedMainEx2.h"

#include <algorithm>

#include "afxdd.h"
#include "core/about/KRVNDialogsAbout.h"
#include "dialogs/DesignTreeDlgEx2.h"
#include "dialogs/QordDialogIds.h"

namespace {

// The window around the page and the button row under it, in pixels; the tabs sit at the
// top of the window so that the row clears the page.
constexpr int TABS_TOP = 4;
constexpr int WINDOW_EXTRA_X = 36;
constexpr int WINDOW_EXTRA_Y = 105;
constexpr int BUTTONS_BELOW_PAGE = 39;
constexpr int HELP_LEFT = 10;
constexpr int ABOUT_AFTER_HELP = 15;
constexpr int CANCEL_RIGHT_MARGIN = 17;
constexpr int OK_RIGHT_MARGIN = 22;

int WidthOf(CWnd* control) {
  CRect rect;
  control->GetWindowRect(&rect);
  return rect.Width();
}

void MoveTo(CWnd* control, int x, int y) { control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE); }

}  // namespace

BEGIN_MESSAGE_MAP(CTabbedMainEx2, CTabbedMainEx)
  ON_NOTIFY(TCN_SELCHANGE, IDC_TABBED_TABS, &CTabbedMainEx2::OnTabChanged)
  ON_BN_CLICKED(IDC_QORD_TABBED_HELP, &CTabbedMainEx2::OnPageHelp)
  ON_BN_CLICKED(IDC_QORD_TABBED_ABOUT, &CTabbedMainEx2::OnAbout)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CTabbedMainEx2::CTabbedMainEx2() : CTabbedMainEx(IDD_QORD_TABBED) {}

// Defined here, where CDesignTreeDlgEx2 is a complete type, as the unique_ptr needs to delete the
// page.
CTabbedMainEx2::~CTabbedMainEx2() = default;

// The shared window would add the shared page; this window adds its own.
BOOL CTabbedMainEx2::OnInitDialog() {
  // The flag is read before it is set: its old value says whether a design page is wanted, and
  // setting it keeps the base class from adding the shared one.
  const bool withDesignPage = !(m_flags & TABBED_NO_DESIGN_PAGE);
  m_flags |= TABBED_NO_DESIGN_PAGE;
  // Needs a first page to take the selection from and a free slot in m_pages for the new page.
  if (withDesignPage && m_pageCount > 0 && m_pageCount < TABBED_MAX_PAGES) {
    auto* selection = reinterpret_cast<DesignTypeSelection*>(m_pages[0]->m_userValue);
    m_designTree = std::make_unique<CDesignTreeDlgEx2>(m_noteSet, selection, this, m_helpKey.GetText());
    // m_designTree owns the page and m_pages only points to it. It is added before the base
    // OnInitDialog runs, so that the base finds it among the pages.
    m_pages[m_pageCount++] = m_designTree.get();
  }
  const BOOL result = CTabbedMainEx::OnInitDialog();
  CRect tabs;
  m_tab.GetWindowRect(&tabs);
  // GetWindowRect answers in screen coordinates, but SetWindowPos places a child in its parent's
  // client coordinates.
  ScreenToClient(&tabs);
  m_tab.SetWindowPos(nullptr, tabs.left, TABS_TOP, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  // The pages get their common size first, since PlaceButtons derives the window's size and the
  // button row from the active page.
  SizePagesAlike();
  PlacePage(-1);
  PlaceButtons();
  return result;
}

void CTabbedMainEx2::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDC_TABBED_TABS, m_tab);
  for (int i = 0; i < m_pageCount; ++i) {
    // Pages without a window are skipped. When a page's own exchange fails, Fail throws, the later
    // pages are not exchanged and the window's UpdateData answers FALSE.
    if (m_pages[i]->GetSafeHwnd() && !m_pages[i]->UpdateData(exchange->m_bSaveAndValidate)) exchange->Fail();
  }
}

// Width and height are maximised separately: pages of 300 by 200 and 250 by 260 all become 300 by
// 260.
void CTabbedMainEx2::SizePagesAlike() {
  CSize largest(0, 0);
  for (int i = 0; i < m_pageCount; ++i) {
    CRect page;
    m_pages[i]->GetWindowRect(&page);
    largest.cx = std::max<int>(largest.cx, page.Width());
    largest.cy = std::max<int>(largest.cy, page.Height());
  }
  for (int i = 0; i < m_pageCount; ++i)
    m_pages[i]->SetWindowPos(nullptr, 0, 0, largest.cx, largest.cy, SWP_NOZORDER | SWP_NOMOVE);
}

void CTabbedMainEx2::PlaceButtons() {
  // The SetWindowPos below sends a size message at once, and OnSize calls this method again;
  // m_placing stops that recursion. Without an active page there is nothing to measure.
  if (!m_activePage || m_placing) return;
  m_placing = true;
  CRect page;
  m_activePage->GetWindowRect(&page);
  // A page of 400 by 300 gives a window of 436 by 405, with the buttons at y = 339.
  SetWindowPos(nullptr, 0, 0, page.Width() + WINDOW_EXTRA_X, page.Height() + WINDOW_EXTRA_Y,
               SWP_NOZORDER | SWP_NOMOVE);
  CRect window;
  // Read after the resize, because OK and Cancel are placed from the new right edge.
  GetWindowRect(&window);
  const int y = page.Height() + BUTTONS_BELOW_PAGE;
  CWnd* help = GetDlgItem(IDC_QORD_TABBED_HELP);
  CWnd* about = GetDlgItem(IDC_QORD_TABBED_ABOUT);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  // The row is moved as a whole or not at all, as the positions depend on the widths of
  // neighbouring buttons.
  if (help && about && ok && cancel) {
    MoveTo(help, HELP_LEFT, y);
    // Help starts at 10, so the 15 leaves a gap of 5: a Help button 75 wide ends at 85 and About
    // starts at 90.
    MoveTo(about, WidthOf(help) + ABOUT_AFTER_HELP, y);
    MoveTo(cancel, window.Width() - WidthOf(cancel) - CANCEL_RIGHT_MARGIN, y);
    // In a window 436 wide with buttons of 75, Cancel stands at 344 and OK at 264; OK ends at 339,
    // again 5 pixels before its neighbour.
    MoveTo(ok, window.Width() - WidthOf(ok) - WidthOf(cancel) - OK_RIGHT_MARGIN, y);
  }
  m_placing = false;
}

void CTabbedMainEx2::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowPage(m_tab.GetCurSel());
  // Runs after ShowPage, since the layout is measured from the active page.
  PlaceButtons();
  *result = 0;
}

void CTabbedMainEx2::OnPageHelp() {
  if (m_activePage) m_activePage->OnHelp();
}

void CTabbedMainEx2::OnAbout() { ShowAboutBox(this); }

void CTabbedMainEx2::OnSize(UINT type, int cx, int cy) {
  CTabbedMainEx::OnSize(type, cx, cy);
  // Fits the window to the active page again after a size change.
  PlaceButtons();
}
