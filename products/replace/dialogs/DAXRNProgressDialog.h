// CDAXRNProgressDialog: the progress window of an interactive run. It shows the run's
// message line, its progress and its log while the run works, and stays open after the
// run until the user closes it; the log can be copied, and a run over several databases
// can be told to go on with the next one.
#pragma once
#include <string>

#include "afxwin.h"

struct SearchRun;

// The window's template and controls.
enum : UINT { IDD_DAXR_PROGRESS = 129 };
enum : int {
  IDC_DAXR_PROGRESS_LOG = 1000,
  IDC_DAXR_PROGRESS_BAR = 1013,
  IDC_DAXR_NEXT_DATABASE = 1014,
  IDC_DAXR_COPY_LOG = 1019,
  IDC_DAXR_PROGRESS_MESSAGE = 1039,
};

class CDAXRNProgressDialog : public CDialog {
 public:
  explicit CDAXRNProgressDialog(SearchRun* run);
  ~CDAXRNProgressDialog() override;

  // The window of the run in progress (null when none is open), and making one for a run:
  // created modeless and shown, it becomes the current window; null when it cannot be made.
  static CDAXRNProgressDialog* Current();
  static CDAXRNProgressDialog* Open(SearchRun* run);

  // What the run shows: a log line (the newest is selected, so it stays in view), the
  // message line, the bar's range, position and step.
  void AddLogLine(const char* text);
  void SetMessage(const char* text);
  void SetRange(int maximum);
  void SetPosition(int position);
  void Step();
  // The end of the run: the buttons are enabled and the window waits, modal, until the
  // user closes it; then it is destroyed and deleted.
  void FinishAndWait();

  afx_msg void OnCopyLog();
  afx_msg void OnNextDatabase();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The log's lines joined with CR LF each, for the clipboard.
  std::u16string LogText() const;
  void MeasureControls();
  void PlaceControls();

  SearchRun* m_run;
  int m_firstLayout = 0;
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  int m_labelHeight = 0;
};
