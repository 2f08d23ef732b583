// The framework's own boxes, shown under the library's module state (its resources and
// application object), in a process with a user only.
#include "core/hostui/MessageBoxes.h"

#include "afxwin.h"
#include "core/hostui/HostUser.h"
#include "core/hostui/KRVMBoxEx.h"
#include "core/string/WideText.h"

namespace {

// The top-level window that owns boxes of this thread, or null.
HWND TopLevelOwner() {
  HWND window = GetActiveWindow();
  if (!window) {
    CWnd* main = AfxGetMainWnd();
    window = main ? main->GetSafeHwnd() : nullptr;
  }
  return window ? GetAncestor(window, GA_ROOT) : nullptr;
}

// Disables the owner and the application's modeless windows while a box of our own runs.
class CModalBoxState {
 public:
  CModalBoxState() : m_app(AfxGetApp()), m_owner(TopLevelOwner()) {
    if (m_app) m_app->EnableModeless(FALSE);
    if (m_owner && IsWindowEnabled(m_owner)) {
      EnableWindow(m_owner, FALSE);
    } else {
      m_owner = nullptr;
    }
  }
  ~CModalBoxState() {
    if (m_owner) EnableWindow(m_owner, TRUE);
    if (m_app) m_app->EnableModeless(TRUE);
  }
  CModalBoxState(const CModalBoxState&) = delete;
  CModalBoxState& operator=(const CModalBoxState&) = delete;

 private:
  CWinApp* m_app;
  HWND m_owner;
};

}  // namespace

HUIVALUE ShowMessageBox(const char* text, uint32_t type) {
  if (!ProcessHasUser()) return AnswerWithoutUser(text);
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const std::u16string wide = TextToWideString(text ? text : "");
  return BoxResultOfMessageBox(AfxMessageBox(wide.c_str(), MessageBoxStyleForType(type), 0));
}

HUIVALUE ShowMessageBoxEx(const char* text, uint32_t style) {
  if ((style & HUI_BOX_TYPE_MASK) <= HUI_BOX_RETRY_CANCEL && !(style & HUI_BOX_EXTENSION_MASK)) {
    return ShowMessageBox(text, style);
  }
  if (!ProcessHasUser()) return AnswerWithoutUser(text);
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CModalBoxState modal;
  MessageBeep(MB_ICONEXCLAMATION);
  CKRVMBoxEx box;
  return BoxResultOfToAllBox(static_cast<int>(box.DoMessageBox(text, nullptr, style)));
}
