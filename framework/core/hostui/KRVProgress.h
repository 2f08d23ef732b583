// CKRVProgress: the framework's modeless progress window (dialog template 654) with a bar
// and two text lines, driven through the host callback's progress kinds 256-263.
#pragma once
#include "afxwin.h"
#include "core/hostui/HostUICallback.h"

// Template and control ids of the progress window.
enum : UINT {
  IDD_KRV_PROGRESS = 654,
  IDC_KRV_PROGRESS_BAR = 2035,
  IDC_KRV_PROGRESS_TEXT1 = 2036,
  IDC_KRV_PROGRESS_TEXT2 = 2037,
};

class CKRVProgress : public CDialog {
 public:
  explicit CKRVProgress(CWnd* parent = nullptr);
  ~CKRVProgress() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()
};

// Sets the first and/or second line (LMBCS; null leaves a line as it is).
void SetProgressDialogText(CKRVProgress* window, const char* firstLine, const char* secondLine);

// The standard handling of kinds 256-263 in the framework's window; other kinds go to
// DefaultHostUICallback. Hosts that show progress this way call it for those kinds.
HUIVALUE ProgressHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);
