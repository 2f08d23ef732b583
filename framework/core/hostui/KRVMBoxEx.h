// CKRVMBoxEx: the framework's question box with "Yes to all" and "No to all" beside Yes,
// No and Cancel (dialog template 510). It widens itself to its longest message line.
#pragma once
#include <string>

#include "afxwin.h"

// Template and control ids of the box; product scripts and tests name them.
enum : UINT {
  IDD_KRV_MBOXEX = 510,
  IDC_KRV_MBOX_ICON = 1813,
  IDC_KRV_MBOX_TEXT = 1814,
  IDC_KRV_MBOX_YES_TO_ALL = 1816,
  IDC_KRV_MBOX_NO_TO_ALL = 1817,
};

class CKRVMBoxEx : public CDialog {
 public:
  explicit CKRVMBoxEx(CWnd* parent = nullptr);

  // Runs the box modally: 6 (Yes), 7 (No), 2 (Cancel), 1816 or 1817. Texts are LMBCS; no
  // caption gives the application's name. `style` carries HUI_BOX_YES_TO_ALL/NO_TO_ALL.
  virtual INT_PTR DoMessageBox(const char* message, const char* caption, uint32_t style);

 protected:
  BOOL OnInitDialog() override;
  // Yes, No and the two "to all" buttons end the box with their own id.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int TextControlWidth() const;
  void PlaceButtons(int rowStart, bool yesToAll, bool noToAll);

  std::u16string m_caption;
  std::u16string m_message;
  uint32_t m_style = 0;
};
