// ALog: the log page of the library manager's notebook, a read-only multi-line edit that
// the framework's log lines and the panes' messages are appended to; Ctrl then C copies
// its selection and Ctrl then A selects it all.
#pragma once
#include "afxwin.h"

// The edit's styles: scrolling both ways, read-only.
constexpr DWORD HOLB_LOG_STYLE =
    WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY;

class ALog : public CEdit {
 public:
  BOOL CreateLog(CWnd* parent, UINT id);

  // The text (LMBCS) as a new last line, scrolled into view; everything cleared.
  void AppendLine(const char* text);
  void ClearLog();

 protected:
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};
