// Rows are numbered from 1 after the module header; statistics of a line go to the row its
// number less the source's row shift names, and rows outside the list get none.
#include "viewer/SourceDlg.h"

#include <cstdio>
#include <string>

#include "common/SamrelMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "viewer/SamrelDialogIds.h"
#include "viewer/SourceRows.h"

namespace {

// Pixels between the list's right and bottom edges and the pane's.
constexpr int kListMargin = 4;
// A tab in a source line shows as this.
constexpr char kTabBlanks[] = "  ";

// Whole numbers come here as doubles with "%.0f", so 12 shows as "12"; a text over 63 characters
// would be cut.
std::u16string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return TextToWideString(text);
}

std::u16string LineText(const std::string& line) {
  std::string shown;
  for (const char c : line) shown += c == '\t' ? std::string(kTabBlanks) : std::string(1, c);
  return TextToWideString(shown.c_str(), static_cast<int32_t>(shown.size()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSourceDlg, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSourceDlg::CSourceDlg(CWnd* parent) : CDialog(IDD_SAMREL_SOURCE, parent) {}

BOOL CSourceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list needs its window before SetupColumns, which sets styles and inserts columns in it.
  m_list.SubclassDlgItem(IDC_SAMREL_SOURCE_LIST, this);
  m_list.SetupColumns();
  return TRUE;
}

void CSourceDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive before OnInitDialog has attached the list, when there is no window
  // to move yet.
  if (!m_list.GetSafeHwnd()) return;
  CRect list;
  m_list.GetWindowRect(&list);
  // GetWindowRect answers in screen coordinates, while MoveWindow takes the pane's client
  // coordinates. The top left corner stays put: in a pane 500 wide, a list starting at 10 becomes
  // 486 wide.
  ScreenToClient(&list);
  m_list.MoveWindow(list.left, list.top, cx - kListMargin - list.left, cy - kListMargin - list.top);
}

void CSourceDlg::Clear() {
  // The pane may be cleared before its window exists.
  if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
  m_cache.Clear();
  m_shown = ProcedureSource();
}

KRVSTATUS CSourceDlg::GetSource(const ProfiledModule& procedure, ProcedureSource& source) {
  return m_cache.GetSource(procedure, source);
}

void CSourceDlg::ShowFunction(const CAggregateTimes& aggregate) {
  m_list.DeleteAllItems();
  ProcedureSource source;
  if (KRVSTATUS status = GetSource(*aggregate.procedure, source)) {
    ShowError(status);
    return;
  }
  // The steps below read the text, the row shift and the offsets from m_shown, so it is set first.
  m_shown = source;
  InsertLines(aggregate);
  PutStatistics(aggregate);
  // Fitted after the texts are in, as some columns take their width from them.
  m_list.FitColumns();
  m_list.SetRowShift(m_shown.rowShift);
  ScrollToMember();
}

void CSourceDlg::ShowError(KRVSTATUS status) {
  CKRVString reason, text;
  LoadMessageString(status, &reason);
  FormatMessageString(MSG_SAMREL_SOURCE_ERROR, &text, status, reason.GetText());
  m_list.InsertItem(0, u"");
  m_list.SetItemText(0, SOURCE_COLUMN_TEXT, ToWideString(text).c_str());
}

void CSourceDlg::InsertLines(const CAggregateTimes& aggregate) {
  const std::vector<std::string> lines = SourceRows(m_shown.text.GetText());
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    m_list.InsertItem(row, Formatted("%.0f", row + 1).c_str());
    m_list.SetItemText(row, SOURCE_COLUMN_TEXT, LineText(lines[row]).c_str());
    // CSourceList::OnCustomDraw reads the aggregate back through this pointer to draw the bar, so
    // the aggregate must live as long as the rows.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&aggregate));
  }
}

void CSourceDlg::PutStatistics(const CAggregateTimes& aggregate) {
  for (const auto& [line, statistics] : aggregate.lines) {
    const int32_t row = line - m_shown.rowShift;
    if (statistics.count < 1 || row < 0 || row >= m_list.GetItemCount()) continue;
    m_list.SetItemText(row, SOURCE_COLUMN_COUNT, Formatted("%.0f", statistics.count).c_str());
    m_list.SetItemText(row, SOURCE_COLUMN_PERCENT, Formatted("%.3f%%", statistics.percent).c_str());
    m_list.SetItemText(row, SOURCE_COLUMN_TIME, Formatted("%.3f", statistics.time).c_str());
  }
}

void CSourceDlg::ScrollToMember() {
  // The distance from the start of the shown source to the line to bring up; zero leaves the list
  // at its top.
  const int rows = m_shown.lineOffset - m_shown.startLine;
  if (rows == 0 || m_list.GetItemCount() == 0) return;
  CRect first;
  m_list.GetItemRect(0, &first, LVIR_BOUNDS);
  m_list.SetRedraw(FALSE);
  // A report list scrolls vertically by pixels, hence the row height: an offset of 12 with a start
  // line of 4 and rows 17 pixels high scrolls by 136.
  m_list.Scroll(CSize(0, rows * first.Height()));
  m_list.SetRedraw(TRUE);
}
