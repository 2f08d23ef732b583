#include "viewer/SourceList.h"

#include <iterator>

#include "common/SamrelMessageIds.h"
#include "core/messages/WideMessage.h"

namespace {

// Headings (a message id, or 0 for the literal), first widths in pixels and how the list
// fits them to its width: the numbers take what their texts need, the bar keeps its width
// and the source takes the rest.
struct SourceColumnLayout {
  const char16_t* heading;
  KRVSTATUS message;
  int width;
  ColumnSizing sizing;
};
const SourceColumnLayout kColumns[] = {
    {u"#", 0, 40, ColumnSizing::Content},
    {nullptr, MSG_SAMREL_COLUMN_SOURCE, 200, ColumnSizing::Shared},
    {u"#", 0, 60, ColumnSizing::Content},
    {u"%", 0, 80, ColumnSizing::Kept},
    {nullptr, MSG_SAMREL_COLUMN_LINE_TIME, 80, ColumnSizing::Content},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

}  // namespace

BEGIN_MESSAGE_MAP(CSourceList, CFittedListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSourceList::OnCustomDraw)
END_MESSAGE_MAP()

void CSourceList::SetupColumns() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  for (int column = 0; column < kColumnCount; ++column) {
    const SourceColumnLayout& layout = kColumns[column];
    const std::u16string heading = layout.heading ? layout.heading : LoadMessageWide(layout.message);
    InsertColumn(column, heading.c_str(), LVCFMT_LEFT, layout.width);
  }
  FitColumns();
}

ColumnSizing CSourceList::SizingOf(int column) const {
  return column < kColumnCount ? kColumns[column].sizing : ColumnSizing::Kept;
}

// The bar of row r belongs to line r + the row shift.
void CSourceList::OnCustomDraw(NMHDR* header, LRESULT* result) {
  const auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  if (!IsPercentBarCell(draw, SOURCE_COLUMN_PERCENT, result)) return;
  const auto* aggregate = reinterpret_cast<const CAggregateTimes*>(draw.nmcd.lItemlParam);
  const int32_t line = static_cast<int32_t>(draw.nmcd.dwItemSpec) + m_rowShift;
  const auto found = aggregate->lines.find(line);
  if (found == aggregate->lines.end() || found->second.count < 1) return;
  m_brushes.Draw(draw.nmcd.hdc, draw.nmcd.rc, found->second.percent);
  *result = CDRF_SKIPDEFAULT;
}
