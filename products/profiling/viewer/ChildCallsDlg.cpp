// A callee's row describes the last instance that called it; the history holds the model's
// aggregates.
#include "viewer/ChildCallsDlg.h"

#include <cstdio>

#include "common/SamrelMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"
#include "viewer/SamrelDialogIds.h"

namespace {

// Margins of the list and the arrows, in pixels.
constexpr int kListInset = 4;
// Used twice: from the window's right edge to the forward arrow, and from the arrows' bottom to
// the list's top.
constexpr int kArrowEdge = 3;
constexpr int kArrowGap = 2;

// `format` must take exactly one double. A text longer than 63 characters is cut, not overrun.
std::u16string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return TextToWideString(text);
}

}  // namespace

BEGIN_MESSAGE_MAP(CChildCallsDlg, CDialog)
  ON_WM_SIZE()
  ON_BN_CLICKED(IDC_SAMREL_BACK, &CChildCallsDlg::OnBack)
  ON_BN_CLICKED(IDC_SAMREL_FORWARD, &CChildCallsDlg::OnForward)
  ON_NOTIFY(NM_DBLCLK, IDC_SAMREL_CHILD_LIST, &CChildCallsDlg::OnRowDoubleClick)
END_MESSAGE_MAP()

CChildCallsDlg::CChildCallsDlg() : CDialog(IDD_SAMREL_CHILD_CALLS) {}

void CChildCallsDlg::Attach(const CProfileResults* model, CFunctionCallList* mainList, CSourceDlg* source) {
  m_model = model;
  m_mainList = mainList;
  m_source = source;
}

BOOL CChildCallsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_SAMREL_CHILD_LIST, this);
  m_list.SetupColumns();
  UpdateButtons();
  return TRUE;
}

// Rows go before m_children, since each row was given a pointer to an aggregate that the map owns.
// The history points into the model, so it must be emptied before the model's aggregates are freed
// or replaced.
void CChildCallsDlg::Clear() {
  if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
  m_children.clear();
  m_shown = nullptr;
  m_history.clear();
  m_position = 0;
  if (GetSafeHwnd()) {
    SetDlgItemText(IDC_SAMREL_FUNCTION_TIME, u"");
    UpdateButtons();
  }
}

void CChildCallsDlg::ShowFunction(CAggregateTimes* aggregate, bool resetHistory) {
  if (!aggregate || !m_model) return;
  m_shown = aggregate;
  SetDlgItemText(IDC_SAMREL_FUNCTION_TIME, Number("%f", aggregate->selfTime + aggregate->childrenTime).c_str());
  const bool milliseconds = m_model->GetDisplayUnit() == PROFILE_UNIT_MILLISECONDS;
  SetDlgItemText(IDC_SAMREL_CHILD_UNITS,
                 LoadMessageWide(milliseconds ? MSG_SAMREL_MILLISECONDS : MSG_SAMREL_SECONDS).c_str());
  // The old rows refer to the aggregates in m_children, so the list is emptied before the map.
  m_list.DeleteAllItems();
  m_children.clear();
  if (aggregate->calls > 0) FillChildren(*aggregate);
  if (m_mainList) m_mainList->SelectAggregate(aggregate);
  if (m_source) m_source->ShowFunction(*aggregate);
  if (resetHistory) {
    m_history.clear();
    m_position = 0;
  }
  // Position 0 means an empty history, after a reset or on the first call. Back, Forward and a
  // double click arrive with a position of at least 1 and so add no entry here.
  if (m_position == 0) Push(aggregate);
  UpdateButtons();
}

void CChildCallsDlg::FillChildren(const CAggregateTimes& selected) {
  m_children = BuildChildAggregates(selected, m_model->GetFunctions());
  // The callees' shares are measured against the procedure's own time plus that of its callees,
  // the same sum ShowFunction displays.
  const double parentTime = selected.selfTime + selected.childrenTime;
  int row = 0;
  for (auto& [key, child] : m_children) {
    child->Compute(parentTime, m_model->TicksPerUnit());
    m_list.AddRow(row, child.get());
    m_list.SetItemText(row++, FUNCTION_COLUMN_PARENT, Number("%.2f", child->percentOfParent).c_str());
  }
  // Sorting waits until the last row is filled, because the loop addresses rows by the index at
  // which it added them.
  m_list.SortByColumn(FUNCTION_COLUMN_WITH_CHILDREN);
  m_list.FitColumns();
}

void CChildCallsDlg::Push(CAggregateTimes* aggregate) {
  // Visiting a new procedure drops the entries ahead of the position. Example: history A, B, C at
  // position 2 after one Back; pushing D leaves A, B, D at position 3.
  m_history.resize(m_position);
  m_history.push_back(aggregate);
  m_position = m_history.size();
}

void CChildCallsDlg::UpdateButtons() {
  if (CWnd* back = GetDlgItem(IDC_SAMREL_BACK)) back->EnableWindow(m_position > 1);
  if (CWnd* forward = GetDlgItem(IDC_SAMREL_FORWARD))
    forward->EnableWindow(!m_history.empty() && m_position != m_history.size());
}

void CChildCallsDlg::OnBack() {
  if (m_position <= 1) return;
  // The position moves first, so that ShowFunction sets the buttons for the new place. Example:
  // from position 3 of A, B, C it becomes 2, and index 1 is B.
  --m_position;
  ShowFunction(m_history[m_position - 1], false);
}

void CChildCallsDlg::OnForward() {
  if (m_position >= m_history.size()) return;
  ++m_position;
  ShowFunction(m_history[m_position - 1], false);
}

void CChildCallsDlg::OnRowDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
  if (row < 0 || !m_model) return;
  const CAggregateTimes* child = m_list.GetAggregate(row);
  if (!child) return;
  // The row's aggregate was built for the calls made from the shown procedure, so the model's own
  // aggregate is looked up by key. It also outlasts ShowFunction, which frees the row's aggregate
  // along with m_children.
  const auto whole = m_model->GetAggregates().find(child->procedure->key);
  if (whole == m_model->GetAggregates().end()) return;
  Push(whole->second.get());
  ShowFunction(whole->second.get(), false);
}

void CChildCallsDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  Layout(cx, cy);
}

void CChildCallsDlg::Layout(int cx, int cy) {
  CWnd* back = GetDlgItem(IDC_SAMREL_BACK);
  CWnd* forward = GetDlgItem(IDC_SAMREL_FORWARD);
  if (!back || !forward || !m_list.GetSafeHwnd()) return;
  CRect list, button;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  m_list.MoveWindow(list.left, list.top, cx - kListInset - list.left, cy - kListInset - list.top);
  forward->GetWindowRect(&button);
  // Both arrows are placed from the forward button's size. Example: with cx 300 and buttons 20
  // wide, forward starts at 300 - 3 - 20 = 277 and back at 277 - 2 - 20 = 255.
  const int top = list.top - kArrowEdge - button.Height();
  const int forwardLeft = cx - kArrowEdge - button.Width();
  forward->SetWindowPos(nullptr, forwardLeft, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  back->SetWindowPos(nullptr, forwardLeft - kArrowGap - button.Width(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
