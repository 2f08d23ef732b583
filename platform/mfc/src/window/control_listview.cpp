// The SysListView32 class in report mode: rows of cells under a header, drawn through the
// drawing layer's DC with the owner's custom draw at the list, row and cell stages, text
// and images from the owner's callbacks, selection and focus states, sorting through the
// owner's compare callback, hit tests and scrolling by whole rows. An owner-data list
// (LVS_OWNERDATA) keeps only a count and each row's state: its owner holds the rows, their
// order and data, and answers every text and picture by row index when it is shown.
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "imagelist.h"
#include "listview_state.h"
#include "paint_bridge.h"
#include "userdraw.h"

namespace {

// Room for a callback's text (the owner may also answer a pointer to its own text).
constexpr int kCallbackTextUnits = 260;
// ListHeaderHeight answers this height, or 0 with LVS_NOCOLUMNHEADER, and row positions, hit tests
// and the page size subtract or add it through that function.
constexpr int kHeaderHeight = 20;
// DrawCell takes half of this off both sides of a cell, 2 pixels each, while FittingColumnWidth
// adds three times as much, 12 pixels, to a text's width.
constexpr int kCellPadding = 4;
// The timer that opens the label edit once a click on a selected label has no second click.
constexpr UINT_PTR kLabelEditTimer = 0x4C45;

// The marker is a special pointer value, not a text, so it is compared as a pointer and must be
// ruled out before the text is read.
bool IsCallbackText(LPCWSTR text) { return text == LPSTR_TEXTCALLBACKW; }

// The style is read from the window's record at the time of the call; a window without a record
// counts as an ordinary list.
bool IsOwnerData(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && (record->style & LVS_OWNERDATA);
}

// The range check for row indexes that come from messages and owners. The pointer leads into the
// rows vector, so it holds only until rows are inserted or erased; code that notifies the owner
// looks the row up again afterwards.
ListRow* RowOf(ListViewState& state, int row) {
  return row >= 0 && row < (int)state.rows.size() ? &state.rows[(size_t)row] : nullptr;
}

// What the list shows in a cell: its own text, or the owner's answer to LVN_GETDISPINFO.
std::u16string CellText(HWND hwnd, ListViewState& state, int row, int subItem) {
  ListRow* r = RowOf(state, row);
  if (!r || subItem < 0) return u"";
  // An owner-data row has no texts of its own, so its owner is asked for every cell. In other
  // lists only a cell set with the callback marker is asked for, and a cell the row does not have
  // yet reads as empty.
  const bool asked = IsOwnerData(hwnd) || ((size_t)subItem < r->cells.size() && r->cells[(size_t)subItem].callback);
  if (!asked) return (size_t)subItem < r->cells.size() ? r->cells[(size_t)subItem].text : u"";
  char16_t buffer[kCallbackTextUnits] = {};
  NMLVDISPINFOW info{};
  info.hdr.code = LVN_GETDISPINFOW;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = kCallbackTextUnits;
  info.item.lParam = r->data;
  SendNotify(hwnd, &info.hdr);
  // A null pointer or the callback marker given back as the answer counts as an empty text; the
  // marker would otherwise be read as an address.
  if (!info.item.pszText || IsCallbackText(info.item.pszText)) return u"";
  if (info.item.pszText == buffer) {
    // The owner may have filled the buffer to its last unit, so the end is forced before it is
    // read as a terminated string. The return then copies the text out of the local buffer.
    buffer[kCallbackTextUnits - 1] = 0;
    return buffer;
  }
  return info.item.pszText;
}

int CellImage(HWND hwnd, ListViewState& state, int row) {
  ListRow* r = RowOf(state, row);
  if (!r) return -1;
  if (r->image != I_IMAGECALLBACK) return r->image;
  NMLVDISPINFOW info{};
  info.hdr.code = LVN_GETDISPINFOW;
  info.item.mask = LVIF_IMAGE;
  info.item.iItem = row;
  info.item.lParam = r->data;
  // Set beforehand so that an owner who leaves the question unanswered gives no picture: DrawCell
  // draws indexes from 0 up.
  info.item.iImage = -1;
  SendNotify(hwnd, &info.hdr);
  return info.item.iImage;
}

int VisibleRows(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The division counts whole rows: a client area 200 high with a 20 pixel header and 17 pixel
  // rows gives 180 / 17 = 10. The floor of 1 keeps paging and scrolling working in a window too
  // small for one row.
  return std::max(1, (client.bottom - ListHeaderHeight(hwnd)) / ListRowHeight(hwnd));
}

int ListWidth(const ListViewState& state) {
  int width = 0;
  for (const ListColumn& c : state.columns) width += c.width;
  return width;
}

// The bars follow the rows and columns: a row is a vertical unit, a pixel a horizontal one.
// A bar that comes or goes changes the room left for the other: a second pass settles both.
void UpdateListBars(HWND hwnd, const ListViewState& state) {
  for (int pass = 0; pass < 2; ++pass) {
    SetControlScrollRange(hwnd, SB_VERT, (int)state.rows.size(), VisibleRows(hwnd));
    RECT client{};
    GetClientRect(hwnd, &client);
    SetControlScrollRange(hwnd, SB_HORZ, ListWidth(state), client.right);
  }
}

// The first shown row is read from the vertical bar's position, after the ranges have been brought
// up to date with the present rows. Asking for it therefore also updates the bars.
int TopRow(HWND hwnd, const ListViewState& state) {
  UpdateListBars(hwnd, state);
  return GetScrollPos(hwnd, SB_VERT);
}

int ScrolledLeft(HWND hwnd, const ListViewState& state) {
  UpdateListBars(hwnd, state);
  return GetScrollPos(hwnd, SB_HORZ);
}

// The header spans the columns, moved left with them.
void PlaceHeader(HWND hwnd, const ListViewState& state) {
  if (!state.header) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const int left = ScrolledLeft(hwnd, state);
  // The width grows by as much as the header moves left, so its right edge stays on the client's
  // edge: scrolled by 30 in a client 200 wide, it lies at -30 and is 230 wide.
  MoveWindow(state.header, -left, 0, client.right + left, ListHeaderHeight(hwnd), TRUE);
}

// Qt's update() only schedules the painting and merges repeated calls, so this can be called after
// every change without painting each time.
void Repaint(HWND hwnd) {
  if (WindowRecord* record = FindWindowRecord(hwnd); record && record->widget) record->widget->update();
}

// While its owner has turned redrawing off (WM_SETREDRAW), a filling list leaves its bars
// alone; they follow the rows once redrawing is back on.
bool IsRedrawOff(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && record->widget && !record->widget->updatesEnabled();
}

// Scrolls to a first row and a left edge (both kept within the bars' ranges).
void ScrollListTo(HWND hwnd, const ListViewState& state, int top, int left) {
  // The order matters: the ranges must fit the present rows before the positions are set, and the
  // header is placed last because it reads the horizontal position.
  UpdateListBars(hwnd, state);
  SetScrollPos(hwnd, SB_VERT, top, TRUE);
  SetScrollPos(hwnd, SB_HORZ, left, TRUE);
  PlaceHeader(hwnd, state);
  Repaint(hwnd);
}

RECT RowRect(HWND hwnd, const ListViewState& state, int row) {
  RECT client{};
  GetClientRect(hwnd, &client);
  // A row above the first shown one gets a place above the header: with first row 5, a 20 pixel
  // header and 17 pixel rows, row 3 starts at 20 + (3 - 5) * 17 = -14.
  int top = ListHeaderHeight(hwnd) + (row - TopRow(hwnd, state)) * ListRowHeight(hwnd);
  int left = -ScrolledLeft(hwnd, state);
  // The row reaches at least to the client's right edge, so the selection fill also covers the
  // room beyond the last column.
  return RECT{left, top, std::max<LONG>(left + ListWidth(state), client.right), top + ListRowHeight(hwnd)};
}

// The column is used as an index without a check, so the caller must pass one that exists.
RECT CellRect(HWND hwnd, const ListViewState& state, int row, int column) {
  RECT r = RowRect(hwnd, state, row);
  // The row's left edge already holds the horizontal scroll, and the column's offset follows the
  // display order: with order 1, 0 and column 1 being 50 wide, column 0 starts at 50.
  r.left += ListColumnLeft(state, column);
  r.right = r.left + state.columns[(size_t)column].width;
  return r;
}

// Sends LVN_ITEMCHANGING or LVN_ITEMCHANGED for a row's state going from `before` to
// `after`; answers the owner's result (for the first, nonzero refuses the change).
LRESULT NotifyStateChange(HWND hwnd, UINT code, const ListRow& row, int index, UINT before, UINT after) {
  NMLISTVIEW change{};
  change.hdr.code = code;
  change.iItem = index;
  change.uNewState = after;
  change.uOldState = before;
  change.uChanged = LVIF_STATE;
  change.lParam = row.data;
  return SendNotify(hwnd, &change.hdr);
}

// Changes a row's state unless the owner refuses; answers whether the row has the state.
bool ChangeRowState(HWND hwnd, int index, UINT after) {
  ListViewState* s = ListViewStateOf(hwnd);
  ListRow* row = s ? RowOf(*s, index) : nullptr;
  if (!row) return false;
  const UINT before = row->state;
  // Setting the state a row already has succeeds without any notice to the owner.
  if (before == after) return true;
  if (NotifyStateChange(hwnd, LVN_ITEMCHANGING, *row, index, before, after)) return false;
  // The owner may have changed the list while asked.
  if (!(s = ListViewStateOf(hwnd)) || !(row = RowOf(*s, index))) return false;
  row->state = after;
  // The notice goes out once the new state is stored, so an owner who asks the list back sees it.
  // The row pointer is not used after this call, as the owner may change the rows in it.
  NotifyStateChange(hwnd, LVN_ITEMCHANGED, *row, index, before, after);
  return true;
}

// Applies state bits to one row (focus and single selection are exclusive).
void SetRowState(HWND hwnd, int index, UINT state, UINT mask) {
  ListViewState* s = ListViewStateOf(hwnd);
  ListRow* row = s ? RowOf(*s, index) : nullptr;
  if (!row) return;
  WindowRecord* record = FindWindowRecord(hwnd);
  bool single = record && (record->style & LVS_SINGLESEL);
  // Bits are exclusive only while being set, not while being cleared. Setting focus and selection
  // together makes focus exclusive in a multiple-selection list, and both bits in an LVS_SINGLESEL
  // one.
  UINT exclusive = (mask & state & LVIS_FOCUSED) | (single ? (mask & state & LVIS_SELECTED) : 0);
  for (int i = 0; exclusive && i < (int)s->rows.size(); ++i) {
    ListRow& other = s->rows[(size_t)i];
    if (i == index || !(other.state & exclusive)) continue;
    // The other rows give the bits up before this row takes them, each through its own pair of
    // notices, so the owner hears of the old row first.
    ChangeRowState(hwnd, i, other.state & ~exclusive);
    // Those notices run the owner's code, which may destroy the list or move its rows, so both
    // pointers are fetched anew before the loop goes on.
    if (!(s = ListViewStateOf(hwnd)) || !(row = RowOf(*s, index))) return;
  }
  // Bits outside the mask keep their value: a selected and focused row given state 0 with mask
  // LVIS_SELECTED stays focused.
  ChangeRowState(hwnd, index, (row->state & ~mask) | (state & mask));
}

// Scrolls by the least that shows the row whole. With 10 visible rows starting at 0, row 12 makes
// the first row 12 - 10 + 1 = 3; a row already in view leaves the position as it is.
void EnsureRowVisible(HWND hwnd, ListViewState& state, int row) {
  const int visible = VisibleRows(hwnd);
  int top = TopRow(hwnd, state);
  if (row < top) top = row;
  else if (row >= top + visible) top = row - visible + 1;
  ScrollListTo(hwnd, state, top, ScrolledLeft(hwnd, state));
}

// Where the first column's parts begin across its cell: the state image (room kept when
// the list has a state image list), the small image (likewise), then the label.
struct FirstCellParts {
  int stateLeft;
  int iconLeft;
  int labelLeft;
};

FirstCellParts FirstCellPartsOf(const ListViewState& state, const RECT& cell) {
  FirstCellParts p{cell.left, cell.left, cell.left};
  int cx = 0, cy = 0;
  // The 2 extra pixels are the gap DrawCell leaves before a picture. With 16 pixel state and small
  // images the icon part starts 18 and the label 36 pixels into the cell; without image lists the
  // three parts start at the same place.
  if (state.stateImages && ImageList_GetIconSize(state.stateImages, &cx, &cy)) p.iconLeft += cx + 2;
  p.labelLeft = p.iconLeft;
  if (state.smallImages && ImageList_GetIconSize(state.smallImages, &cx, &cy)) p.labelLeft += cx + 2;
  return p;
}

// The part of a row a point in the given column lies on (LVHT_ flags).
UINT RowPartAt(HWND hwnd, const ListViewState& state, int row, int column, POINT pt) {
  // Images exist in the first column only, so elsewhere the whole cell counts as label.
  if (column != 0) return LVHT_ONITEMLABEL;
  const FirstCellParts parts = FirstCellPartsOf(state, CellRect(hwnd, state, row, 0));
  if (pt.x < parts.iconLeft) return LVHT_ONITEMSTATEICON;
  return pt.x < parts.labelLeft ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
}

// A row's rectangle for an LVIR_ code: the whole row, or the first column's image or label.
RECT ItemRectFor(HWND hwnd, const ListViewState& state, int row, int code) {
  if (code != LVIR_ICON && code != LVIR_LABEL) return RowRect(hwnd, state, row);
  RECT cell = CellRect(hwnd, state, row, 0);
  const FirstCellParts parts = FirstCellPartsOf(state, cell);
  if (code == LVIR_ICON) return RECT{parts.iconLeft, cell.top, parts.labelLeft, cell.bottom};
  // In a column narrower than its images the label becomes an empty rectangle at the cell's right
  // edge instead of one with its sides swapped.
  cell.left = std::min<LONG>(parts.labelLeft, cell.right);
  return cell;
}

// Answers the row under a point in client coordinates, or -1. The sub-item is written only once
// the point is level with an existing row, so callers set it to -1 beforehand.
int HitTestRow(HWND hwnd, ListViewState& state, POINT pt, int* subItem) {
  int header = ListHeaderHeight(hwnd);
  if (pt.y < header) return -1;
  // With a 20 pixel header, 17 pixel rows and first row 5, y = 60 gives (60 - 20) / 17 = 2 and so
  // row 7.
  int row = TopRow(hwnd, state) + (pt.y - header) / ListRowHeight(hwnd);
  if (row >= (int)state.rows.size()) return -1;
  // Columns are measured from the list's own left edge, so the scrolled distance is added to the
  // point.
  int column = ListColumnAt(state, pt.x + ScrolledLeft(hwnd, state));
  if (subItem) *subItem = column;
  // A point to the right of the last column hits no row, although RowRect reaches that far.
  return column < 0 ? -1 : row;
}

// The owner is told while the row still exists and gets its data value, which is its chance to
// release what belongs to it. The index must be valid on entry.
void DeleteRow(HWND hwnd, ListViewState& state, int index) {
  NMLISTVIEW gone{};
  gone.hdr.code = LVN_DELETEITEM;
  gone.iItem = index;
  gone.lParam = state.rows[(size_t)index].data;
  SendNotify(hwnd, &gone.hdr);
  // The owner's code has run in between, so the list is looked up again and the index checked once
  // more before erasing.
  if (ListViewState* after = ListViewStateOf(hwnd); after && index < (int)after->rows.size()) {
    after->rows.erase(after->rows.begin() + index);
  }
}

// An owner-data list's rows go at once: the owner hears LVN_DELETEALLITEMS, no row's notice.
void DeleteOwnerDataRows(HWND hwnd) {
  NMLISTVIEW all{};
  all.hdr.code = LVN_DELETEALLITEMS;
  all.iItem = -1;
  SendNotify(hwnd, &all.hdr);
  if (ListViewState* after = ListViewStateOf(hwnd)) after->rows.clear();
}

// An owner-data list's count: rows past it go, new ones come without state; the states of
// the rows kept stay.
void SetOwnerDataCount(ListViewState& state, int count) {
  ListRow blank;
  // This makes CellImage ask the owner for the pictures of the new rows, as CellText does for
  // their texts. A count below zero is taken as zero.
  blank.image = I_IMAGECALLBACK;
  state.rows.resize((size_t)std::max(0, count), blank);
}

// A user's click on a row: ctrl toggles it, else it becomes the only selected one.
void ClickRow(HWND hwnd, int row, bool ctrl) {
  ListViewState* state = ListViewStateOf(hwnd);
  if (!state || !RowOf(*state, row)) return;
  WindowRecord* record = FindWindowRecord(hwnd);
  bool single = record && (record->style & LVS_SINGLESEL);
  // In a single-selection list ctrl has no effect, and the click selects the row like a plain one.
  if (ctrl && !single) {
    UINT selected = state->rows[(size_t)row].state & LVIS_SELECTED;
    // Focus moves to the row whether the toggle selects or deselects it.
    SetRowState(hwnd, row, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    for (int i = 0; i < (int)state->rows.size(); ++i) {
      // Only the selection is cleared here; SetRowState takes the focus away from its former row
      // when the clicked one gets it.
      if (i != row) SetRowState(hwnd, i, 0, LVIS_SELECTED);
    }
    SetRowState(hwnd, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  if ((state = ListViewStateOf(hwnd))) EnsureRowVisible(hwnd, *state, row);
  Repaint(hwnd);
}

// With LVS_EDITLABELS, a plain left click on the label of the row that is already selected
// and focused, in the focused list, edits the label unless a second click follows.
bool ClickOpensLabelEdit(HWND hwnd, const ListViewState& state, int row, int subItem, POINT pt, WPARAM keys) {
  // The answer depends on the row's state and the window's focus as they were before the click, so
  // it has to be asked before ClickRow or SetFocus runs. A row that is not negative must be a
  // valid index.
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !(record->style & LVS_EDITLABELS) || row < 0 || (keys & (MK_CONTROL | MK_SHIFT)) || GetFocus() != hwnd) return false;
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  return (state.rows[(size_t)row].state & both) == both && RowPartAt(hwnd, state, row, subItem, pt) == LVHT_ONITEMLABEL;
}

// A click that hits no row is reported too, with -1 as the row.
void NotifyActivate(HWND hwnd, UINT code, int row, int subItem, POINT pt) {
  NMITEMACTIVATE activate{};
  activate.hdr.code = code;
  activate.iItem = row;
  activate.iSubItem = subItem;
  activate.ptAction = pt;
  SendNotify(hwnd, &activate.hdr);
}

// A left press on a row that moves further than the drag threshold tells the owner, once,
// so it can start its own drag.
void BeginDragPastThreshold(HWND hwnd, ListViewState& state, POINT pt) {
  // A pressed row of -1 means there is nothing to drag: no button press on a row, or a drag
  // already reported.
  if (state.pressedRow < 0) return;
  // Going past the threshold on one axis is enough. With a threshold of 4 pixels, a move of 4 is
  // still a click and a move of 5 begins the drag.
  if (std::abs(pt.x - state.pressedAt.x) <= GetSystemMetrics(SM_CXDRAG) && std::abs(pt.y - state.pressedAt.y) <= GetSystemMetrics(SM_CYDRAG)) return;
  NMLISTVIEW drag{};
  drag.hdr.code = LVN_BEGINDRAG;
  drag.iItem = state.pressedRow;
  drag.ptAction = state.pressedAt;
  // Cleared before the notice, since the owner may run its whole drag inside it, and mouse moves
  // arriving meanwhile must not report the drag again.
  state.pressedRow = -1;
  SendNotify(hwnd, &drag.hdr);
}

// Keys move the focused row (and the selection with it).
void MoveFocusByKey(HWND hwnd, ListViewState& state, UINT vk) {
  int count = (int)state.rows.size();
  if (count == 0) return;
  // The search starts after row -1, that is at row 0, and gives -1 when no row has the focus; up
  // and down then go to the first row.
  int at = (int)SendMessage(hwnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED);
  // Paging keeps one row of the former page in view: with 10 visible rows the focus moves by 9.
  int page = std::max(1, VisibleRows(hwnd) - 1);
  switch (vk) {
    case VK_UP: at = at < 0 ? 0 : at - 1; break;
    case VK_DOWN: at = at < 0 ? 0 : at + 1; break;
    case VK_PRIOR: at -= page; break;
    case VK_NEXT: at += page; break;
    case VK_HOME: at = 0; break;
    case VK_END: at = count - 1; break;
    default: return;
  }
  // The cases above may step outside the rows; the clamp brings them back, so up on the first row
  // stays there. Passing no ctrl makes the selection follow the focus.
  ClickRow(hwnd, std::clamp(at, 0, count - 1), false);
}

LRESULT HandleItemMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only some of these messages carry an LVITEMW; LVM_GETITEMSTATE carries a mask in lParam. The
  // pointer may therefore be read only inside the cases that expect it.
  auto* item = reinterpret_cast<LVITEMW*>(lParam);
  switch (message) {
    case LVM_INSERTITEMW: {
      if (!item || IsOwnerData(hwnd)) return -1;  // an owner-data list's rows come from its count
      // An index past the end appends and a negative one inserts at the front; the answer is the
      // place really used, which can differ from the one asked for.
      int at = std::clamp(item->iItem, 0, (int)state.rows.size());
      ListRow row;
      // At least one cell is made, so the first text has a place even when rows are inserted
      // before any column.
      row.cells.resize(std::max<size_t>(1, state.columns.size()));
      if (item->mask & LVIF_TEXT) {
        row.cells[0].callback = IsCallbackText(item->pszText);
        if (!row.cells[0].callback && item->pszText) row.cells[0].text = item->pszText;
      }
      if (item->mask & LVIF_IMAGE) row.image = item->iImage;
      if (item->mask & LVIF_PARAM) row.data = item->lParam;
      // A new row's state is stored directly, without the changing and changed notices and without
      // taking focus or selection from other rows.
      if (item->mask & LVIF_STATE) row.state = item->state & item->stateMask;
      state.rows.insert(state.rows.begin() + at, std::move(row));
      return at;
    }
    case LVM_SETITEMW:
    case LVM_SETITEMTEXTW: {
      // LVM_SETITEMW names the row inside the struct, LVM_SETITEMTEXTW in wParam.
      int index = message == LVM_SETITEMW ? (item ? item->iItem : -1) : (int)wParam;
      ListRow* row = item ? RowOf(state, index) : nullptr;
      if (!row || item->iSubItem < 0) return FALSE;
      // An owner-data list takes states only; its owner keeps texts, pictures and data.
      const bool ownerData = IsOwnerData(hwnd);
      if (ownerData && message == LVM_SETITEMTEXTW) return FALSE;
      if (!ownerData && (message == LVM_SETITEMTEXTW || (item->mask & LVIF_TEXT))) {
        // A row's cells grow on demand, so a text may be set for a sub-item whose column does not
        // exist yet.
        if ((size_t)item->iSubItem >= row->cells.size()) row->cells.resize((size_t)item->iSubItem + 1);
        ListCell& cell = row->cells[(size_t)item->iSubItem];
        cell.callback = IsCallbackText(item->pszText);
        cell.text = !cell.callback && item->pszText ? item->pszText : u"";
      }
      if (message == LVM_SETITEMW) {
        if (!ownerData && (item->mask & LVIF_IMAGE)) row->image = item->iImage;
        if (!ownerData && (item->mask & LVIF_PARAM)) row->data = item->lParam;
        // The state comes last because it notifies the owner, who may change the rows; the row
        // pointer must not be used after it.
        if (item->mask & LVIF_STATE) SetRowState(hwnd, index, item->state, item->stateMask);
      }
      return TRUE;
    }
    case LVM_GETITEMW: {
      ListRow* row = item ? RowOf(state, item->iItem) : nullptr;
      if (!row) return FALSE;
      // Callback texts and pictures are answered with what the owner gives for them, not with the
      // callback marker.
      if (item->mask & LVIF_TEXT) CopyText(CellText(hwnd, state, item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
      if (item->mask & LVIF_IMAGE) item->iImage = CellImage(hwnd, state, item->iItem);
      if (item->mask & LVIF_PARAM) item->lParam = row->data;
      if (item->mask & LVIF_STATE) item->state = row->state & item->stateMask;
      return TRUE;
    }
    case LVM_GETITEMTEXTW:
      if (!item || !RowOf(state, (int)wParam)) return 0;
      return CopyText(CellText(hwnd, state, (int)wParam, item->iSubItem), item->pszText, item->cchTextMax);
    case LVM_SETITEMSTATE:
      if (!item) return FALSE;
      // Index -1 addresses all rows. Exclusive bits still hold, so when the owner accepts the
      // changes, setting the focus this way leaves it on the last row.
      if ((int)wParam == -1) {
        for (int i = 0; i < (int)state.rows.size(); ++i) SetRowState(hwnd, i, item->state, item->stateMask);
      } else {
        if (!RowOf(state, (int)wParam)) return FALSE;
        SetRowState(hwnd, (int)wParam, item->state, item->stateMask);
      }
      return TRUE;
    case LVM_GETITEMSTATE: {
      ListRow* row = RowOf(state, (int)wParam);
      // Here lParam is the mask of the states asked for, and a row that does not exist answers 0.
      return row ? (LRESULT)(row->state & (UINT)lParam) : 0;
    }
    default:
      return 0;
  }
}

LRESULT HandleColumnMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
  switch (message) {
    case LVM_INSERTCOLUMNW: {
      if (!column) return -1;
      int at = std::clamp((int)wParam, 0, (int)state.columns.size());
      ListColumn c;
      if (column->mask & LVCF_TEXT && column->pszText) c.text = column->pszText;
      // A column inserted without a width gets 10 pixels, and a negative width becomes 0, which
      // hides the column.
      c.width = (column->mask & LVCF_WIDTH) ? std::max(0, column->cx) : 10;
      if (column->mask & LVCF_FMT) c.format = column->fmt;
      state.columns.insert(state.columns.begin() + at, c);
      // The order lists column indexes by display place, so indexes from the new column on move up
      // by one before it is added. Inserting column 1 into order 2, 0, 1 first gives 3, 0, 2 and
      // then 3, 1, 0, 2.
      for (int& o : state.order) if (o >= at) ++o;
      state.order.insert(state.order.begin() + std::min<int>(at, (int)state.order.size()), at);
      for (ListRow& row : state.rows) {
        // Cells shift with their columns so that texts stay under their titles. A row with fewer
        // cells than that is left alone, as its missing cells read as empty anyway.
        if ((size_t)at <= row.cells.size()) row.cells.insert(row.cells.begin() + at, ListCell{});
      }
      return at;
    }
    case LVM_DELETECOLUMN: {
      int at = (int)wParam;
      if (at < 0 || at >= (int)state.columns.size()) return FALSE;
      state.columns.erase(state.columns.begin() + at);
      state.order.erase(std::remove(state.order.begin(), state.order.end(), at), state.order.end());
      // Closes the gap in the numbering: deleting column 1 from order 3, 1, 0, 2 leaves 3, 0, 2,
      // which becomes 2, 0, 1.
      for (int& o : state.order) if (o > at) --o;
      for (ListRow& row : state.rows) {
        if ((size_t)at < row.cells.size()) row.cells.erase(row.cells.begin() + at);
      }
      return TRUE;
    }
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
      int at = (int)wParam;
      if (!column || at < 0 || at >= (int)state.columns.size()) return FALSE;
      ListColumn& c = state.columns[(size_t)at];
      if (message == LVM_GETCOLUMNW) {
        if (column->mask & LVCF_TEXT) CopyText(c.text, column->pszText, column->cchTextMax);
        if (column->mask & LVCF_WIDTH) column->cx = c.width;
        if (column->mask & LVCF_FMT) column->fmt = c.format;
        // The column's display place is where its index stands in the order.
        if (column->mask & LVCF_ORDER) column->iOrder = (int)(std::find(state.order.begin(), state.order.end(), at) - state.order.begin());
        return TRUE;
      }
      if (column->mask & LVCF_TEXT) c.text = column->pszText ? column->pszText : u"";
      if (column->mask & LVCF_FMT) c.format = column->fmt;
      // Going through SetListColumnWidth lets the autosize codes work here as well. It comes last
      // because measuring may call the owner, after which the column reference may no longer hold.
      if (column->mask & LVCF_WIDTH) SetListColumnWidth(hwnd, at, column->cx);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return (size_t)wParam < state.columns.size() ? state.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if ((size_t)wParam >= state.columns.size()) return FALSE;
      // The width is the low word with its sign kept, so the negative autosize codes arrive
      // intact: 0xFFFE becomes -2, LVSCW_AUTOSIZE_USEHEADER.
      SetListColumnWidth(hwnd, (int)wParam, (int)(short)LOWORD(lParam));
      return TRUE;
    case LVM_SETCOLUMNORDERARRAY: {
      auto* order = reinterpret_cast<const int*>(lParam);
      if (!order || wParam != state.columns.size()) return FALSE;
      std::vector<int> next(order, order + wParam);
      std::vector<int> sorted = next;
      std::sort(sorted.begin(), sorted.end());
      // Once sorted, the entries must read 0, 1, 2 and so on: 2, 0, 1 passes, while 0, 0, 2 fails
      // at its second entry. Column places are summed along the order, so a repeated or absent
      // column would misplace the others.
      for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != (int)i) return FALSE;  // not a permutation of the columns
      }
      state.order = std::move(next);
      return TRUE;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* order = reinterpret_cast<int*>(lParam);
      // The caller's array must have room for the whole order; a shorter one is refused rather
      // than filled in part.
      if (!order || wParam < state.order.size()) return FALSE;
      std::copy(state.order.begin(), state.order.end(), order);
      return TRUE;
    }
    default:
      return 0;
  }
}

LRESULT HandleViewMessage(HWND hwnd, ListViewState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_GETITEMCOUNT:
      return (LRESULT)state.rows.size();
    case LVM_DELETEITEM:
      if (!RowOf(state, (int)wParam)) return FALSE;
      DeleteRow(hwnd, state, (int)wParam);
      return TRUE;
    case LVM_DELETEALLITEMS:
      if (IsOwnerData(hwnd)) DeleteOwnerDataRows(hwnd);
      // For an owner-data list the rows are already gone and this ends at once. Otherwise rows go
      // from the last to the first, so no erase has to move others, and the state is fetched anew
      // each round because the owner is notified in between.
      while (ListViewState* s = ListViewStateOf(hwnd)) {
        if (s->rows.empty()) break;
        DeleteRow(hwnd, *s, (int)s->rows.size() - 1);
      }
      if (ListViewState* s = ListViewStateOf(hwnd)) ScrollListTo(hwnd, *s, 0, ScrolledLeft(hwnd, *s));
      return TRUE;
    case LVM_GETNEXTITEM: {
      // With neither flag given nothing is required of the state, and the row after the starting
      // one is the answer.
      UINT want = ((lParam & LVNI_FOCUSED) ? LVIS_FOCUSED : 0) | ((lParam & LVNI_SELECTED) ? LVIS_SELECTED : 0);
      for (int i = (int)wParam + 1; i < (int)state.rows.size(); ++i) {
        if ((state.rows[(size_t)i].state & want) == want) return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(state.rows.begin(), state.rows.end(), [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_SETITEMCOUNT:
      // Any other list takes the count as a hint of the rows to come.
      if (IsOwnerData(hwnd)) SetOwnerDataCount(state, (int)wParam);
      return TRUE;
    case LVM_SORTITEMS: {
      auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!compare || IsOwnerData(hwnd)) return FALSE;  // the owner sorts its own rows
      // The owner compares the rows' data values, not their indexes. Rows that compare equal keep
      // their order, so sorting by one column and then another keeps the first as the lesser key;
      // states and cells move along with their row.
      std::stable_sort(state.rows.begin(), state.rows.end(),
                       [&](const ListRow& a, const ListRow& b) { return compare(a.data, b.data, (LPARAM)wParam) < 0; });
      return TRUE;
    }
    case LVM_SETIMAGELIST: {
      // Any kind other than LVSIL_STATE shares the small image slot. The replaced list is handed
      // back and not destroyed here, so it stays the caller's to release.
      HIMAGELIST& slot = wParam == LVSIL_STATE ? state.stateImages : state.smallImages;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_STATE ? state.stateImages : state.smallImages);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = state.extendedStyle;
      // A mask of 0 stands for all the styles; otherwise styles outside the mask keep their
      // setting.
      DWORD mask = wParam ? (DWORD)wParam : 0xFFFFFFFF;
      state.extendedStyle = (old & ~mask) | ((DWORD)lParam & mask);
      // The header's titles are dragged to another place when the list allows it.
      if (state.header) {
        const LONG_PTR headerStyle = GetWindowLongPtr(state.header, GWL_STYLE);
        SetWindowLongPtr(state.header, GWL_STYLE, (state.extendedStyle & LVS_EX_HEADERDRAGDROP) ? headerStyle | HDS_DRAGDROP : headerStyle & ~HDS_DRAGDROP);
      }
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return state.extendedStyle;
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(state.header);
    case LVM_GETTOPINDEX:
      return TopRow(hwnd, state);
    case LVM_GETCOUNTPERPAGE:
      return VisibleRows(hwnd);
    case LVM_ENSUREVISIBLE:
      if (!RowOf(state, (int)wParam)) return FALSE;
      EnsureRowVisible(hwnd, state, (int)wParam);
      return TRUE;
    // The vertical distance is divided into rows and the rest dropped: with 17 pixel rows, 40
    // pixels scroll two rows and 10 pixels none.
    case LVM_SCROLL:
      // Pixels across, whole rows down.
      ScrollListTo(hwnd, state, TopRow(hwnd, state) + (int)lParam / ListRowHeight(hwnd), ScrolledLeft(hwnd, state) + (int)wParam);
      return TRUE;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !RowOf(state, (int)wParam)) return FALSE;
      // The rectangle is input before it is output: its top holds the sub-item and its left the
      // LVIR_ code, so both must be read before the result overwrites them. Sub-item 0 is answered
      // by ItemRectFor like a whole item.
      int subItem = message == LVM_GETSUBITEMRECT ? rect->top : 0;
      if (message == LVM_GETSUBITEMRECT && subItem > 0) {
        if (subItem >= (int)state.columns.size()) return FALSE;
        *rect = CellRect(hwnd, state, (int)wParam, subItem);
      } else {
        *rect = ItemRectFor(hwnd, state, (int)wParam, rect->left);
      }
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hit) return -1;
      int subItem = -1;
      hit->iItem = HitTestRow(hwnd, state, hit->pt, &subItem);
      hit->iSubItem = hit->iItem < 0 ? -1 : subItem;
      // The part of the row is asked for only after a hit, since RowPartAt needs a valid row and
      // column.
      hit->flags = hit->iItem < 0 ? LVHT_NOWHERE : RowPartAt(hwnd, state, hit->iItem, subItem, hit->pt);
      return hit->iItem;
    }
    default:
      return 0;
  }
}

// Header notifications reach the list first; a column click becomes LVN_COLUMNCLICK and
// the rest go on to the list's parent, whose answer (a veto) comes back.
LRESULT ForwardHeaderNotify(HWND hwnd, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHEADERW*>(lParam);
  if (!header) return 0;
  if (header->hdr.code == HDN_ITEMCLICKW || header->hdr.code == HDN_ITEMCLICKA) {
    NMLISTVIEW click{};
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    // The sub-item is the index of the clicked column, not its display place; the row is -1
    // because no row is meant.
    click.iSubItem = header->iItem;
    return SendNotify(hwnd, &click.hdr);
  }
  // What is written into the struct's own fields on the way stays out of the header's struct. The
  // copy is shallow, so pointers in it still lead to the header's data.
  NMHEADERW copy = *header;
  return SendNotify(hwnd, &copy.hdr);
}

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ListViewState* state = ListViewStateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // List messages are handled in this block and end with the bars and the picture brought up to
  // date; window messages follow below it.
  if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) {
    switch (message) {
      case LVM_EDITLABELW:
        // A negative row ends the editing in the same way as LVM_CANCELEDITLABEL and opens none.
        if ((int)wParam < 0) return EndListLabelEdit(hwnd, true), 0;
        return reinterpret_cast<LRESULT>(BeginListLabelEdit(hwnd, (int)wParam));
      case LVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(state->labelEdit);
      case LVM_CANCELEDITLABEL:
        EndListLabelEdit(hwnd, true);
        return 0;
      case LVM_DELETEITEM:
      case LVM_DELETEALLITEMS:
        // The edit belongs to a row by index, so it is closed before rows go away. Closing it can
        // reach the owner, hence the new lookup before the message is handled below.
        EndListLabelEdit(hwnd, true);
        if (!(state = ListViewStateOf(hwnd))) return 0;
        break;
      default:
        break;
    }
    LRESULT result = 0;
    switch (message) {
      case LVM_INSERTITEMW: case LVM_SETITEMW: case LVM_SETITEMTEXTW: case LVM_GETITEMW:
      case LVM_GETITEMTEXTW: case LVM_SETITEMSTATE: case LVM_GETITEMSTATE:
        result = HandleItemMessage(hwnd, *state, message, wParam, lParam);
        break;
      case LVM_INSERTCOLUMNW: case LVM_DELETECOLUMN: case LVM_GETCOLUMNW: case LVM_SETCOLUMNW:
      case LVM_GETCOLUMNWIDTH: case LVM_SETCOLUMNWIDTH: case LVM_SETCOLUMNORDERARRAY: case LVM_GETCOLUMNORDERARRAY:
        result = HandleColumnMessage(hwnd, *state, message, wParam, lParam);
        if (state->header) InvalidateRect(state->header, nullptr, TRUE);
        break;
      default:
        result = HandleViewMessage(hwnd, *state, message, wParam, lParam);
    }
    // The handlers may have notified an owner who destroyed the list, so it is looked up again
    // before the bars are touched.
    if ((state = ListViewStateOf(hwnd)) && !IsRedrawOff(hwnd)) UpdateListBars(hwnd, *state);
    Repaint(hwnd);
    return result;
  }
  switch (message) {
    case WM_CREATE:
      state->header = CreateListHeader(hwnd);
      return 0;
    case WM_SETREDRAW:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (wParam) {
        // The bars were left alone while redrawing was off, so the rows added meanwhile are
        // counted now, once, instead of at each insertion.
        UpdateListBars(hwnd, *state);
        PlaceHeader(hwnd, *state);
      }
      return 0;
    case WM_SIZE:
      // A new size changes how many rows fit and how wide the header must be; the bars come first
      // because the header follows their position.
      UpdateListBars(hwnd, *state);
      PlaceHeader(hwnd, *state);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notices from other child windows are answered with 0 and not passed on.
      return header && header->hwndFrom == state->header ? ForwardHeaderNotify(hwnd, lParam) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The words are read as signed, since a point left of or above the client area has negative
      // coordinates.
      POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
      int subItem = -1;
      int row = HitTestRow(hwnd, *state, pt, &subItem);
      // Worked out before the focus and the selection change below; afterwards any clicked row
      // would look as if it had been selected already.
      const bool editAfterPause = message == WM_LBUTTONDOWN && ClickOpensLabelEdit(hwnd, *state, row, subItem, pt, wParam);
      // Any further press, the second one of a double click included, calls off an edit still
      // waiting for its timer.
      KillTimer(hwnd, kLabelEditTimer);
      state->clickedLabelRow = -1;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Moving the focus sends messages that may run the owner's code, so the state is fetched
      // again.
      if (!(state = ListViewStateOf(hwnd))) return 0;
      if (editAfterPause) {
        state->clickedLabelRow = row;
        SetTimer(hwnd, kLabelEditTimer, GetDoubleClickTime(), nullptr);
      }
      // The first press of a double click has already selected the row, so the second leaves the
      // selection alone; with ctrl it would toggle it back.
      if (row >= 0 && message != WM_LBUTTONDBLCLK) ClickRow(hwnd, row, (wParam & MK_CONTROL) != 0);
      if (message == WM_LBUTTONDOWN && (state = ListViewStateOf(hwnd))) {
        // Stored after ClickRow, whose notices may have destroyed the list. A press on no row
        // stores -1, and no drag can start from it.
        state->pressedRow = row;
        state->pressedAt = pt;
      }
      UINT code = message == WM_LBUTTONDOWN ? NM_CLICK : message == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
      NotifyActivate(hwnd, code, row, subItem, pt);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) BeginDragPastThreshold(hwnd, *state, POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)});
      return 0;
    case WM_LBUTTONUP:
      state->pressedRow = -1;
      return 0;
    case WM_KEYDOWN: {
      NMLVKEYDOWN key{};
      key.hdr.code = LVN_KEYDOWN;
      key.wVKey = (WORD)wParam;
      SendNotify(hwnd, &key.hdr);
      // The owner hears of the key before the focus moves and may change or destroy the list in
      // the notice.
      if ((state = ListViewStateOf(hwnd))) MoveFocusByKey(hwnd, *state, (UINT)wParam);
      return 0;
    }
    case WM_TIMER: {
      if (wParam != kLabelEditTimer) return DefWindowProc(hwnd, message, wParam, lParam);
      // Window timers repeat until they are killed, and the edit must open once only.
      KillTimer(hwnd, kLabelEditTimer);
      const int row = state->clickedLabelRow;
      state->clickedLabelRow = -1;
      if (row >= 0) BeginListLabelEdit(hwnd, row);
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      WheelToScrollLines(hwnd, message, wParam);
      return 0;
    // A row a line down, a tenth of the width across; a scroll ends the label editing.
    case WM_VSCROLL:
      EndListLabelEdit(hwnd, false);
      if (!(state = ListViewStateOf(hwnd))) return 0;
      ScrollListTo(hwnd, *state, ScrolledPos(hwnd, SB_VERT, wParam, 1), ScrolledLeft(hwnd, *state));
      return 0;
    case WM_HSCROLL: {
      EndListLabelEdit(hwnd, false);
      if (!(state = ListViewStateOf(hwnd))) return 0;
      RECT client{};
      GetClientRect(hwnd, &client);
      // A line across is a tenth of the client width, 40 pixels for 400, and at least 1 so that a
      // very narrow list still moves.
      ScrollListTo(hwnd, *state, TopRow(hwnd, *state), ScrolledPos(hwnd, SB_HORZ, wParam, std::max<int>(1, client.right / 10)));
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between its controls, and they
      // would not reach WM_KEYDOWN here.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_DESTROY:
      // Emptying the list through its own message gives the owner the usual deletion notices while
      // the window still exists, so it can release its data.
      SendMessage(hwnd, LVM_DELETEALLITEMS, 0, 0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Draws one cell the default way: the row's image in the first column, then the text.
void DrawCell(HDC dc, HWND hwnd, ListViewState& state, int row, int column, RECT cell, COLORREF text) {
  RECT r = cell;
  if (column == 0) {
    const FirstCellParts parts = FirstCellPartsOf(state, cell);
    const ListRow* shown = RowOf(state, row);
    // The state image number sits in bits 12 to 15 of the row's state: 0x2000 gives 2, and 0 means
    // the row has none.
    const int stateImage = shown ? (int)((shown->state & LVIS_STATEIMAGEMASK) >> 12) : 0;
    int cx = 0, cy = 0;
    if (stateImage > 0 && ImageList_GetIconSize(state.stateImages, &cx, &cy)) {
      ImageList_Draw(state.stateImages, stateImage, dc, parts.stateLeft + 2, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
    }
    // Without a small image list no picture could be drawn, so the owner is not asked for one.
    const int image = state.smallImages ? CellImage(hwnd, state, row) : -1;
    if (image >= 0 && ImageList_GetIconSize(state.smallImages, &cx, &cy)) {
      ImageList_Draw(state.smallImages, image, dc, parts.iconLeft + 2, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
    }
    r.left = parts.labelLeft;
  }
  r.left += kCellPadding / 2;
  r.right -= kCellPadding / 2;
  std::u16string t = CellText(hwnd, state, row, column);
  UINT align = state.columns[(size_t)column].format == LVCFMT_RIGHT ? DT_RIGHT : state.columns[(size_t)column].format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  SetTextColor(dc, text);
  // The text leaves its background untouched, so the selection fill made by PaintRow shows
  // through.
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, t.c_str(), (int)t.size(), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintRow(HDC dc, HWND hwnd, const WindowRecord& record, int row, LRESULT listAnswer, bool focused) {
  ListViewState* state = ListViewStateOf(hwnd);
  if (!state || !RowOf(*state, row)) return;
  // This reference is used only to fill the struct below. The first notice may move the rows, so
  // nothing reads it after that.
  const ListRow& r = state->rows[(size_t)row];
  // A selected row in a list without the focus looks unselected, unless the list has
  // LVS_SHOWSELALWAYS.
  bool selected = (r.state & LVIS_SELECTED) && (focused || (record.style & LVS_SHOWSELALWAYS));
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.hdc = dc;
  draw.nmcd.dwItemSpec = (DWORD_PTR)row;
  draw.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | ((r.state & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
  draw.nmcd.lItemlParam = r.data;
  draw.nmcd.rc = RowRect(hwnd, *state, row);
  // These colours are proposals: the owner may overwrite them during the notices, and the fill and
  // the texts use what the struct holds afterwards.
  draw.clrText = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  draw.clrTextBk = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  LRESULT rowAnswer = CDRF_DODEFAULT;
  // Paired with the RestoreDC at the end, so fonts and colours the owner selects for this row do
  // not carry over to the next.
  int saved = SaveDC(dc);
  if (listAnswer & CDRF_NOTIFYITEMDRAW) {
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    rowAnswer = SendNotify(hwnd, &draw.nmcd.hdr);
  }
  // CDRF_SKIPDEFAULT means the owner has drawn the row itself, so neither the fill nor the cells
  // are drawn.
  if (!(rowAnswer & CDRF_SKIPDEFAULT) && (state = ListViewStateOf(hwnd))) {
    if (selected) {
      HBRUSH fill = CreateSolidBrush(draw.clrTextBk);
      FillRect(dc, &draw.nmcd.rc, fill);
      DeleteObject(fill);
    }
    // The loop runs over a copy of the order, because the owner may change the columns during a
    // cell's notice and the original vector must not change under the loop. The copied indexes are
    // therefore checked against the present columns.
    for (int column : std::vector<int>(state->order)) {
      if ((size_t)column >= state->columns.size() || state->columns[(size_t)column].width <= 0) continue;
      RECT cell = CellRect(hwnd, *state, row, column);
      if (rowAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        // One struct serves the whole row, so a text colour the owner sets for one cell stays for
        // the next cells until it sets another.
        draw.iSubItem = column;
        draw.nmcd.rc = cell;
        if (SendNotify(hwnd, &draw.nmcd.hdr) & CDRF_SKIPDEFAULT) continue;
      }
      if (!(state = ListViewStateOf(hwnd))) break;
      DrawCell(dc, hwnd, *state, row, column, cell, draw.clrText);
    }
  }
  RestoreDC(dc, saved);
}

// Grid lines: under each row, shown or not yet filled, down to the bottom of the client
// area, and at the right edge of each shown column from the header down.
void DrawGridLines(HDC dc, HWND hwnd, const ListViewState& state, int first) {
  HBRUSH grid = GetSysColorBrush(COLOR_BTNFACE);
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT firstRow = RowRect(hwnd, state, first);
  // Goes on while the row's top edge is above the client's bottom, so a row cut off there is
  // included. With a 20 pixel header and 17 pixel rows the lines lie at y = 36, 53, 70 and so on.
  for (int bottom = firstRow.bottom; bottom - ListRowHeight(hwnd) < client.bottom; bottom += ListRowHeight(hwnd)) {
    RECT line{firstRow.left, bottom - 1, firstRow.right, bottom};
    FillRect(dc, &line, grid);
  }
  for (size_t column = 0; column < state.columns.size(); ++column) {
    if (state.columns[column].width <= 0) continue;
    // The row's left edge already includes the horizontal scroll, so the lines move with the
    // columns.
    const int right = firstRow.left + ListColumnLeft(state, (int)column) + state.columns[column].width;
    RECT line{right - 1, ListHeaderHeight(hwnd), right, client.bottom};
    FillRect(dc, &line, grid);
  }
}

void PaintListView(QWidget* widget, HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  ListViewState* state = ListViewStateOf(hwnd);
  if (!record || !state) return;
  HDC dc = CreateControlDC(widget, hwnd);
  LRESULT listAnswer = SendPrePaint(hwnd, dc, RECT{0, 0, widget->width(), widget->height()});
  if (!(listAnswer & CDRF_SKIPDEFAULT) && (state = ListViewStateOf(hwnd))) {
    int first = TopRow(hwnd, *state);
    // VisibleRows counts whole rows, so one more is drawn for a row cut off at the bottom: from
    // row 5 with 10 visible, rows 5 to 15 are painted.
    int last = std::min((int)state->rows.size(), first + VisibleRows(hwnd) + 1);
    for (int row = first; row < last; ++row) PaintRow(dc, hwnd, *record, row, listAnswer, widget->hasFocus());
    // Drawn after the rows, or the selection fill would cover the lines.
    if ((state = ListViewStateOf(hwnd)) && (state->extendedStyle & LVS_EX_GRIDLINES)) DrawGridLines(dc, hwnd, *state, first);
  }
  DeleteWidgetDC(dc);
}

QWidget* CreateListViewWidget(WindowRecord& record, QWidget* parent) {
  // The state is made together with the widget and kept by the window's record; until it exists
  // ListViewProc passes messages to the default procedure.
  record.state = std::make_unique<ListViewState>();
  return new PaintedControl(record.hwnd, parent, &PaintListView, true);
}

}  // namespace

// The class is compared before the state is cast, so a handle of another control gives null
// instead of a state of the wrong type. Code that has notified the owner relies on the null answer
// to learn that the list is gone.
ListViewState* ListViewStateOf(HWND list) {
  WindowRecord* record = FindWindowRecord(list);
  return record && record->cls == &ListViewClass() ? record->State<ListViewState>() : nullptr;
}

int ListHeaderHeight(HWND list) {
  WindowRecord* record = FindWindowRecord(list);
  return record && !(record->style & LVS_NOCOLUMNHEADER) ? kHeaderHeight : 0;
}

int ListRowHeight(HWND list) {
  WindowRecord* record = FindWindowRecord(list);
  ListViewState* state = ListViewStateOf(list);
  // Three pixels are added to the font's height; 17 serves while there is no widget to take a font
  // from.
  int height = record && record->widget ? QFontMetrics(record->widget->font()).height() + 3 : 17;
  int cx = 0, cy = 0;
  // Rows grow to hold the taller image list and one pixel more: 32 pixel images make them at least
  // 33 high.
  if (state && state->smallImages && ImageList_GetIconSize(state->smallImages, &cx, &cy)) height = std::max(height, cy + 1);
  if (state && state->stateImages && ImageList_GetIconSize(state->stateImages, &cx, &cy)) height = std::max(height, cy + 1);
  return height;
}

// Sums the widths of the columns displayed before this one. A column that is not in the order gets
// the total width.
int ListColumnLeft(const ListViewState& state, int column) {
  int x = 0;
  for (int c : state.order) {
    if (c == column) return x;
    if ((size_t)c < state.columns.size()) x += state.columns[(size_t)c].width;
  }
  return x;
}

int ListDividerAt(const ListViewState& state, int x) {
  constexpr int kReach = 4;
  int found = -1;
  int right = 0;
  for (int c : state.order) {
    if ((size_t)c >= state.columns.size()) continue;
    right += state.columns[(size_t)c].width;
    // The search goes on after a match, so the later of two close dividers wins. With widths 100,
    // 0 and 80 in plain order, x = 102 gives the hidden column 1, not column 0, whose divider is
    // at the same place.
    if (std::abs(x - right) <= kReach) found = c;
  }
  return found;
}

int ListColumnAt(const ListViewState& state, int x) {
  int left = 0;
  for (int c : state.order) {
    if ((size_t)c >= state.columns.size()) continue;
    int w = state.columns[(size_t)c].width;
    // The left edge belongs to the column and the right edge to the next one: with widths 100 and
    // 50, x = 100 is in the second. A column of width 0 cannot be hit.
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return -1;
}

namespace {

// The width that shows a column whole in the control's font: its widest text, after the
// images in the first column, and with LVSCW_AUTOSIZE_USEHEADER its title too. An
// owner-data list is asked for the texts as for drawing them.
int FittingColumnWidth(HWND list, int column, bool withTitle) {
  WindowRecord* record = FindWindowRecord(list);
  const QFontMetrics metrics(record && record->widget ? record->widget->font() : QFont());
  // A text 60 pixels wide needs 60 + 12 = 72; in a first column with 16 pixel small images, 18
  // more makes 90.
  const auto fitting = [&](const std::u16string& text) { return metrics.horizontalAdvance(ToQt(text)) + 3 * kCellPadding; };
  ListViewState* state = ListViewStateOf(list);
  int width = withTitle ? fitting(state->columns[(size_t)column].text) : 0;
  // Measured in an empty rectangle at 0, the label's left edge is the width the images take.
  const int images = column == 0 ? FirstCellPartsOf(*state, RECT{}).labelLeft : 0;
  // CellText may call the owner, so the list is looked up again for each row and the loop ends if
  // it is gone.
  for (int row = 0; (state = ListViewStateOf(list)) && row < (int)state->rows.size(); ++row)
    width = std::max(width, images + fitting(CellText(list, *state, row, column)));
  return width;
}

}  // namespace

void SetListColumnWidth(HWND list, int column, int width) {
  ListViewState* state = ListViewStateOf(list);
  if (!state || column < 0 || column >= (int)state->columns.size()) return;
  // The autosize codes are negative, so they must be turned into a real width before the clamp
  // below would make them 0.
  if (width == LVSCW_AUTOSIZE_USEHEADER || width == LVSCW_AUTOSIZE) {
    width = FittingColumnWidth(list, column, width == LVSCW_AUTOSIZE_USEHEADER);
    // The owner may have been asked for texts during the measuring, so the list and the column are
    // checked again.
    if (!(state = ListViewStateOf(list)) || column >= (int)state->columns.size()) return;
  }
  state->columns[(size_t)column].width = std::max(0, width);
  if (state->header) InvalidateRect(state->header, nullptr, TRUE);
  Repaint(list);
}

const WindowClass& ListViewClass() {
  // One static object serves every list, which matters because ListViewStateOf recognises the
  // class by this address.
  static const WindowClass cls{WC_LISTVIEWW, &ListViewProc, &CreateListViewWidget, &RepaintWidget, 0, 0};
  return cls;
}
