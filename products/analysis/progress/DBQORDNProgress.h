// CDBQORDNProgress: the analysis's modeless progress window (dialog template 133) with a
// bar, a title line and a note line; the workspace's wait cursor is on while it lives.
#pragma once
#include "afxcmn.h"
#include "afxwin.h"

// Template and control ids of the window.
enum : UINT {
  IDD_QORD_PROGRESS = 133,
  IDC_QORD_PROGRESS_BAR = 1010,
  IDC_QORD_PROGRESS_TITLE = 1011,
  IDC_QORD_PROGRESS_NOTE = 1025,
};

class CDBQORDNProgress : public CDialog {
 public:
  CDBQORDNProgress();
  ~CDBQORDNProgress() override;

  // Made modeless, centred and shown with the title and an empty note; null when the
  // window cannot be made.
  static CDBQORDNProgress* Open(const char* title);

  // The bar (range 0 to maximum) and the two lines (LMBCS).
  void SetRange(int maximum);
  void SetPosition(int position);
  void Step();
  void SetTitle(const char* text);
  void SetNote(const char* text);

 protected:
  void DoDataExchange(CDataExchange* exchange) override;

 private:
  CProgressCtrl m_bar;
  bool m_waitCursor = false;  // whether the wait cursor was switched on
};
