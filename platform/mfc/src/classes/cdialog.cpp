// CDialog: modal and modeless dialogs from the module's templates.
#include "afxwin.h"
#include "window_level.h"
#include "wnd_map.h"

// Makes dialogs from templates and runs them. DoModal, Create and CreateIndirect all end in
// CreateFromTemplate; DoModal then runs a loop until EndDialog supplies a result, and destroys the
// window. WM_INITDIALOG reaches OnInitDialog, which moves data to the controls, and OnOK moves it
// back before closing, staying open if that fails.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

BOOL CDialog::CreateFromTemplate(const DLGTEMPLATEDEF* dialogTemplate, CWnd* parent) {
  // An object holds one window at a time, so a second creation while the first lives is refused.
  if (!dialogTemplate || m_hWnd) return FALSE;
  m_nIDTemplate = dialogTemplate->id;
  HWND parentHwnd = parent ? parent->GetSafeHwnd() : nullptr;
  if (!parentHwnd && !(dialogTemplate->style & WS_CHILD)) {
    CWnd* main = AfxGetMainWnd();
    // A top-level dialog without a parent is owned by the main window, unless the dialog is itself
    // the main window.
    parentHwnd = main && main != this ? main->GetSafeHwnd() : nullptr;
  }
  // A top-level window's owner must itself be top-level: given a control on a form, the form's
  // root window is used.
  if (parentHwnd && !(dialogTemplate->style & WS_CHILD)) parentHwnd = GetAncestor(parentHwnd, GA_ROOT);
  HMENU menu = dialogTemplate->menuId ? AfxLoadMenuTemplate(dialogTemplate->menuId, true) : nullptr;
  ExpectWindowFor(this);
  HWND dialog = CreateDialogWindow(dialogTemplate, parentHwnd, menu, 0);
  ExpectWindowFor(nullptr);
  // A window takes its menu over; without a window the menu is still ours to destroy.
  if (!dialog && menu) ::DestroyMenu(menu);
  return dialog != nullptr;
}

INT_PTR CDialog::DoModal() {
  const DLGTEMPLATEDEF* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
  if (!dialogTemplate) return -1;
  INT_PTR result = -1;
  if (CreateFromTemplate(dialogTemplate, m_pParentWnd)) {
    result = RunModalLoop(m_hWnd);
    DestroyWindow();
  }
  return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  return CreateFromTemplate(AfxFindDialogTemplate(templateId), parent);
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATEDEF* dialogTemplate, CWnd* parent) {
  m_pParentWnd = parent;
  return CreateFromTemplate(dialogTemplate, parent);
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control && control->GetSafeHwnd()) ::SetFocus(control->GetSafeHwnd());
}

namespace {

// The next (or previous) enabled, visible tab stop after the focus, wrapping around.
HWND NextTabStop(HWND dialog, bool previous) {
  HWND focus = GetFocus();
  std::vector<HWND> stops;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtr(child, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(child) && IsWindowVisible(child)) stops.push_back(child);
  }
  if (stops.empty()) return nullptr;
  auto it = std::find(stops.begin(), stops.end(), focus);
  // When the focus is not in the list, the start is chosen so that the step below wraps to an end.
  // With 3 stops, forward starts at 2 and (2 + 1) % 3 gives the first; backward starts at 0 and (0
  // + 2) % 3 gives the last.
  size_t at = it == stops.end() ? (previous ? 0 : stops.size() - 1) : (size_t)(it - stops.begin());
  return stops[(at + (previous ? stops.size() - 1 : 1)) % stops.size()];
}

}  // namespace

void CDialog::NextDlgCtrl() const {
  if (HWND next = NextTabStop(m_hWnd, false)) ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
  if (HWND previous = NextTabStop(m_hWnd, true)) ::SetFocus(previous);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }

DWORD CDialog::GetDefID() const { return (DWORD)SendMessage(DM_GETDEFID, 0, 0); }

void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
