// The tab control class: a row of tabs over a display area in which the owner places its
// pages. A user's change of tab asks the owner first (TCN_SELCHANGING, nonzero refuses)
// and tells it after (TCN_SELCHANGE); the owner hides, shows and places the pages.
#include "commctrl.h"
#include "paint_bridge.h"
#include "userdraw.h"
#include "wingdi.h"
#include "window_record.h"

namespace {

// Geometry of the row and the display area, as at 96 dpi: a control is its display area
// plus 8 pixels across and 27 down (4 at the sides and bottom, 23 for the row above).
constexpr int kRowTop = 2;
// Also the top of the frame that PaintTabs draws; the display area begins two pixels lower, at 23.
constexpr int kRowBottom = 21;
constexpr int kTabPadding = 6;  // on each side of a tab's text
constexpr int kRowLeft = 2;
// Holds four margins rather than a rectangle. A 200 by 100 control at the origin gets the display
// area 4, 23, 196, 96, which is 192 by 73.
constexpr RECT kDisplayInset{4, 23, 4, 4};

struct TabItem {
  std::u16string text;
  LPARAM param = 0;
  int image = -1;
};

struct TabState : ControlState {
  std::vector<TabItem> items;
  // Index into items, or -1 when no tab is selected. Inserting and deleting must adjust it so that
  // it stays on the same tab.
  int current = -1;
};

// Checks the class before taking the state as TabState, since the handle may belong to another
// kind of window. Gives null when the window has no record.
TabState* StateOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, WC_TABCONTROLW) ? record->State<TabState>() : nullptr;
}

// The tabs' rectangles from left to right, each as wide as its text in the control's font.
std::vector<RECT> ItemRects(HWND hwnd, const TabState& state) {
  WindowRecord* record = FindWindowRecord(hwnd);
  HDC dc = GetDC(nullptr);
  // Measures with the font set on the control, or the default GUI font if none is set; PaintTabs
  // and HitTest both use these widths, so drawing and clicking agree.
  HGDIOBJ old = SelectObject(dc, record && record->font ? static_cast<HGDIOBJ>(record->font) : GetStockObject(DEFAULT_GUI_FONT));
  std::vector<RECT> rects;
  int left = kRowLeft;
  for (const TabItem& item : state.items) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, item.text.c_str(), (int)item.text.size(), &extent);
    int width = extent.cx + 2 * kTabPadding;
    rects.push_back(RECT{left, kRowTop, left + width, kRowBottom});
    // Tabs touch without a gap: a text 40 pixels wide makes a tab of 52, from 2 to 54, and the
    // next starts at 54.
    left += width;
  }
  // The font must be out of the DC before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return rects;
}

// Returns the index of the tab under a client point, or -1. PtInRect leaves out the right and
// bottom edges, so a point on a shared border belongs to the right-hand tab alone.
int HitTest(HWND hwnd, const TabState& state, POINT point) {
  std::vector<RECT> rects = ItemRects(hwnd, state);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (PtInRect(&rects[i], point)) return (int)i;
  }
  return -1;
}

void Notify(HWND hwnd, UINT code, LRESULT* result) {
  NMHDR header{};
  header.code = code;
  LRESULT answer = SendNotify(hwnd, &header);
  if (result) *result = answer;
}

// A change of tab as a user makes it: the owner may refuse; returns whether it changed.
bool UserSelect(HWND hwnd, int index) {
  TabState* state = StateOf(hwnd);
  // Choosing the current tab again counts as no change, so the owner gets neither notification.
  if (!state || index < 0 || index >= (int)state->items.size() || index == state->current) return false;
  LRESULT refused = 0;
  Notify(hwnd, TCN_SELCHANGING, &refused);
  // The state is looked up again because the owner's handler may have destroyed the window,
  // leaving the old pointer dangling.
  if (refused || !(state = StateOf(hwnd))) return false;
  // Stored before TCN_SELCHANGE goes out, so an owner that asks for the selection in its handler
  // gets the new tab.
  state->current = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  Notify(hwnd, TCN_SELCHANGE, nullptr);
  return true;
}

// Fills only the fields named in the caller's mask; an index out of range returns FALSE and leaves
// the item untouched.
LRESULT GetItem(const TabState& state, int index, TCITEMW* item) {
  if (!item || index < 0 || index >= (int)state.items.size()) return FALSE;
  const TabItem& tab = state.items[(size_t)index];
  if ((item->mask & TCIF_TEXT) && item->pszText) CopyText(tab.text, item->pszText, item->cchTextMax);
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  return TRUE;
}

// Changes only the fields named in the mask. A null text clears the caption, while the callback
// marker leaves it as it was.
void SetItem(TabItem& tab, const TCITEMW& item) {
  if ((item.mask & TCIF_TEXT) && item.pszText != LPSTR_TEXTCALLBACKW) tab.text = item.pszText ? item.pszText : u"";
  if (item.mask & TCIF_PARAM) tab.param = item.lParam;
  if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
}

LRESULT InsertItem(HWND hwnd, TabState& state, int index, const TCITEMW* item) {
  if (!item || index < 0) return -1;
  // An index past the end appends, and the return value is the place actually used.
  index = std::min(index, (int)state.items.size());
  TabItem tab;
  SetItem(tab, *item);
  state.items.insert(state.items.begin() + index, tab);
  // The first tab becomes current without notifying the owner. Otherwise a tab inserted at or
  // before the current one pushes it along: with current 1, inserting at 0 makes it 2.
  if (state.current < 0) state.current = 0;
  else if (index <= state.current) ++state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

LRESULT DeleteItem(HWND hwnd, TabState& state, int index) {
  if (index < 0 || index >= (int)state.items.size()) return FALSE;
  state.items.erase(state.items.begin() + index);
  // Deleting the current tab leaves none selected and picks no neighbour. Deleting an earlier one
  // shifts the index: with current 2, deleting 0 makes it 1.
  if (index == state.current) state.current = -1;
  else if (index < state.current) --state.current;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// TCM_ADJUSTRECT: a control's rectangle to its display area, or (larger) the reverse.
void AdjustRect(bool larger, RECT* rect) {
  // Right and bottom are subtracted where left and top are added, so sign 1 moves all four edges
  // inward and -1 moves them outward by the same amounts.
  int sign = larger ? -1 : 1;
  rect->left += sign * kDisplayInset.left;
  rect->top += sign * kDisplayInset.top;
  rect->right -= sign * kDisplayInset.right;
  rect->bottom -= sign * kDisplayInset.bottom;
}

LRESULT TabProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TabState* state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The casts to short keep the sign of coordinates left of or above the client area.
  POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  switch (message) {
    case TCM_GETITEMCOUNT: return (LRESULT)state->items.size();
    case TCM_INSERTITEMW: return InsertItem(hwnd, *state, (int)wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_SETITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      if (!item || wParam >= state->items.size()) return FALSE;
      SetItem(state->items[wParam], *item);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMW: return GetItem(*state, (int)wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_DELETEITEM: return DeleteItem(hwnd, *state, (int)wParam);
    case TCM_DELETEALLITEMS:
      state->items.clear();
      state->current = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMRECT: {
      std::vector<RECT> rects = ItemRects(hwnd, *state);
      if (wParam >= rects.size() || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects[wParam];
      return TRUE;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS: return state->current;
    // Selects directly, with no question or notice to the owner, unlike TCM_SETCURFOCUS, which
    // goes through UserSelect. Returns the previous index, which is -1 if none was selected.
    case TCM_SETCURSEL: {
      int old = state->current;
      if ((int)wParam < 0 || wParam >= state->items.size()) return -1;
      state->current = (int)wParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_SETCURFOCUS: UserSelect(hwnd, (int)wParam); return 0;
    case TCM_HITTEST: {
      auto* hit = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!hit) return -1;
      int index = HitTest(hwnd, *state, hit->pt);
      hit->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return index;
    }
    case TCM_ADJUSTRECT:
      if (lParam) AdjustRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
      return 0;
    case WM_LBUTTONDOWN: {
      int index = HitTest(hwnd, *state, pt);
      if (index < 0) return 0;
      if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(hwnd);
      UserSelect(hwnd, index);
      return 0;
    }
    case WM_KEYDOWN:
      // At either end the neighbour's index is out of range and UserSelect rejects it, so the
      // arrows do not wrap around.
      if (wParam == VK_LEFT || wParam == VK_RIGHT) UserSelect(hwnd, state->current + (wParam == VK_LEFT ? -1 : 1));
      return 0;
    // Claims the arrow keys, which a dialog would otherwise use to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle is drawn only while the control has the focus, so gaining or losing it
      // needs a repaint.
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProc(hwnd, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void PaintTabs(QWidget* widget, HWND hwnd) {
  TabState* state = StateOf(hwnd);
  if (!state) return;
  HDC dc = CreateControlDC(widget, hwnd);
  RECT all{0, 0, widget->width(), widget->height()};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  // Drawn before the tabs, so that the current one can cover part of its top edge.
  RECT frame{0, kRowBottom, all.right, all.bottom};
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  std::vector<RECT> rects = ItemRects(hwnd, *state);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT tab = rects[i];
    bool current = (int)i == state->current;
    if (current) {
      // The current tab stands out: taller, wider, and open to the display area.
      InflateRect(&tab, 2, 0);
      // With the inflation above, a first tab of 2, 2, 54, 21 becomes 0, 0, 56, 22. The extra row
      // at the bottom paints over the frame's top line at 21.
      tab.top -= 2;
      tab.bottom += 1;
      FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
    }
    // The bottom edge is left out so that each tab joins the frame below it.
    DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT | BF_SOFT);
    const std::u16string& text = state->items[i].text;
    RECT label = tab;
    DrawTextW(dc, text.c_str(), (int)text.size(), &label, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    if (current && GetFocus() == hwnd) {
      InflateRect(&label, -3, -3);
      DrawFocusRect(dc, &label);
    }
  }
  DeleteWidgetDC(dc);
}

// Painting is handed to PaintTabs, which finds the state again through the window handle on each
// call.
QWidget* CreateTabWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<TabState>();
  return new PaintedControl(record.hwnd, parent, &PaintTabs, true);
}

}  // namespace

const WindowClass& TabClass() {
  static const WindowClass cls{WC_TABCONTROLW, &TabProc, &CreateTabWidget, &RepaintWidget, 0, 0};
  return cls;
}
