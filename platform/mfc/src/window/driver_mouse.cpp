// The scripted driver's mouse: clicks on list cells and column titles, divider drags,
// moves, drags between windows, hovering and the wheel, all through the path a user's
// mouse takes (capture, cursor question, then the message); and what list views show.
#include <QEventLoop>
#include <QTimer>
#include <cstring>

#include "afxdriver.h"
#include "commctrl.h"
#include "scroll_bars.h"

namespace {

// An unknown handle gives no record and so false, which lets callers pass the result of a failed
// Item lookup straight in.
bool IsListView(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, WC_LISTVIEWW);
}

// How the scripted user rests for a tooltip: in steps, and not past a limit.
constexpr int kToolTipPollMs = 10;
// Caps the loop in ToolTipAt at 5000 / 10 = 500 polls, so a tip that stays pending cannot hang the
// script.
constexpr int kLongestToolTipWaitMs = 5000;

POINT Middle(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

POINT ToScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

}  // namespace

// The base of the click helpers: a move, a press and, unless up is 0, a release at one client
// point. With up 0 the button stays down and the caller must send the release, as ClickScrollBar
// does. True means the window could be clicked at the start, not that it outlived the click.
bool CDialogHandle::ClickAt(HWND window, POINT client, UINT down, UINT up, WPARAM keys) {
  if (!IsWindowEnabled(window) || !IsWindowVisible(window)) {
    Fail("window " + std::to_string(GetDlgCtrlID(window)) + " is disabled or hidden");
    return false;
  }
  // The held modifiers are set to agree with the key flags in the messages, so a handler finds
  // Ctrl and Shift the same either way.
  SetHeldModifiers((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  DeliverMouse(window, WM_MOUSEMOVE, keys, client);
  // A handler may destroy the window on the move or on the press, so the handle is tested again
  // before each further message. The button's own flag is added for the press only; the release
  // carries just the modifiers.
  if (IsWindow(window)) DeliverMouse(window, down, keys | (down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON), client);
  // The client point is converted only now, after the press, so it still names the same spot if
  // the press moved the window.
  if (up && IsWindow(window)) DeliverMouseAt(ToScreen(window, client), up, keys);
  SetHeldModifiers(false, false);
  return true;
}

// Joins two sources: the column title gives x and the row gives y. A title at 100..180 and a row
// at 40..58 give (140, 49). A column of no width counts as not shown, as there is nothing to
// click.
bool CDialogHandle::CellPoint(UINT id, int row, int column, POINT& at) const {
  HWND list = Item(id);
  HWND header = list ? ListHeader(id) : nullptr;
  // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it overwrites
  // the structure.
  RECT rowRect{LVIR_BOUNDS, 0, 0, 0};
  RECT title{};
  if (!header || !SendMessage(list, LVM_GETITEMRECT, (WPARAM)row, reinterpret_cast<LPARAM>(&rowRect)) ||
      !SendMessage(header, HDM_GETITEMRECT, (WPARAM)column, reinterpret_cast<LPARAM>(&title)) || title.right <= title.left) {
    Fail("list " + std::to_string(id) + " shows no cell " + std::to_string(row) + "," + std::to_string(column));
    return false;
  }
  at = POINT{(title.left + title.right) / 2, (rowRect.top + rowRect.bottom) / 2};
  return true;
}

HWND CDialogHandle::ListHeader(UINT id) const {
  HWND list = Item(id);
  HWND header = IsListView(list) ? reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0)) : nullptr;
  if (!header) Fail("control " + std::to_string(id) + " has no column header");
  return header;
}

bool CDialogHandle::ClickCell(UINT id, int row, int column, bool ctrl) {
  POINT at{};
  return CellPoint(id, row, column, at) && ClickAt(Item(id), at, WM_LBUTTONDOWN, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0);
}

// The control gets press, release, double-click, release, the order a real double click produces.
// The second ClickAt checks the window again, so a first click that disables or hides the list
// makes this fail.
bool CDialogHandle::DoubleClickCell(UINT id, int row, int column) {
  POINT at{};
  if (!CellPoint(id, row, column, at) || !ClickAt(Item(id), at, WM_LBUTTONDOWN, WM_LBUTTONUP, 0)) return false;
  return ClickAt(Item(id), at, WM_LBUTTONDBLCLK, WM_LBUTTONUP, 0);
}

bool CDialogHandle::RightClickCell(UINT id, int row, int column) {
  POINT at{};
  return CellPoint(id, row, column, at) && ClickAt(Item(id), at, WM_RBUTTONDOWN, WM_RBUTTONUP, 0);
}

bool CDialogHandle::RightClick(HWND window, POINT client) { return ClickAt(window, client, WM_RBUTTONDOWN, WM_RBUTTONUP, 0); }

bool CDialogHandle::ClickColumnHeader(UINT id, int column) {
  HWND header = ListHeader(id);
  RECT title{};
  if (!header || !SendMessage(header, HDM_GETITEMRECT, (WPARAM)column, reinterpret_cast<LPARAM>(&title)) || title.right <= title.left) {
    Fail("list " + std::to_string(id) + " shows no column title " + std::to_string(column));
    return false;
  }
  return ClickAt(header, Middle(title), WM_LBUTTONDOWN, WM_LBUTTONUP, 0);
}

// A divider is the right edge of its column's title. Unlike the title clicks, this accepts a
// column of no width, whose divider can still be pointed at.
bool CDialogHandle::PointAtDivider(UINT id, int column) {
  HWND header = ListHeader(id);
  RECT title{};
  if (!header || !SendMessage(header, HDM_GETITEMRECT, (WPARAM)column, reinterpret_cast<LPARAM>(&title))) return false;
  return MoveMouse(header, POINT{title.right, (title.top + title.bottom) / 2});
}

// With the title's right edge at 120 and dx 30, the drag runs from x 120 to x 150; a negative dx
// goes left.
bool CDialogHandle::DragDivider(UINT id, int column, int dx) {
  HWND header = ListHeader(id);
  RECT title{};
  if (!header || !SendMessage(header, HDM_GETITEMRECT, (WPARAM)column, reinterpret_cast<LPARAM>(&title))) return false;
  POINT from{title.right, (title.top + title.bottom) / 2};
  return Drag(header, from, header, POINT{from.x + dx, from.y});
}

bool CDialogHandle::DragColumnTitle(UINT id, int column, int dx) {
  HWND header = ListHeader(id);
  RECT title{};
  if (!header || !SendMessage(header, HDM_GETITEMRECT, (WPARAM)column, reinterpret_cast<LPARAM>(&title)) || title.right <= title.left) {
    Fail("list " + std::to_string(id) + " shows no column title " + std::to_string(column));
    return false;
  }
  POINT from = Middle(title);
  return Drag(header, from, header, POINT{from.x + dx, from.y});
}

// Opens the label edit as a user does, with two separate clicks on the row's first column, then
// types the text and ends with endKey.
bool CDialogHandle::EditLabel(UINT id, int row, const std::u16string& text, UINT endKey) {
  POINT at{};
  HWND list = Item(id);
  if (!CellPoint(id, row, 0, at) || !ClickAt(list, at, WM_LBUTTONDOWN, WM_LBUTTONUP, 0) || !ClickAt(list, at, WM_LBUTTONDOWN, WM_LBUTTONUP, 0)) return false;
  // A list view holds back the label edit until the second click can no longer become a double
  // click, so the wait must outlast that time; 50 ms is the margin.
  Wait((int)GetDoubleClickTime() + 50);
  HWND edit = reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
  if (!edit) {
    Fail("list " + std::to_string(id) + " opened no label edit for row " + std::to_string(row));
    return false;
  }
  if (!TypeInto(edit, text)) return false;
  // DeliverKey offers the key to pre-translation first. Enter or Escape in a dialog then goes to
  // the dialog, unless the edit answers WM_GETDLGCODE with DLGC_WANTALLKEYS.
  DeliverKey(edit, endKey, u"", false, false);
  return true;
}

// Makes no check for enabled or visible, unlike ClickAt, so the mouse can also be moved over a
// disabled window.
bool CDialogHandle::MoveMouse(HWND window, POINT client) {
  if (!IsWindow(window)) return false;
  DeliverMouseAt(ToScreen(window, client), WM_MOUSEMOVE, 0);
  return true;
}

bool CDialogHandle::Drag(HWND from, POINT fromClient, HWND to, POINT toClient, int steps) {
  if (!IsWindow(from) || !IsWindow(to)) return false;
  // Both ends are fixed in screen coordinates before any message goes out, so a window that moves
  // during the drag does not bend the path.
  POINT start = ToScreen(from, fromClient);
  POINT end = ToScreen(to, toClient);
  DeliverMouse(from, WM_MOUSEMOVE, 0, fromClient);
  DeliverMouse(from, WM_LBUTTONDOWN, MK_LBUTTON, fromClient);
  // At least one move is made, so the target sees the mouse arrive before the release.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the end: from 10 to 110 in 4
    // steps gives 35, 60, 85, 110.
    POINT at{start.x + (end.x - start.x) * i / steps, start.y + (end.y - start.y) * i / steps};
    DeliverMouseAt(at, WM_MOUSEMOVE, MK_LBUTTON);
  }
  DeliverMouseAt(end, WM_LBUTTONUP, 0);
  return true;
}

void CDialogHandle::Hover(HWND window, POINT client, int milliseconds) {
  MoveMouse(window, client);
  Wait(milliseconds);
}

// The message goes straight to the given window, wherever the cursor is. Its position is in screen
// coordinates, as the wheel message requires, and no keys are reported as held.
bool CDialogHandle::Wheel(HWND window, int delta) {
  if (!IsWindow(window)) return false;
  POINT at{};
  GetCursorPos(&at);
  SendMessage(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
  return true;
}

std::u16string CDialogHandle::CellText(UINT id, int row, int column) const {
  HWND list = Item(id);
  // The answer to the text message is used as a length below, so only a real list view may be
  // asked.
  if (!IsListView(list)) return u"";
  std::u16string text(1024, u'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = (int)text.size();
  // Cuts the buffer to the length the list returns; with the terminator counted in the 1024, a
  // longer text arrives shortened.
  text.resize((size_t)SendMessage(list, LVM_GETITEMTEXTW, (WPARAM)row, reinterpret_cast<LPARAM>(&item)));
  return text;
}

int CDialogHandle::CellImage(UINT id, int row) const {
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  // Stays -1 when the query fills in nothing, so a missing row is not mistaken for image 0.
  item.iImage = -1;
  SendMessage(Item(id), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.iImage;
}

std::vector<int> CDialogHandle::SelectedRows(UINT id) const {
  std::vector<int> rows;
  HWND list = Item(id);
  // Starting at -1 includes row 0 in the search. Each answer is the start of the next search, so
  // rows come in ascending order until the list returns -1.
  for (int at = -1; (at = (int)SendMessage(list, LVM_GETNEXTITEM, (WPARAM)at, LVNI_SELECTED)) >= 0;) rows.push_back(at);
  return rows;
}

int CDialogHandle::FocusedRow(UINT id) const { return (int)SendMessage(Item(id), LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED); }

int CDialogHandle::ColumnWidth(UINT id, int column) const {
  return (int)SendMessage(Item(id), LVM_GETCOLUMNWIDTH, (WPARAM)column, 0);
}

// Entry i is the index of the column shown at place i from the left, so after a title drag the
// numbers need not ascend.
std::vector<int> CDialogHandle::ColumnOrder(UINT id) const {
  HWND header = ListHeader(id);
  int count = header ? (int)SendMessage(header, HDM_GETITEMCOUNT, 0, 0) : 0;
  std::vector<int> order((size_t)count);
  if (count) SendMessage(Item(id), LVM_GETCOLUMNORDERARRAY, (WPARAM)count, reinterpret_cast<LPARAM>(order.data()));
  return order;
}

// Finds a client point on one part of a tree item. The label's place comes from the item's
// rectangle; the button and check box have no rectangle to ask for and are searched for.
bool CDialogHandle::TreePoint(UINT id, HTREEITEM item, TreePart part, POINT& at) const {
  HWND tree = Item(id);
  RECT label{};
  std::memcpy(&label, &item, sizeof item);  // the item goes in the rectangle's first bytes
  if (!tree || !SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label))) {
    Fail("tree " + std::to_string(id) + " does not show the item");
    return false;
  }
  int y = (label.top + label.bottom) / 2;
  if (part == TreePart::Label) {
    at = POINT{label.left + 3, y};
    return true;
  }
  // The button and the check box lie left of the label: found by the tree's own hit test.
  UINT wanted = part == TreePart::Button ? TVHT_ONITEMBUTTON : TVHT_ONITEMSTATEICON;
  // Scans from the left edge at the label's mid-height. The item must match as well as the part. A
  // first hit at x 19 gives x 23, a little inside the part rather than on its edge.
  for (int x = 0; x < label.left; ++x) {
    TVHITTESTINFO hit{POINT{x, y}, 0, nullptr};
    SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    if (hit.hItem == item && hit.flags == wanted) {
      at = POINT{x + 4, y};
      return true;
    }
  }
  Fail(std::string("the item shows no ") + (part == TreePart::Button ? "button" : "check box"));
  return false;
}

bool CDialogHandle::ClickTreeItem(UINT id, HTREEITEM item, TreePart part, bool ctrl) {
  POINT at{};
  return TreePoint(id, item, part, at) && ClickAt(Item(id), at, WM_LBUTTONDOWN, WM_LBUTTONUP, ctrl ? MK_CONTROL : 0);
}

bool CDialogHandle::DoubleClickTreeItem(UINT id, HTREEITEM item) {
  POINT at{};
  if (!TreePoint(id, item, TreePart::Label, at) || !ClickAt(Item(id), at, WM_LBUTTONDOWN, WM_LBUTTONUP, 0)) return false;
  return ClickAt(Item(id), at, WM_LBUTTONDBLCLK, WM_LBUTTONUP, 0);
}

bool CDialogHandle::HoverTreeItem(UINT id, HTREEITEM item) {
  POINT at{};
  return TreePoint(id, item, TreePart::Label, at) && MoveMouse(Item(id), at);
}

HTREEITEM CDialogHandle::TreeCaret(UINT id) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(Item(id), TVM_GETNEXTITEM, TVGN_CARET, 0));
}

int CDialogHandle::TreeCheck(UINT id, HTREEITEM item) const {
  // The state image index sits in bits 12 to 15, so 0x2000 gives 2. In a tree with standard check
  // boxes 0 means no box, 1 unchecked and 2 checked.
  return (int)(SendMessage(Item(id), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12);
}

// A null parent lists the top-level items. Only direct children are returned, in the tree's
// sibling order.
std::vector<HTREEITEM> CDialogHandle::TreeChildren(UINT id, HTREEITEM parent) const {
  const HWND tree = Item(id);
  const auto next = [tree](UINT relation, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
  };
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); item; item = next(TVGN_NEXT, item))
    items.push_back(item);
  return items;
}

std::u16string CDialogHandle::TreeItemText(UINT id, HTREEITEM item) const {
  // Zeroed so that a failed query yields an empty string.
  char16_t text[1024] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = static_cast<int>(std::size(text));
  SendMessage(Item(id), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

bool CDialogHandle::TreeExpanded(UINT id, HTREEITEM item) const {
  return SendMessage(Item(id), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) != 0;
}

std::u16string CDialogHandle::TreeInfoTip(UINT id) const { return TreeViewInfoTip(Item(id)); }

// Hands the code to the window layer's function of the same name without any mouse message;
// ClickScrollBar and DragScrollThumb are the ways through the mouse.
bool CDialogHandle::UseScrollBar(HWND window, int bar, UINT code, int thumbPos) {
  DWORD style = (DWORD)GetWindowLongPtr(window, GWL_STYLE);
  if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) {
    Fail("the window has no such scroll bar");
    return false;
  }
  ::UseScrollBar(window, bar, code, thumbPos);
  return true;
}

// Here along counts pixels from the bar's top or left end. The bar's rectangle comes in screen
// coordinates, hence the conversion to the client coordinates that ClickAt and Drag take.
bool CDialogHandle::ScrollBarPoint(HWND window, int bar, int along, POINT& at) const {
  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  if (!GetScrollBarInfo(window, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    Fail("the window shows no such scroll bar");
    return false;
  }
  const RECT& r = info.rcScrollBar;
  at = bar == SB_VERT ? POINT{(r.left + r.right) / 2, r.top + along} : POINT{r.left + along, (r.top + r.bottom) / 2};
  ScreenToClient(window, &at);
  return true;
}

// Turns a scroll code into a point on the bar's layout, presses there, holds for holdMs and
// releases.
bool CDialogHandle::ClickScrollBar(HWND window, int bar, UINT code, int holdMs) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const ScrollBarLayout l = LayoutScrollBar(*record, bar);
  // With length 200, arrows of 16 and the thumb at 60..100, the points are 8 for line up, 191 for
  // line down, 38 for page up and 142 for page down. A thumb resting against an arrow leaves no
  // page area there, and along stays -1.
  int along = -1;
  switch (code) {
    case SB_LINEUP: along = l.arrow / 2; break;
    case SB_LINEDOWN: along = l.Length() - l.arrow / 2 - 1; break;
    case SB_PAGEUP: along = l.thumbStart > l.arrow ? (l.arrow + l.thumbStart) / 2 : -1; break;
    case SB_PAGEDOWN: along = l.thumbEnd < l.Length() - l.arrow ? (l.thumbEnd + l.Length() - l.arrow) / 2 : -1; break;
    default: break;
  }
  // The arrows may be clicked even when there is nothing to scroll; the page areas need a bar that
  // can.
  if (along < 0 || (code >= SB_PAGEUP && !l.CanScroll())) {
    Fail("the scroll bar shows no part for code " + std::to_string(code));
    return false;
  }
  POINT at{};
  if (!ScrollBarPoint(window, bar, along, at) || !ClickAt(window, at, WM_LBUTTONDOWN, 0, 0)) return false;
  if (holdMs > 0) Wait(holdMs);
  DeliverMouse(window, WM_LBUTTONUP, 0, at);
  return true;
}

// Lays the bar out twice, as it is and as it would be at pos, and drags the thumb by the
// difference. A thumb at 60..100 is grabbed at 80; if pos puts its start at 90, the release is at
// 110.
bool CDialogHandle::DragScrollThumb(HWND window, int bar, int pos) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const ScrollBarLayout now = LayoutScrollBar(*record, bar);
  if (!now.CanScroll()) {
    Fail("the scroll bar shows no thumb");
    return false;
  }
  const int grab = (now.thumbStart + now.thumbEnd) / 2;
  const int shift = LayoutScrollBar(*record, bar, pos).thumbStart - now.thumbStart;
  POINT from{}, to{};
  return ScrollBarPoint(window, bar, grab, from) && ScrollBarPoint(window, bar, grab + shift, to) && Drag(window, from, window, to);
}

// Waits only while a tip is pending, so a point without one returns at once. The text is whatever
// tip is shown when the wait ends.
std::u16string CDialogHandle::ToolTipAt(HWND window, POINT client) {
  MoveMouse(window, client);
  // The user rests on the point until the tip's delay has passed.
  for (int waited = 0; ToolTipPending() && waited < kLongestToolTipWaitMs; waited += kToolTipPollMs) Wait(kToolTipPollMs);
  return ShownToolTipText();
}
