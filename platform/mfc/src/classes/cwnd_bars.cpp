// CWnd's part in control bars: laying bars out along the client area's edges, and
// messages to every descendant (idle update of the bars).
#include "afxpriv.h"
#include "afxwin.h"

// Hands the client area out to child windows. One layout record visits the children in z-order by
// WM_SIZEPARENT, so an earlier bar claims its edge before a later one. What remains goes back to
// the caller on a query, otherwise to the leftOver child, and all moves are applied together at
// the end. The second function walks the same sibling chain to pass on a message.
void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT rectParam, LPCRECT rectClient, BOOL stretch) {
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = stretch;
  if (rectClient) layout.rect = *rectClient; else GetClientRect(&layout.rect);
  bool query = (flags & reposQuery) != 0;
  layout.hDWP = query ? nullptr : BeginDeferWindowPos(8);
  HWND rest = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    UINT id = (UINT)::GetDlgCtrlID(child);
    // Tested before the range, so this child gets no WM_SIZEPARENT even when its id lies between
    // first and last.
    if (id == leftOver) rest = child;
    else if (id >= first && id <= last) ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  if (query) {
    if (rectParam) *rectParam = layout.rect;
    return;
  }
  CRect free = layout.rect;
  // Here rectParam holds margins, not a rectangle: 0,0,200,100 with margins 2,3,4,5 leaves
  // 2,3,196,95.
  if ((flags & reposExtra) && rectParam) free.DeflateRect(rectParam->left, rectParam->top, rectParam->right, rectParam->bottom);
  if (rest && leftOver) layout.hDWP = DeferWindowPos(layout.hDWP, rest, nullptr, free.left, free.top, free.Width(), free.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  EndDeferWindowPos(layout.hDWP);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep, BOOL permanentOnly) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (!permanentOnly || FromHandlePermanent(child)) ::SendMessage(child, message, wParam, lParam);
    // permanentOnly limits who receives the message, not how deep the walk goes. The child may
    // have been destroyed by the message, hence IsWindow.
    if (deep && ::IsWindow(child)) CWnd::FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, deep, permanentOnly);
  }
}
