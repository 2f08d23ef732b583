// A module the layer's tests load at run time, as a product library is loaded behind its
// launcher: it has its own application object and resources, shows a dialog and a box
// from them, and makes and reads menus.
#include "afxwin.h"
#include "win/api.h"

namespace {

constexpr UINT kProbeDialog = 300;
constexpr UINT kProbeEdit = 1200;
constexpr UINT kProbeCommand = 41;

CWinApp theApp(u"Probe module");

class CProbeDialog : public CDialog {
 public:
  CProbeDialog() : CDialog(kProbeDialog) {}
  CString m_text;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kProbeEdit, m_text); }
};

thread_local CString t_lastText;

}  // namespace

extern "C" {

// Runs the module's dialog; the text typed into it is kept for ProbeLastText.
WIN_EXPORT INT_PTR ProbeShowDialog() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CProbeDialog dialog;
  INT_PTR result = dialog.DoModal();
  t_lastText = dialog.m_text;
  return result;
}

WIN_EXPORT LPCWSTR ProbeLastText() { return t_lastText; }

WIN_EXPORT int ProbeAskToSave() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxMessageBox(u"Save the probe?", MB_YESNO | MB_ICONQUESTION);
}

WIN_EXPORT HMENU ProbeMakeMenu() {
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kProbeCommand, u"&Probe item");
  return menu;
}

WIN_EXPORT int ProbeMenuItemCount(HMENU menu) { return GetMenuItemCount(menu); }

}  // extern "C"
