/*
 * Shows design elements in a virtual list: the control knows just a row count and asks by index
 * for texts, pictures and fonts, which are answered from m_rows. A fill runs CreateColumns once,
 * AddRow for the elements and then ShowAddedRows. The rows live in m_store while m_rows points to
 * them in shown order, so a sort or a single deletion touches pointers alone. The list's own
 * notifications come back through OnChildNotify; those of its header and tooltip arrive in
 * OnNotify.
 */
#include "nolva/elements/CNOLVAListCtrl.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/dialogs/ListColumnFit.h"
#include "nolva/dialogs/ElementKindImages.h"
#include "nolva/elements/ElementSort.h"
#include "nolva/elements/ElementViewIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/time.h"

namespace {

// The columns' titles, in column order.
constexpr KRVSTATUS COLUMN_TITLES[ELEMENT_COLUMN_COUNT] = {
    MSG_NOLVA_COLUMN_NAME,     MSG_NOLVA_COLUMN_ALIAS,          MSG_NOLVA_COLUMN_TYPE,
    MSG_NOLVA_COLUMN_OWNER,    MSG_NOLVA_COLUMN_MODIFIED,       MSG_NOLVA_COLUMN_ELEMENT_ISSUE,
    MSG_NOLVA_COLUMN_CHECKED_OUT, MSG_NOLVA_COLUMN_COMMENT,     MSG_NOLVA_COLUMN_LANGUAGE,
};
// The width every column starts with.
constexpr int STARTING_WIDTH = 10;
// The kinds' pictures: 14 pixels wide, the mask colour showing through.
constexpr int IMAGE_WIDTH = 14;
constexpr COLORREF IMAGE_MASK = RGB(0, 204, 0);
// The tooltip breaks its lines at this width.
constexpr LPARAM TOOLTIP_WIDTH = 255;
// Characters of a time's text.
constexpr uint16_t TIME_TEXT_BYTES = 256;
// Rows a block of the store holds.
constexpr size_t ROW_BLOCK = 256;
// The states the list keeps for each row, moved with it by a sort.
constexpr UINT KEPT_STATES = LVIS_SELECTED | LVIS_FOCUSED;

// A row's text of a text column.
const std::u16string& CellText(const ElementRow& row, int column) {
  // The result is a reference, so a column without a stored text needs an empty string that
  // outlives the call.
  static const std::u16string none;
  switch (column) {
    case ELEMENT_COLUMN_NAME: return row.name;
    case ELEMENT_COLUMN_ALIAS: return row.alias;
    case ELEMENT_COLUMN_TYPE: return row.type;
    case ELEMENT_COLUMN_OWNER: return row.owner;
    case ELEMENT_COLUMN_ISSUE: return row.issue;
    case ELEMENT_COLUMN_COMMENT: return row.comment;
    case ELEMENT_COLUMN_LANGUAGE: return row.language;
    default: return none;
  }
}

// Splits at commas and passes over empty pieces, so "50,,30" gives the two widths 50 and 30. The
// end of the text counts as a last comma, after which the start lies past the end and the loop
// stops.
std::vector<int> ParseWidths(const CKRVString& text) {
  std::vector<int> widths;
  const std::string all(text.GetText());
  size_t start = 0;
  while (start <= all.size()) {
    const size_t comma = std::min(all.find(',', start), all.size());
    if (comma > start) widths.push_back(std::atoi(all.substr(start, comma - start).c_str()));
    start = comma + 1;
  }
  return widths;
}

}  // namespace

IMPLEMENT_DYNAMIC(CNOLVAListCtrl, CListCtrl)

std::u16string ElementTimeText(const TIMEDATE& time) {
  char text[TIME_TEXT_BYTES] = {};
  uint16_t length = 0;
  if (TimeToText(nullptr, nullptr, &time, text, sizeof text - 1, &length) != NOERROR) return {};
  return TextToWideString(text, length);
}

BOOL CNOLVAListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The owner-data style has to be there when the window is made, since it cannot be switched on
  // later. The header is taken over second because it comes into being with the list.
  return CListCtrl::Create(style | LVS_OWNERDATA, rect, parent, id) &&
         m_header.SubclassWindow(GetHeaderCtrl()->GetSafeHwnd());
}

BOOL CNOLVAListCtrl::SubclassList(UINT id, CWnd* parent) {
  return SubclassDlgItem(id, parent) && m_header.SubclassWindow(GetHeaderCtrl()->GetSafeHwnd());
}

void CNOLVAListCtrl::CreateColumns(const CKRVString* savedWidths) {
  // Remembered so that a list that was hidden before stays hidden afterwards.
  const bool visible = IsWindowVisible();
  ShowWindow(SW_HIDE);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column) {
    CKRVString title;
    LoadMessageString(COLUMN_TITLES[column], &title);
    InsertColumn(column, ToWideString(title).c_str(), LVCFMT_LEFT, STARTING_WIDTH);
  }
  m_images.Create(IDB_NOLVA_LIST_KINDS, IMAGE_WIDTH, 0, IMAGE_MASK);
  SetImageList(m_images, LVSIL_SMALL);
  m_fitsToTexts = savedWidths == nullptr;
  if (savedWidths) {
    const std::vector<int> widths = ParseWidths(*savedWidths);
    for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column) {
      // Widths go by position: "120,80" sizes columns 0 and 1 and hides 2 to 8, and an empty text
      // hides all nine.
      if (column < static_cast<int>(widths.size())) SetColumnWidth(column, widths[static_cast<size_t>(column)]);
      else HideColumn(column);
    }
  } else {
    for (int column = 0; column < ELEMENT_COLUMN_LANGUAGE; ++column) SizeToTitle(column);
    HideColumn(ELEMENT_COLUMN_LANGUAGE);
  }
  if (visible) ShowWindow(SW_SHOW);
}

void CNOLVAListCtrl::FitShownColumns() {
  std::vector<int> shown;
  // Hidden columns are left out, so that fitting cannot give them a width again.
  for (int column = 0; column < ELEMENT_COLUMN_COUNT; ++column)
    if (!m_header.IsHidden(column)) shown.push_back(column);
  CRect client;
  GetClientRect(&client);
  // Room for the vertical scroll bar is kept, so that the rows never need a horizontal one;
  // the comment, a free text that ends its row, gives way first.
  FitListColumns(*this, shown, client.Width() - GetSystemMetrics(SM_CXVSCROLL), ELEMENT_COLUMN_COMMENT);
}

void CNOLVAListCtrl::SizeToTitle(int column) { SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER); }

void CNOLVAListCtrl::HideColumn(int column) {
  // The header's record is what refuses dragging and keeps the column out of the fitting; a width
  // of 0 alone would do neither.
  m_header.AddHidden(column);
  SetColumnWidth(column, 0);
}

void CNOLVAListCtrl::ShowColumn(int column) {
  m_header.RemoveHidden(column);
  // While the list fits itself, a new column takes room from the others, so all shown ones are
  // measured again.
  if (m_fitsToTexts) FitShownColumns();
  else SizeToTitle(column);
}

int CNOLVAListCtrl::HeaderHitTest(CPoint screen) const {
  CPoint client = screen;
  m_header.ScreenToClient(&client);
  // Titles can be dragged into another order, so each item's rectangle is asked for. The answer is
  // the column's index and not its place on the screen.
  for (int index = 0; index < m_header.GetItemCount(); ++index) {
    RECT item{};
    if (m_header.GetItemRect(index, &item) && PtInRect(&item, client)) return index;
  }
  return -1;
}

ElementRow* CNOLVAListCtrl::AddRow(const std::function<bool(ElementRow&)>& build) {
  // A block gets its full room at once and is never filled beyond it, so adding a row does not
  // move earlier ones and the pointers in m_rows stay valid. Growing m_store moves the block
  // vectors but not their elements. A fill of 600 rows takes three blocks with 256, 256 and 88
  // rows.
  if (m_store.empty() || m_store.back().size() == ROW_BLOCK) m_store.emplace_back().reserve(ROW_BLOCK);
  std::vector<ElementRow>& block = m_store.back();
  // The row is built in its final place. One that `build` turns down is taken out again before
  // m_rows learns of it, so `build` must not keep its address.
  if (!build(block.emplace_back())) {
    block.pop_back();
    return nullptr;
  }
  return m_rows.emplace_back(&block.back());
}

void CNOLVAListCtrl::ShowAddedRows() {
  SetItemCountEx(static_cast<int>(m_rows.size()), 0);
  // Fitting follows the count, since the list can answer only for rows it has been told of.
  if (m_fitsToTexts) FitShownColumns();
}

ElementRow* CNOLVAListCtrl::RowAt(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_rows.size() ? m_rows[static_cast<size_t>(index)] : nullptr;
}

void CNOLVAListCtrl::SortByColumn(int column) {
  m_sortColumn = column;
  // Indices are sorted in place of the rows, so that the move is known afterwards: rows C, A, B
  // give the order 1, 2, 0, which MoveStates needs.
  std::vector<size_t> order(m_rows.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable, so rows that compare equal keep the order they had before the click.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CompareElementRows(*m_rows[a], *m_rows[b], column) < 0; });
  std::vector<ElementRow*> sorted;
  sorted.reserve(m_rows.size());
  for (size_t from : order) sorted.push_back(m_rows[from]);
  m_rows = std::move(sorted);
  // The rows are already in their new places when the states move, so an owner that looks up an
  // index on a selection change finds the right row.
  MoveStates(order);
  Invalidate();
}

void CNOLVAListCtrl::MoveStates(const std::vector<size_t>& order) {
  // The inverse of `order`: 1, 2, 0 gives 2, 0, 1, so the row that was at 0 is now at 2.
  std::vector<int> placeOf(order.size());
  for (size_t at = 0; at < order.size(); ++at) placeOf[order[at]] = static_cast<int>(at);
  std::vector<int> selected;
  for (int index = GetNextItem(-1, LVNI_SELECTED); index >= 0; index = GetNextItem(index, LVNI_SELECTED))
    selected.push_back(index);
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  // Index -1 means all rows. Selection and focus have been read by now; setting new places while
  // still walking the old ones would mix the two.
  SetItemState(-1, 0, KEPT_STATES);
  for (int index : selected) SetItemState(placeOf[static_cast<size_t>(index)], LVIS_SELECTED, LVIS_SELECTED);
  if (focused >= 0) SetItemState(placeOf[static_cast<size_t>(focused)], LVIS_FOCUSED, LVIS_FOCUSED);
}

void CNOLVAListCtrl::AnswerDisplayInfo(NMLVDISPINFOW& info) const {
  const ElementRow* row = RowAt(info.item.iItem);
  if (!row) return;
  if (info.item.mask & LVIF_IMAGE) info.item.iImage = ElementKindImage(row->kind);
  if (!(info.item.mask & LVIF_TEXT)) return;
  const int column = info.item.iSubItem;
  if (column != ELEMENT_COLUMN_MODIFIED && column != ELEMENT_COLUMN_CHECKED_OUT) {
    // The control is handed the row's own string without a copy, so a shown row's text must stay
    // in place. The cast only suits the field's type; nothing is written through it.
    info.item.pszText = const_cast<LPWSTR>(CellText(*row, column).c_str());
    return;
  }
  // A time has no stored text to point to, so it is written into the control's buffer, which must
  // therefore exist and have room.
  if (!info.item.pszText || info.item.cchTextMax <= 0) return;
  const std::u16string text =
      ElementTimeText(column == ELEMENT_COLUMN_MODIFIED ? row->modifiedTime : row->checkedOutTime);
  // One place is kept for the terminator: a buffer of 20 takes at most 19 characters of the time.
  const size_t count = std::min(text.size(), static_cast<size_t>(info.item.cchTextMax - 1));
  std::copy_n(text.data(), count, info.item.pszText);
  info.item.pszText[count] = u'\0';
}

BOOL CNOLVAListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY) return CListCtrl::OnChildNotify(message, wParam, lParam, result);
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // TRUE ends a notification here, so the parent does not hear of it; the deletions answer FALSE
  // and go on to the parent.
  switch (header->code) {
    case LVN_GETDISPINFOW: AnswerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(lParam)); return TRUE;
    case LVN_COLUMNCLICK: SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem); return TRUE;
    // The owner may still hear of a deletion; the rows are gone by then.
    case LVN_DELETEITEM:
      // The pointer goes but the row stays in its block, because erasing it there would shift
      // later rows under the pointers to them.
      if (const int index = reinterpret_cast<NMLISTVIEW*>(lParam)->iItem; RowAt(index))
        m_rows.erase(m_rows.begin() + index);
      return FALSE;
    case LVN_DELETEALLITEMS:
      m_rows.clear();
      m_store.clear();
      return FALSE;
    case NM_CUSTOMDRAW: {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
      const bool item = (draw->nmcd.dwDrawStage & CDDS_ITEM) != 0;
      // The item number means a row only in the item stages; in the others no row is looked up.
      const ElementRow* row = item ? RowAt(static_cast<int>(draw->nmcd.dwItemSpec)) : nullptr;
      *result = DrawElementStage(draw->nmcd.dwDrawStage, draw->nmcd.hdc, &draw->clrText, ElementRowFont(row), m_fonts);
      return TRUE;
    }
    default: return CListCtrl::OnChildNotify(message, wParam, lParam, result);
  }
}

BOOL CNOLVAListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  switch (header->code) {
    // A width the user gives a column is kept from then on.
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA: m_fitsToTexts = false; break;
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
      // A result of 1 refuses the drag, so a hidden column cannot be pulled open. Reading the ANSI
      // notification through the wide structure works because the index lies at the same place in
      // both.
      if (!m_header.IsHidden(reinterpret_cast<NMHEADERW*>(lParam)->iItem)) break;
      *result = 1;
      return TRUE;
    case TTN_NEEDTEXTW: {
      auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      // The id is the row index that OnToolHitTest gave out. The row is looked up again, as it may
      // have gone since.
      const ElementRow* row = RowAt(static_cast<int>(tip->hdr.idFrom));
      if (!row) break;
      ::SendMessage(tip->hdr.hwndFrom, TTM_SETMAXTIPWIDTH, 0, TOOLTIP_WIDTH);
      // Kept in a member because the tooltip reads the text after this method has returned.
      m_tip = ToolTipText(*row);
      tip->lpszText = m_tip.data();
      return TRUE;
    }
    default: break;
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

INT_PTR CNOLVAListCtrl::OnToolHitTest(CPoint point, TOOLINFOW* info) const {
  const int index = HitTest(point);
  if (index < 0) return -1;
  const ElementRow* row = RowAt(index);
  // The tip tells who holds an element, so a row without an owner gets none.
  if (!row || row->owner.empty()) return -1;
  GetItemRect(index, &info->rect, LVIR_BOUNDS);
  info->hwnd = m_hWnd;
  info->uId = static_cast<UINT_PTR>(index);
  // The text is left open here and composed when the tooltip asks with TTN_NEEDTEXTW, so moving
  // over rows builds no strings.
  info->lpszText = LPSTR_TEXTCALLBACKW;
  return index;
}

std::u16string CNOLVAListCtrl::ToolTipText(const ElementRow& row) const {
  CKRVString text;
  // The converted temporaries live until the call ends, so the pointers passed from them hold
  // while the message is formatted.
  FormatMessageString(MSG_NOLVA_OWNER_TIP, &text, FromWideString(row.owner).GetText(),
                      FromWideString(ElementTimeText(row.checkedOutTime)).GetText(),
                      FromWideString(row.comment).GetText());
  return ToWideString(text);
}
