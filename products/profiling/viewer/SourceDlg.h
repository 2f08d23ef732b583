// CSourceDlg: the source pane of the results window. It shows the RivovScript source of the
// selected procedure, line by line with the line statistics of the procedure's aggregate,
// and keeps the sources found until the next snapshot is loaded.
#pragma once
#include "afxwin.h"
#include "common/AggregateTimes.h"
#include "viewer/SourceCache.h"
#include "viewer/SourceList.h"

class CSourceDlg : public CDialog {
 public:
  explicit CSourceDlg(CWnd* parent = nullptr);

  // Shows the source of the aggregate's procedure with its line statistics, or one row
  // naming why the source could not be shown.
  void ShowFunction(const CAggregateTimes& aggregate);
  // The procedure's source through the cache: 0, or why it was not found.
  KRVSTATUS GetSource(const ProfiledModule& procedure, ProcedureSource& source);
  // Empties the list and the cache, as every snapshot load does.
  void Clear();

  CSourceList& GetList() { return m_list; }
  const ProcedureSource& GetShown() const { return m_shown; }

 protected:
  BOOL OnInitDialog() override;
  // The pane lives as long as the results window; Enter and Esc do not end it.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowError(KRVSTATUS status);
  void InsertLines(const CAggregateTimes& aggregate);
  void PutStatistics(const CAggregateTimes& aggregate);
  void ScrollToMember();

  CSourceList m_list;
  CSourceCache m_cache;
  ProcedureSource m_shown;
};
