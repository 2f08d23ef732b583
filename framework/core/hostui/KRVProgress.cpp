// The progress window and the standard handling of the progress requests.
#include "core/hostui/KRVProgress.h"

#include "afxcmn.h"
#include "core/string/WideText.h"

namespace {

// The window repaints itself on this timer.
constexpr UINT_PTR kRepaintTimer = 1234;
constexpr UINT kRepaintMs = 100;

// The window lives on the heap and belongs to whoever holds the returned pointer, until
// HUI_PROGRESS_CLOSE deletes it. If creation fails the caller gets null, which the later requests
// accept and ignore.
CKRVProgress* OpenProgress(const char* title) {
  auto* window = new CKRVProgress();
  if (!window->Create(IDD_KRV_PROGRESS)) {
    delete window;
    return nullptr;
  }
  window->CenterWindow();
  window->ShowWindow(SW_SHOWNORMAL);
  window->SetWindowText(TextToWideString(title ? title : "").c_str());
  return window;
}

LRESULT SendToBar(HUIVALUE window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* progress = reinterpret_cast<CKRVProgress*>(window);
  return progress ? progress->SendDlgItemMessage(IDC_KRV_PROGRESS_BAR, message, wParam, lParam) : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKRVProgress, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CKRVProgress::CKRVProgress(CWnd* parent) : CDialog(IDD_KRV_PROGRESS, parent) {}

CKRVProgress::~CKRVProgress() {
  // Destroying the window here, while the object is still a CKRVProgress, lets messages sent
  // during destruction find a complete object.
  if (m_hWnd) DestroyWindow();
}

BOOL CKRVProgress::OnInitDialog() {
  CDialog::OnInitDialog();
  // A provisional range of 0 to 1 with the bar empty, in force until HUI_PROGRESS_RANGE sets the
  // real upper limit.
  SendDlgItemMessage(IDC_KRV_PROGRESS_BAR, PBM_SETRANGE32, 0, 1);
  SendDlgItemMessage(IDC_KRV_PROGRESS_BAR, PBM_SETPOS, 0, 0);
  SetTimer(kRepaintTimer, kRepaintMs);
  ModifyStyleEx(0, WS_EX_TOOLWINDOW);
  return TRUE;
}

void CKRVProgress::OnTimer(UINT_PTR id) {
  // RDW_UPDATENOW paints before the call returns instead of leaving a paint message in the queue.
  // The timer itself fires only while the thread dispatches messages.
  if (id == kRepaintTimer) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SetProgressDialogText(CKRVProgress* window, const char* firstLine, const char* secondLine) {
  if (!window) return;
  if (firstLine) window->SetDlgItemText(IDC_KRV_PROGRESS_TEXT1, TextToWideString(firstLine).c_str());
  if (secondLine) window->SetDlgItemText(IDC_KRV_PROGRESS_TEXT2, TextToWideString(secondLine).c_str());
}

// The window pointer travels as a HUIVALUE: HUI_PROGRESS_OPEN returns it and each later request
// passes it back in `a`. `b` is a text for the open and text kinds but a plain number for range
// and position, so `text` may be used only in the former.
HUIVALUE ProgressHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  auto* window = reinterpret_cast<CKRVProgress*>(a);
  const char* text = reinterpret_cast<const char*>(b);
  switch (kind) {
    case HUI_PROGRESS_OPEN:
      return reinterpret_cast<HUIVALUE>(OpenProgress(text));
    case HUI_PROGRESS_RANGE:
      // The lower limit stays 0 and `b` is the upper one: after a range of 200, a position of 50
      // fills a quarter of the bar.
      SendToBar(a, PBM_SETRANGE32, 0, static_cast<LPARAM>(b));
      return 0;
    case HUI_PROGRESS_POS:
      SendToBar(a, PBM_SETPOS, static_cast<WPARAM>(b), 0);
      return 0;
    case HUI_PROGRESS_STEP:
      SendToBar(a, PBM_DELTAPOS, 1, 0);
      return 0;
    case HUI_PROGRESS_TEXT1:
      SetProgressDialogText(window, text, nullptr);
      return 0;
    case HUI_PROGRESS_TEXT2:
      SetProgressDialogText(window, nullptr, text);
      return 0;
    case HUI_PROGRESS_CLOSE:
      // Deleting null does nothing, so closing after a failed open is harmless. The handle is dead
      // afterwards and must not be passed in again.
      delete window;
      return 0;
    default:
      return DefaultHostUICallback(kind, a, b);
  }
}
