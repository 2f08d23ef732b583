// The notebook: its tab control, the pages placed in the tabs' display area, and switching.
#include "holb/ANotebook.h"

// Shows one page window at a time under a tab control. AddPage appends the tab and the page
// together, so a tab's index is also its index in m_pages, and tab clicks and callers both switch
// through SelectTab. CreateNotebook must come before AddPage, which inserts into the tab control
// made there.
BEGIN_MESSAGE_MAP(ANotebook, CWnd)
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, HOLB_NOTEBOOK_TABS, &ANotebook::OnTabChange)
END_MESSAGE_MAP()

BOOL ANotebook::CreateNotebook(CWnd* parent, const RECT& rect, UINT id) {
  if (!Create(u"KorvaneNotebook", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id)) return FALSE;
  CRect client;
  GetClientRect(&client);
  return m_tabs.Create(WS_CHILD | WS_VISIBLE | TCS_TABS, client, this, HOLB_NOTEBOOK_TABS);
}

void ANotebook::AddPage(CWnd* page, LPCWSTR text) {
  m_tabs.InsertItem(static_cast<int>(m_pages.size()), text);
  m_pages.push_back(page);
  page->ShowWindow(SW_HIDE);
  if (m_current < 0) SelectTab(0);
}

void ANotebook::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
  if (m_current >= 0 && m_current != index) m_pages[m_current]->ShowWindow(SW_HIDE);
  m_current = index;
  m_tabs.SetCurSel(index);
  PlaceCurrentPage();
  m_pages[index]->ShowWindow(SW_SHOW);
}

void ANotebook::PlaceCurrentPage() {
  if (m_current < 0) return;
  CRect area;
  m_tabs.GetClientRect(&area);
  // Cuts the tab row off the area. The result also fits the notebook's coordinates, as the tab
  // control sits at its origin.
  m_tabs.AdjustRect(FALSE, &area);
  m_pages[m_current]->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void ANotebook::OnSize(UINT type, int width, int height) {
  CWnd::OnSize(type, width, height);
  // A size message can arrive while the window is being created, before the tab control exists.
  if (!m_tabs.m_hWnd) return;
  m_tabs.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceCurrentPage();
}

void ANotebook::OnTabChange(NMHDR*, LRESULT* result) {
  SelectTab(m_tabs.GetCurSel());
  *result = 0;
}
