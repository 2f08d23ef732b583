// CChildCallsDlg: the results window's first tab. For the selected procedure it shows the
// time with callees and the procedures it calls directly, with their share of that time,
// and keeps a back/forward history of the procedures visited.
#pragma once
#include <vector>

#include "common/ProfileResults.h"
#include "viewer/FunctionCallList.h"
#include "viewer/SourceDlg.h"

class CChildCallsDlg : public CDialog {
 public:
  CChildCallsDlg();

  // The results window's model, main list and source pane the pane reads and drives.
  void Attach(const CProfileResults* model, CFunctionCallList* mainList, CSourceDlg* source);
  // Shows `aggregate` (one of the model's); `resetHistory` starts a new history with it.
  void ShowFunction(CAggregateTimes* aggregate, bool resetHistory);
  // Empties the list, the child aggregates and the history, as a snapshot load does.
  void Clear();

  // Reading.
  CAggregateTimes* GetShown() const { return m_shown; }
  size_t GetHistorySize() const { return m_history.size(); }
  size_t GetHistoryPosition() const { return m_position; }
  CFunctionCallList& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  // The pane lives as long as the results window; Enter and Esc do not end it.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnBack();
  afx_msg void OnForward();
  afx_msg void OnRowDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillChildren(const CAggregateTimes& selected);
  void Push(CAggregateTimes* aggregate);
  void UpdateButtons();
  void Layout(int cx, int cy);

  const CProfileResults* m_model = nullptr;
  CFunctionCallList* m_mainList = nullptr;
  CSourceDlg* m_source = nullptr;
  CFunctionCallList m_list;
  AggregateMap m_children;
  CAggregateTimes* m_shown = nullptr;
  // Aggregates of the model, not owned; the position counts from 1 (0: empty).
  std::vector<CAggregateTimes*> m_history;
  size_t m_position = 0;
};
