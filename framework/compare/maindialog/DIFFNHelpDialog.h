// CDIFFNHelpDialog: the help viewer, one help document drawn by its preview editor in a
// scroll view above a Close button.
#pragma once
#include "afxwin.h"
#include "compare/maindialog/Preview.h"

class CDIFFNHelpDialog : public CDialog {
 public:
  // The editor stays the caller's.
  explicit CDIFFNHelpDialog(CKRVEditor* editor, CWnd* parent = nullptr);

  CPreview& GetView() { return m_view; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  CPreview m_view;
  bool m_firstLayout = true;
  int m_closeWidth = 0, m_closeHeight = 0;
};
