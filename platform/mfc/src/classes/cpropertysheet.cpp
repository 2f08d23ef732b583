// CPropertySheet: the sheet's window made in code (tab control, pages and buttons), page
// changes the shown page may refuse, and OK, Apply, Cancel and Help.
#include "afxpropsheet.h"
#include "window_level.h"

// Runs a set of pages in one window. DoModal makes an empty dialog, OnInitDialog fills it through
// CreateControls and ShowPage, and a page's own window is made when it is first shown. A page
// change asks the active page's OnKillActive before ShowPage switches, whether it comes from
// SetActivePage or the tab control. OK and Apply go through ApplyAll, which, like the reset in
// Cancel, skips pages without a window. m_nActive, the index of the shown page, ties these steps
// together.
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

// Layout in pixels: the margin around the tab control and between the buttons; buttons
// are 50 x 14 dialog units, as in the system's sheets.
constexpr int kMargin = 7;
constexpr int kButtonGap = 6;
constexpr RECT kButtonUnits{0, 0, 50, 14};

// Pages are made from their templates as children of the sheet.
constexpr DWORD kTopLevelStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;

HWND FirstTabStop(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtr(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child)) return child;
  }
  return nullptr;
}

}  // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : CDialog(0, parent), m_nIDCaption(captionId) {
  m_psh.nStartPage = selectPage;
  m_strCaption.LoadString(captionId);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage) : CDialog(0, parent), m_strCaption(caption) {
  m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  // Only the pointer is stored, so the page must live as long as the sheet uses it.
  m_pages.push_back(page);
  if (m_tab.GetSafeHwnd()) m_tab.InsertItem(m_tab.GetItemCount(), page->GetTitle());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < (int)m_pages.size() ? m_pages[(size_t)index] : nullptr;
}

INT_PTR CPropertySheet::DoModal() {
  if (m_pages.empty()) return -1;
  // The 100 x 60 size is provisional: CreateControls resizes the window once the pages are
  // measured.
  DLGTEMPLATEDEF sheet{m_nIDCaption, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 100, 60,
                       m_strCaption, 0, nullptr, 0, nullptr, 0};
  if (!CreateIndirect(&sheet, m_pParentWnd)) return -1;
  INT_PTR result = RunModalLoop(m_hWnd);
  DestroyWindow();
  // A leftover index would mislead later calls: with 2 still here, SetActivePage(2) would return
  // at once and not record page 2 as the start page.
  m_nActive = -1;
  return result;
}

BOOL CPropertySheet::OnInitDialog() {
  CreateControls();
  int start = (int)m_psh.nStartPage < GetPageCount() ? (int)m_psh.nStartPage : 0;
  ShowPage(start);
  CenterWindow();
  return FALSE;  // the page's first control has the focus
}

// The tab control as large as the largest page needs, the buttons right-aligned below it
// (OK, Cancel, Apply, Help), and the window around them.
void CPropertySheet::CreateControls() {
  SIZE page{0, 0};
  for (CPropertyPage* p : m_pages) {
    const DLGTEMPLATEDEF* t = AfxFindDialogTemplate(p->GetTemplateId());
    RECT r{0, 0, t ? t->cx : 0, t ? t->cy : 0};
    MapDialogRect(&r);
    page.cx = std::max(page.cx, r.right);
    page.cy = std::max(page.cy, r.bottom);
  }
  // The control is 8 pixels wider and 27 taller than the largest page: 300 x 200 gives 308 x 227,
  // placed at 7, 7.
  CRect tab(kMargin, kMargin, kMargin + page.cx + 8, kMargin + page.cy + 27);
  m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, tab, this, AFX_IDC_TAB_CONTROL);
  m_tab.SetFont(GetFont(), FALSE);
  for (int i = 0; i < GetPageCount(); ++i) m_tab.InsertItem(i, m_pages[(size_t)i]->GetTitle());

  bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
  for (CPropertyPage* p : m_pages) help |= (p->m_psp.dwFlags & PSP_HASHELP) != 0;
  struct Button { UINT id; LPCWSTR text; bool shown; };
  const Button buttons[] = {{IDOK, u"OK", true}, {IDCANCEL, u"Cancel", true},
                            {ID_APPLY_NOW, u"&Apply", !(m_psh.dwFlags & PSH_NOAPPLYNOW)}, {IDHELP, u"&Help", help}};
  RECT size = kButtonUnits;
  MapDialogRect(&size);
  int x = tab.right, y = tab.bottom + kMargin;
  // Walking backwards puts the last shown button against the tab control's right edge, and skipped
  // ones leave no gap. With a right edge of 315, buttons 75 wide and no Help, Apply starts at 240,
  // Cancel at 159 and OK at 78.
  for (auto b = std::rbegin(buttons); b != std::rend(buttons); ++b) {
    if (!b->shown) continue;
    x -= size.right;
    // Apply starts disabled; a page's SetModified(TRUE) enables it.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (b->id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (b->id == ID_APPLY_NOW ? WS_DISABLED : 0);
    HWND button = CreateWindowExW(0, u"BUTTON", b->text, style, x, y, size.right, size.bottom, m_hWnd,
                                  reinterpret_cast<HMENU>((uintptr_t)b->id), nullptr, nullptr);
    ::SendMessage(button, WM_SETFONT, (WPARAM)::SendMessage(m_hWnd, WM_GETFONT, 0, 0), FALSE);
    x -= kButtonGap;
  }
  SetDefID(IDOK);
  SetWindowPos(nullptr, 0, 0, tab.right + kMargin, y + size.bottom + kMargin, SWP_NOMOVE | SWP_NOZORDER);
}

// Hides the shown page and shows another (made on first use) in the tab's display area.
void CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  if (CPropertyPage* old = GetActivePage(); old && old != page) old->ShowWindow(SW_HIDE);
  if (!page->GetSafeHwnd()) {
    const DLGTEMPLATEDEF* t = AfxFindDialogTemplate(page->GetTemplateId());
    if (!t) return;
    DLGTEMPLATEDEF child = *t;
    // Changing a copy leaves the module's template as it is. Dropping WS_VISIBLE keeps the new
    // page hidden until it is placed below, and WS_CHILD puts it inside the sheet.
    child.style = (child.style & ~kTopLevelStyles) | WS_CHILD;
    if (!page->CreateIndirect(&child, this)) return;
  }
  CRect display;
  m_tab.GetWindowRect(&display);
  ScreenToClient(&display);
  m_tab.AdjustRect(FALSE, &display);
  page->SetWindowPos(nullptr, display.left, display.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  // TCM_SETCURSEL sends no TCN_SELCHANGING or TCN_SELCHANGE, so this does not come back into
  // OnNotify.
  m_tab.SetCurSel(index);
  m_nActive = index;
  page->OnSetActive();
  if (HWND first = FirstTabStop(page->GetSafeHwnd())) ::SetFocus(first);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  if (index == m_nActive) return TRUE;
  if (CPropertyPage* active = GetActivePage(); active && active->GetSafeHwnd() && !active->OnKillActive()) return FALSE;
  if (!GetSafeHwnd()) {
    m_psh.nStartPage = (UINT)index;
    return TRUE;
  }
  ShowPage(index);
  return TRUE;
}

bool CPropertySheet::ApplyAll() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[(size_t)i];
    // A page never opened has no controls to read, so it is not asked.
    if (!page->GetSafeHwnd()) continue;
    if (!page->OnApply()) {
      // The refusing page is brought forward. If page 1 of pages 0 to 2 refuses, page 0 has
      // already been applied and page 2 is not asked.
      if (i != m_nActive) ShowPage(i);
      return false;
    }
    page->SetModified(FALSE);
  }
  return true;
}

void CPropertySheet::Cancel() {
  CPropertyPage* active = GetActivePage();
  // Only the active page can stop the cancel; the opened pages are then all reset before the loop
  // is ended.
  if (active && !active->OnQueryCancel()) return;
  for (CPropertyPage* page : m_pages) {
    if (page->GetSafeHwnd()) page->OnReset();
  }
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDOK:
      if (ApplyAll()) EndDialog(IDOK);
      return TRUE;
    case IDCANCEL: Cancel(); return TRUE;
    case ID_APPLY_NOW: ApplyAll(); return TRUE;
    case IDHELP:
      if (CPropertyPage* active = GetActivePage()) active->SendMessage(WM_COMMAND, ID_HELP, 0);
      return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->hwndFrom != m_tab.GetSafeHwnd()) return CDialog::OnNotify(wParam, lParam, result);
  // A nonzero result makes the tab control stay where it is, so a page whose OnKillActive fails
  // remains selected.
  if (header->code == TCN_SELCHANGING) {
    CPropertyPage* active = GetActivePage();
    *result = active && !active->OnKillActive();
    return TRUE;
  }
  if (header->code == TCN_SELCHANGE) {
    // The old page already agreed at TCN_SELCHANGING, so ShowPage is called directly;
    // SetActivePage would ask it a second time.
    ShowPage(m_tab.GetCurSel());
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}
