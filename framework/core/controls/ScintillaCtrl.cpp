// The source-text control over a placeholder.
#include "core/controls/ScintillaCtrl.h"

// Creates a Scintilla window where a dialog's placeholder stood, then drives it by calling its
// window function directly. CreateOverControl has to succeed first, since it fetches the two
// pointers SendScintilla calls with; until then SendScintilla returns 0 and sends nothing.
IMPLEMENT_DYNAMIC(CScintillaCtrl, CWnd)

CScintillaCtrl::~CScintillaCtrl() {
  if (m_hWnd) DestroyWindow();
}

BOOL CScintillaCtrl::CreateOverControl(UINT id, CWnd* dialog) {
  CWnd* placeholder = dialog ? dialog->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (!placeholder) return FALSE;
  CRect rect;
  placeholder->GetWindowRect(&rect);
  dialog->ScreenToClient(&rect);
  Scintilla_RegisterClasses(AfxGetInstanceHandle());
  if (!CreateEx(0, u"scintilla", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, dialog, id)) return FALSE;
  // These two must be set before the first SendScintilla call, the code page just below.
  m_directFunction = reinterpret_cast<SciFnDirect>(SendMessage(SCI_GETDIRECTFUNCTION, 0, 0));
  m_directPointer = static_cast<sptr_t>(SendMessage(SCI_GETDIRECTPOINTER, 0, 0));
  SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
  // Right after the placeholder in z-order is its place in the tab order.
  SetWindowPos(placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
  ShowWindow(SW_SHOW);
  // Destroyed last, because SetWindowPos above still names it as the window to insert after.
  placeholder->DestroyWindow();
  return TRUE;
}

sptr_t CScintillaCtrl::SendScintilla(unsigned int message, uptr_t wParam, sptr_t lParam) const {
  return m_directFunction ? m_directFunction(m_directPointer, message, wParam, lParam) : 0;
}
