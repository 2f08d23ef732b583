// Columns, rows and their sort order from one table of columns; the share column is drawn
// by the list itself.
#include "viewer/FunctionCallList.h"

#include <cstdio>
#include <string>

#include "common/SamrelMessageIds.h"
#include "core/controls/DialogUtilities.h"
#include "core/messages/WideMessage.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

// What a column shows and compares of an aggregate.
using NumberOf = double (*)(const CAggregateTimes&);
using TextOf = const CKRVString& (*)(const CAggregateTimes&);

// Each table row sets either `number` or `text`, not both. A number with a null format, as in the
// parent share column, gives an empty cell text but still sorts by its value.
struct ColumnLayout {
  KRVSTATUS heading;
  int width;
  ColumnSizing sizing;
  const char* format;  // of the number; null for a text or a drawn column
  NumberOf number;
  TextOf text;
  // Rows that leave this out sort; only the module row sets it to false.
  bool sorts = true;
};

double Calls(const CAggregateTimes& a) { return a.calls; }
// Cell text and sorting both take this sum from here, so the shown number and the row order agree.
double WithChildren(const CAggregateTimes& a) { return a.selfTime + a.childrenTime; }
double Self(const CAggregateTimes& a) { return a.selfTime; }
double Parent(const CAggregateTimes& a) { return a.percentOfParent; }
double Average(const CAggregateTimes& a) { return a.average; }
double AverageChildren(const CAggregateTimes& a) { return a.averageWithChildren; }
// The three text getters follow `procedure` without a null check, so each aggregate given to the
// list must have one.
const CKRVString& Name(const CAggregateTimes& a) { return a.procedure->procedureName; }
const CKRVString& Title(const CAggregateTimes& a) { return a.procedure->noteTitle; }
const CKRVString& Module(const CAggregateTimes& a) { return a.procedure->moduleName; }

// Headings, first widths in pixels, how the list fits them to its width, row texts; the
// module name shows but does not sort. The numbers take what their texts need, the bars
// keep their width and the names share the rest.
const ColumnLayout kColumns[] = {
    {MSG_SAMREL_COLUMN_FUNCTION, 200, ColumnSizing::Shared, nullptr, nullptr, Name},
    {MSG_SAMREL_COLUMN_CALLS, 50, ColumnSizing::Content, "%.0f", Calls, nullptr},
    {MSG_SAMREL_COLUMN_WITH_CHILDREN, 80, ColumnSizing::Content, "%.3f", WithChildren, nullptr},
    {MSG_SAMREL_COLUMN_TIME, 80, ColumnSizing::Content, "%.3f", Self, nullptr},
    {MSG_SAMREL_COLUMN_PARENT, 80, ColumnSizing::Kept, nullptr, Parent, nullptr},
    {MSG_SAMREL_COLUMN_AVERAGE, 80, ColumnSizing::Content, "%.3f", Average, nullptr},
    {MSG_SAMREL_COLUMN_AVERAGE_CHILDREN, 80, ColumnSizing::Content, "%.3f", AverageChildren, nullptr},
    {MSG_SAMREL_COLUMN_ELEMENT, 200, ColumnSizing::Shared, nullptr, nullptr, Title},
    {MSG_SAMREL_COLUMN_ITEM, 200, ColumnSizing::Shared, nullptr, nullptr, Module, false},
};
// A column's index in the list is its position in kColumns, so the FUNCTION_COLUMN_ constants used
// below must follow the same order.
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// What a sort compares with, handed to the callback.
struct SortOrder {
  int column;
  bool ascending;
};

// The text test comes first because text columns have a null format too and would otherwise come
// out empty. With the formats above, 12 calls give "12" and a self time of 0.5 gives "0.500".
std::u16string CellText(const CAggregateTimes& aggregate, int column) {
  const ColumnLayout& layout = kColumns[column];
  if (layout.text) return ToWideString(layout.text(aggregate));
  if (!layout.format) return u"";
  char text[64];
  std::snprintf(text, sizeof text, layout.format, layout.number(aggregate));
  return TextToWideString(text);
}

int Compare(const CAggregateTimes& a, const CAggregateTimes& b, int column) {
  if (column < 0 || column >= kColumnCount) return 1;
  const ColumnLayout& layout = kColumns[column];
  // Every pair is equal here, so a click on the module column asks for no order, though it still
  // flips the direction for the next click.
  if (!layout.sorts) return 0;
  if (layout.text) {
    const CKRVString &x = layout.text(a), &y = layout.text(b);
    return CompareText(x.GetText(), static_cast<uint32_t>(x.GetLength()), y.GetText(),
                       static_cast<uint32_t>(y.GetLength()), COMPARE_TEXT_NOCASE);
  }
  // The parent share gets here as well: it has a number even though it has no format.
  const double x = layout.number(a), y = layout.number(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFunctionCallList, CFittedListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CFunctionCallList::OnCustomDraw)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CFunctionCallList::OnColumnClick)
END_MESSAGE_MAP()

void CFunctionCallList::SetupColumns() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  ModifyStyle(0, LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  for (int column = 0; column < kColumnCount; ++column) {
    // The first width comes from the table and may then grow to suit the heading.
    InsertColumn(column, LoadMessageWide(kColumns[column].heading).c_str(), LVCFMT_LEFT, kColumns[column].width);
    WidenColumnToFit(m_hWnd, column);
  }
  // Runs after the loop because fitting splits the room by the widths of all columns. Content and
  // Shared columns lose their first widths here.
  FitColumns();
}

// The row keeps the bare pointer, which sorting, selecting and bar drawing read back, so the row
// must be gone before the aggregate is freed.
void CFunctionCallList::AddRow(int row, CAggregateTimes* aggregate) {
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = row;
  // Held in a variable so that the buffer behind `pszText` lives until InsertItem has read it.
  const std::u16string name = CellText(*aggregate, FUNCTION_COLUMN_NAME);
  item.pszText = const_cast<LPWSTR>(name.c_str());
  item.lParam = reinterpret_cast<LPARAM>(aggregate);
  // The control may put the item at another index than the one asked for, so the remaining cells
  // use the returned index.
  const int inserted = InsertItem(&item);
  for (int column = 1; column < kColumnCount; ++column)
    SetItemText(inserted, column, CellText(*aggregate, column).c_str());
}

ColumnSizing CFunctionCallList::SizingOf(int column) const {
  return column < kColumnCount ? kColumns[column].sizing : ColumnSizing::Kept;
}

const CAggregateTimes* CFunctionCallList::GetAggregate(int row) const {
  return reinterpret_cast<const CAggregateTimes*>(GetItemData(row));
}

// Rows are matched by pointer, not by content, so an equal aggregate at another address is not
// found.
bool CFunctionCallList::SelectAggregate(const CAggregateTimes* aggregate) {
  for (int row = 0; row < GetItemCount(); ++row) {
    if (GetAggregate(row) != aggregate) continue;
    // This raises the same change notification as a click, so the parent's handler for it runs
    // before the call returns.
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
    return true;
  }
  return false;
}

// The control passes the two rows' item data and, as `sort`, the address of the SortOrder in
// SortByColumn. Descending swaps the operands instead of negating the result, so equal rows stay
// equal.
int CFunctionCallList::CompareFunctionRows(LPARAM first, LPARAM second, LPARAM sort) {
  const auto* order = reinterpret_cast<const SortOrder*>(sort);
  const auto* a = reinterpret_cast<const CAggregateTimes*>(first);
  const auto* b = reinterpret_cast<const CAggregateTimes*>(second);
  return order->ascending ? Compare(*a, *b, order->column) : Compare(*b, *a, order->column);
}

void CFunctionCallList::SortByColumn(int column) {
  // A local is enough, since SortItems makes its callbacks before it returns.
  SortOrder order{column, m_ascending};
  SortItems(&CFunctionCallList::CompareFunctionRows, reinterpret_cast<DWORD_PTR>(&order));
}

void CFunctionCallList::OnColumnClick(NMHDR* header, LRESULT* result) {
  // The flip does not depend on the column: starting from descending, the first click sorts
  // ascending and the next one descending, even on another heading.
  m_ascending = !m_ascending;
  SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void CFunctionCallList::OnCustomDraw(NMHDR* header, LRESULT* result) {
  const auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  // On false, `*result` already holds the answer for this draw stage and must be left alone;
  // overwriting it would stop the later stages from being asked for.
  if (!IsPercentBarCell(draw, FUNCTION_COLUMN_PARENT, result)) return;
  const auto* aggregate = reinterpret_cast<const CAggregateTimes*>(draw.nmcd.lItemlParam);
  m_brushes.Draw(draw.nmcd.hdc, draw.nmcd.rc, aggregate->percentOfParent);
  *result = CDRF_SKIPDEFAULT;
}
