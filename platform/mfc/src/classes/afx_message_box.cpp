// AfxMessageBox: a box owned by the application's main window, captioned with its name,
// its text given or taken from the module's string table.
#include "afxwin.h"

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  LPCWSTR caption = app && app->m_pszAppName ? app->m_pszAppName : nullptr;
  if (app) app->DoWaitCursor(0);
  return MessageBoxW(main ? main->GetSafeHwnd() : GetActiveWindow(), text, caption, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(promptId);
  return AfxMessageBox(text, type, helpId);
}
