// The SysHeader32 class of a list view: the list's column titles in their order, a click
// on a title (HDN_ITEMCLICK), dividers that size a column by dragging, and with
// HDS_DRAGDROP titles dragged to another place in the order. Tracking and dragging start
// only when the list's owner lets HDN_BEGINTRACK / HDN_BEGINDRAG pass; the sizing cursor
// shows over a divider unless the owner answers WM_SETCURSOR itself.
#include <QWidget>

#include "listview_state.h"
#include "paint_bridge.h"
#include "userdraw.h"

namespace {

struct HeaderState : ControlState {
  int tracking = -1;  // the column being sized, or -1
  int ansiOwner = -1;  // whether the list wants the ANSI notifications; -1 until asked
  // A press on a title: the column and where, whether it moved past the drag threshold
  // (then it is no click), and the column being dragged to another place, or -1.
  int pressed = -1;
  POINT pressedAt{};
  bool moved = false;
  int dragging = -1;
};

HWND ListOf(HWND header) { return GetParent(header); }

ListViewState* ColumnsOf(HWND header) { return ListViewStateOf(ListOf(header)); }

// Sends a header notification about a column with the item record it carries.
template <class Item, class Header>
LRESULT SendHeaderNotify(HWND header, UINT code, int item, Item hd) {
  Header nm{};
  nm.hdr.code = code;
  nm.iItem = item;
  nm.pitem = &hd;
  return SendNotify(header, &nm.hdr);
}

// Sends the W code given, or its A form (a fixed distance away) to an ANSI owner; the
// owner is asked which once.
LRESULT NotifyHeader(HWND header, HeaderState& own, UINT code, int item, int width) {
  if (own.ansiOwner < 0) own.ansiOwner = OwnerWantsAnsi(header, ListOf(header)) ? 1 : 0;
  if (!own.ansiOwner) return SendHeaderNotify<HDITEMW, NMHEADERW>(header, code, item, HDITEMW{HDI_WIDTH, width});
  constexpr UINT kToAnsi = HDN_ITEMCHANGINGA - HDN_ITEMCHANGINGW;
  return SendHeaderNotify<HDITEMA, NMHEADERA>(header, code + kToAnsi, item, HDITEMA{HDI_WIDTH, width});
}

// HDN_BEGINDRAG and HDN_ENDDRAG have one form: the column and its order index.
LRESULT NotifyDrag(HWND header, UINT code, int item, int order) {
  HDITEMW hd{};
  hd.mask = HDI_ORDER;
  hd.iOrder = order;
  return SendHeaderNotify<HDITEMW, NMHEADERW>(header, code, item, hd);
}

// The place in the order a dragged column lands at x: after every other column whose
// middle lies left of x.
int DropOrderAt(const ListViewState& state, int dragged, int x) {
  int order = 0;
  for (int c : state.order) {
    if (c == dragged || (size_t)c >= state.columns.size()) continue;
    if (ListColumnLeft(state, c) + state.columns[(size_t)c].width / 2 < x) ++order;
  }
  return order;
}

// The press moved past the drag threshold: the owner may let the title be dragged.
void BeginTitleDrag(HWND hwnd, HeaderState& own, POINT pt) {
  if (own.pressed < 0 || own.moved || std::abs(pt.x - own.pressedAt.x) <= GetSystemMetrics(SM_CXDRAG)) return;
  own.moved = true;
  if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & HDS_DRAGDROP)) return;
  const int column = own.pressed;
  ListViewState* state = ColumnsOf(hwnd);
  const int order = state ? (int)(std::find(state->order.begin(), state->order.end(), column) - state->order.begin()) : 0;
  if (!NotifyDrag(hwnd, HDN_BEGINDRAG, column, order)) own.dragging = column;
}

// The title let go: the owner hears the new place and, unless it keeps the order itself,
// the column moves there.
void EndTitleDrag(HWND hwnd, int column, POINT pt) {
  ListViewState* state = ColumnsOf(hwnd);
  if (!state) return;
  const int order = DropOrderAt(*state, column, pt.x);
  if (NotifyDrag(hwnd, HDN_ENDDRAG, column, order) || !(state = ColumnsOf(hwnd))) return;
  auto& o = state->order;
  auto at = std::find(o.begin(), o.end(), column);
  if (at == o.end()) return;
  o.erase(at);
  o.insert(o.begin() + std::min<int>(order, (int)o.size()), column);
  InvalidateRect(hwnd, nullptr, TRUE);
  InvalidateRect(ListOf(hwnd), nullptr, TRUE);
}

UINT HitTest(HWND header, POINT pt, int* item) {
  ListViewState* state = ColumnsOf(header);
  *item = -1;
  if (!state) return HHT_NOWHERE;
  int divider = ListDividerAt(*state, pt.x);
  if (divider >= 0) {
    *item = divider;
    return HHT_ONDIVIDER;
  }
  *item = ListColumnAt(*state, pt.x);
  return *item >= 0 ? HHT_ONHEADER : HHT_NOWHERE;
}

int ColumnWidth(HWND header, int column) {
  ListViewState* state = ColumnsOf(header);
  return state && column >= 0 && column < (int)state->columns.size() ? state->columns[(size_t)column].width : 0;
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  ListViewState* columns = ColumnsOf(hwnd);
  if (!record || !columns) return DefWindowProc(hwnd, message, wParam, lParam);
  auto* own = record->State<HeaderState>();
  POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  switch (message) {
    case HDM_GETITEMCOUNT:
      return (LRESULT)columns->columns.size();
    case HDM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || wParam >= columns->columns.size()) return FALSE;
      int left = ListColumnLeft(*columns, (int)wParam);
      *rect = RECT{left, 0, left + columns->columns[wParam].width, record->Height()};
      return TRUE;
    }
    case HDM_GETITEMW: {
      auto* item = reinterpret_cast<HDITEMW*>(lParam);
      if (!item || wParam >= columns->columns.size()) return FALSE;
      if (item->mask & HDI_WIDTH) item->cxy = columns->columns[wParam].width;
      if (item->mask & HDI_TEXT) CopyText(columns->columns[wParam].text, item->pszText, item->cchTextMax);
      if (item->mask & HDI_ORDER) item->iOrder = (int)(std::find(columns->order.begin(), columns->order.end(), (int)wParam) - columns->order.begin());
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* hit = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!hit) return -1;
      hit->flags = HitTest(hwnd, hit->pt, &hit->iItem);
      return hit->iItem;
    }
    case HDM_ORDERTOINDEX:
      return wParam < columns->order.size() ? columns->order[wParam] : (LRESULT)wParam;
    case WM_SETCURSOR: {
      POINT at{};
      GetCursorPos(&at);
      ScreenToClient(hwnd, &at);
      int item = -1;
      if (LOWORD(lParam) == HTCLIENT && HitTest(hwnd, at, &item) == HHT_ONDIVIDER) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
      int item = -1;
      own->moved = false;
      own->pressed = -1;
      if (HitTest(hwnd, pt, &item) == HHT_ONHEADER) {
        own->pressed = item;
        own->pressedAt = pt;
        SetCapture(hwnd);
        return 0;
      }
      if (HitTest(hwnd, pt, &item) != HHT_ONDIVIDER) return 0;
      // The owner may refuse the sizing (hidden columns): nothing changes then.
      if (NotifyHeader(hwnd, *own, HDN_BEGINTRACKW, item, ColumnWidth(hwnd, item))) return 0;
      own->tracking = item;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) BeginTitleDrag(hwnd, *own, pt);
      if (own->tracking >= 0 && (columns = ColumnsOf(hwnd))) {
        int width = std::max(0, (int)pt.x - ListColumnLeft(*columns, own->tracking));
        NotifyHeader(hwnd, *own, HDN_TRACKW, own->tracking, width);
        SetListColumnWidth(ListOf(hwnd), own->tracking, width);
      }
      return 0;
    case WM_LBUTTONUP: {
      int item = -1;
      const int dragged = own->dragging;
      const bool moved = own->moved;
      own->pressed = own->dragging = -1;
      if (GetCapture() == hwnd && own->tracking < 0) ReleaseCapture();
      if (dragged >= 0) {
        EndTitleDrag(hwnd, dragged, pt);
      } else if (own->tracking >= 0) {
        int column = own->tracking;
        own->tracking = -1;
        ReleaseCapture();
        NotifyHeader(hwnd, *own, HDN_ENDTRACKW, column, ColumnWidth(hwnd, column));
        NotifyHeader(hwnd, *own, HDN_ITEMCHANGEDW, column, ColumnWidth(hwnd, column));
      } else if (!moved && HitTest(hwnd, pt, &item) == HHT_ONHEADER) {  // a press moved away is no click
        NotifyHeader(hwnd, *own, HDN_ITEMCLICKW, item, ColumnWidth(hwnd, item));
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      int item = -1;
      if (HitTest(hwnd, pt, &item) == HHT_ONDIVIDER) SetListColumnWidth(ListOf(hwnd), item, LVSCW_AUTOSIZE_USEHEADER);
      return 0;
    }
    case WM_CAPTURECHANGED:
      own->tracking = own->pressed = own->dragging = -1;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void PaintHeader(QWidget* widget, HWND hwnd) {
  ListViewState* state = ColumnsOf(hwnd);
  if (!state) return;
  HDC dc = CreateControlDC(widget, ListOf(hwnd));
  RECT all{0, 0, widget->width(), widget->height()};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int left = 0;
  for (int c : state->order) {
    if ((size_t)c >= state->columns.size()) continue;
    const ListColumn& column = state->columns[(size_t)c];
    if (column.width > 0) {
      RECT item{left, 0, left + column.width, widget->height()};
      DrawEdge(dc, &item, EDGE_RAISED, BF_RECT | BF_SOFT);
      RECT text{item.left + 4, item.top, item.right - 4, item.bottom};
      DrawTextW(dc, column.text.c_str(), (int)column.text.size(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    left += column.width;
  }
  DeleteWidgetDC(dc);
}

QWidget* CreateHeaderWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<HeaderState>();
  return new PaintedControl(record.hwnd, parent, &PaintHeader, false);
}

}  // namespace

const WindowClass& HeaderClass() {
  static const WindowClass cls{WC_HEADERW, &HeaderProc, &CreateHeaderWidget, &RepaintWidget, 0, 0};
  return cls;
}

HWND CreateListHeader(HWND list) {
  RECT client{};
  GetClientRect(list, &client);
  DWORD style = WS_CHILD | (FindWindowRecord(list) && !(FindWindowRecord(list)->style & LVS_NOCOLUMNHEADER) ? WS_VISIBLE : 0);
  return CreateWindowExW(0, WC_HEADERW, u"", style, 0, 0, client.right, ListHeaderHeight(list), list, nullptr, nullptr, nullptr);
}
