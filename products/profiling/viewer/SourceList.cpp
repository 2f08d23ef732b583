#include "viewer/SourceList.h"

#include <iterator>

#include "common/SamrelMessageIds.h"
#include "core/messages/WideMessage.h"

namespace {

// Headings (a message id, or 0 for the literal) and widths in pixels; the source column
// takes what the others leave.
struct SourceColumnLayout {
  const char16_t* heading;
  KRVSTATUS message;
  int width;
};
const SourceColumnLayout kColumns[] = {
    {u"#", 0, 40}, {nullptr, MSG_SAMREL_COLUMN_SOURCE, 0}, {u"#", 0, 60}, {u"%", 0, 80},
    {nullptr, MSG_SAMREL_COLUMN_LINE_TIME, 80},
};
constexpr int kFixedWidth = 220;

}  // namespace

BEGIN_MESSAGE_MAP(CSourceList, CListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CSourceList::OnCustomDraw)
END_MESSAGE_MAP()

void CSourceList::SetupColumns(int width) {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
    const SourceColumnLayout& layout = kColumns[column];
    const std::u16string heading = layout.heading ? layout.heading : LoadMessageWide(layout.message);
    InsertColumn(column, heading.c_str(), LVCFMT_LEFT, column == SOURCE_COLUMN_TEXT ? width - kFixedWidth : layout.width);
  }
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
