// The toolbar class: a row of buttons drawn from an image list, with separators. A click
// on an enabled button (press and release over it) sends its command to the owner as
// WM_COMMAND; a disabled button takes no press.
#include "commctrl.h"
#include "imagelist.h"
#include "paint_bridge.h"
#include "userdraw.h"
#include "wingdi.h"
#include "window_record.h"

namespace {

// Sizes as the system's toolbar has them: 16x15 pictures in 23x22 buttons, separators
// 8 pixels wide, the row 2 pixels below the top edge.
constexpr SIZE kDefaultBitmap{16, 15};
constexpr SIZE kDefaultButton{23, 22};
constexpr int kSeparatorWidth = 8;
constexpr int kRowTop = 2;

// `image` is an index into the image list, `command` is the id that both the state messages and
// WM_COMMAND use, and `state` and `style` hold TBSTATE_ and TBSTYLE_ bits.
struct ToolButton {
  int image;
  UINT command;
  BYTE state;
  BYTE style;
};

struct ToolBarState : ControlState {
  std::vector<ToolButton> buttons;
  // A borrowed handle: TB_SETIMAGELIST gives the previous one back to the sender, and the toolbar
  // destroys neither.
  HIMAGELIST images = nullptr;
  SIZE bitmap = kDefaultBitmap;
  SIZE button = kDefaultButton;
  // An index into `buttons`, -1 when no press is under way. It is separate from TBSTATE_PRESSED,
  // which the owner sets by message; painting shows a button as down for either.
  int pressed = -1;  // the button held down by the mouse
};

// The class is checked before the state is read as a ToolBarState, so a window of another class
// gives null, as an unknown handle does.
ToolBarState* StateOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record && ClassIs(*record, TOOLBARCLASSNAMEW) ? record->State<ToolBarState>() : nullptr;
}

bool IsSeparator(const ToolButton& b) { return (b.style & TBSTYLE_SEP) != 0; }

// The buttons' rectangles from left to right (hidden ones are empty).
std::vector<RECT> ButtonRects(const ToolBarState& state) {
  // One rectangle goes in for each button, hidden ones included, so an index here is also an index
  // into `buttons`; hit testing and painting rely on that. With the default sizes a button, a
  // separator and a button span x 0-23, 23-31 and 31-54, all from y 2 to 24.
  std::vector<RECT> rects;
  int left = 0;
  for (const ToolButton& b : state.buttons) {
    if (b.state & TBSTATE_HIDDEN) {
      // An empty rectangle keeps the indexes in step and contains no point, so a hidden button
      // cannot be hit; `left` stays put and the next button closes the gap.
      rects.push_back(RECT{left, kRowTop, left, kRowTop});
      continue;
    }
    int width = IsSeparator(b) ? kSeparatorWidth : state.button.cx;
    rects.push_back(RECT{left, kRowTop, left + width, kRowTop + state.button.cy});
    left += width;
  }
  return rects;
}

// Separators are passed over, so one whose id equals a button's is not found in its place. When
// two buttons share a command the first wins.
int IndexOfCommand(const ToolBarState& state, UINT command) {
  for (size_t i = 0; i < state.buttons.size(); ++i) {
    if (!IsSeparator(state.buttons[i]) && state.buttons[i].command == command) return (int)i;
  }
  return -1;
}

// The button (not a separator) under a client point, or -1.
int ButtonAt(const ToolBarState& state, POINT point) {
  // Disabled buttons are found too, so callers test TBSTATE_ENABLED themselves. The right and
  // bottom edges lie outside a rectangle: x 23 belongs to the second button, not the first.
  std::vector<RECT> rects = ButtonRects(state);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!IsSeparator(state.buttons[i]) && PtInRect(&rects[i], point)) return (int)i;
  }
  return -1;
}

// Sets or clears state bits of the button with a command; FALSE when there is none.
LRESULT ChangeState(HWND hwnd, ToolBarState& state, UINT command, BYTE bits, bool on) {
  int index = IndexOfCommand(state, command);
  if (index < 0) return FALSE;
  BYTE& s = state.buttons[(size_t)index].state;
  BYTE before = s;
  s = on ? (BYTE)(s | bits) : (BYTE)(s & ~bits);
  // The whole client area is repainted because hiding or showing one button moves those after it.
  // A change that alters no bit costs no repaint but still returns TRUE.
  if (s != before) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// Gives 1 or 0 for the bit, and -1 for an unknown command, so that it differs from a clear bit.
LRESULT StateBit(const ToolBarState& state, UINT command, BYTE bit) {
  int index = IndexOfCommand(state, command);
  return index < 0 ? -1 : (state.buttons[(size_t)index].state & bit) != 0;
}

void AddButtons(HWND hwnd, ToolBarState& state, size_t count, const TBBUTTON* buttons) {
  for (size_t i = 0; buttons && i < count; ++i) {
    const TBBUTTON& b = buttons[i];
    state.buttons.push_back(ToolButton{b.iBitmap, (UINT)b.idCommand, b.fsState, b.fsStyle});
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The release of a press: over the same enabled button it is a click.
void EndPress(HWND hwnd, ToolBarState& state, POINT point) {
  int pressed = state.pressed;
  // Cleared before the capture is released: ReleaseCapture brings WM_CAPTURECHANGED back to this
  // window, whose handler must find no press left to cancel.
  state.pressed = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, nullptr, TRUE);
  // The test for a negative index has to come first. A release with no press has -1, and ButtonAt
  // also gives -1 off the buttons, so the two would match.
  if (pressed < 0 || ButtonAt(state, point) != pressed) return;
  ToolButton& b = state.buttons[(size_t)pressed];
  // The owner may have disabled the button while the mouse was held down.
  if (!(b.state & TBSTATE_ENABLED)) return;
  // Flipped before the command goes out, so an owner that asks TB_ISBUTTONCHECKED in its handler
  // gets the new state.
  if (b.style & TBSTYLE_CHECK) b.state ^= TBSTATE_CHECKED;
  WindowRecord* record = FindWindowRecord(hwnd);
  if (record && record->parent) {
    // Sent last, since the owner's handler runs inside this call and may change or destroy the
    // toolbar; neither `b` nor `state` is used afterwards.
    SendMessage(record->parent, WM_COMMAND, MAKEWPARAM(b.command, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  }
}

LRESULT ButtonMessage(HWND hwnd, ToolBarState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TB_ENABLEBUTTON: return ChangeState(hwnd, state, (UINT)wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON: return ChangeState(hwnd, state, (UINT)wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON: return ChangeState(hwnd, state, (UINT)wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON: return ChangeState(hwnd, state, (UINT)wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED: return StateBit(state, (UINT)wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return StateBit(state, (UINT)wParam, TBSTATE_CHECKED);
    case TB_GETSTATE: {
      int index = IndexOfCommand(state, (UINT)wParam);
      return index < 0 ? -1 : state.buttons[(size_t)index].state;
    }
    case TB_SETSTATE: {
      int index = IndexOfCommand(state, (UINT)wParam);
      if (index < 0) return FALSE;
      // Replaces the whole state byte, unlike the single-bit messages above: sending
      // TBSTATE_CHECKED alone also disables the button.
      state.buttons[(size_t)index].state = (BYTE)LOWORD(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TB_COMMANDTOINDEX: return IndexOfCommand(state, (UINT)wParam);
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lParam);
      // Here `wParam` is a position, not a command. It is unsigned, so a negative position becomes
      // a huge one and fails the range test.
      if (!out || wParam >= state.buttons.size()) return FALSE;
      const ToolButton& b = state.buttons[wParam];
      *out = TBBUTTON{b.image, (int)b.command, b.state, b.style, {}, 0, 0};
      return TRUE;
    }
    case TB_DELETEBUTTON:
      if (wParam >= state.buttons.size()) return FALSE;
      state.buttons.erase(state.buttons.begin() + (long)wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    default: return 0;
  }
}

// Must list the same messages as the switch in ButtonMessage; one missing here would go to
// DefWindowProc instead.
bool IsButtonMessage(UINT message) {
  static const UINT kButtonMessages[] = {TB_ENABLEBUTTON, TB_CHECKBUTTON, TB_PRESSBUTTON, TB_HIDEBUTTON, TB_ISBUTTONENABLED,
                                         TB_ISBUTTONCHECKED, TB_GETSTATE, TB_SETSTATE, TB_COMMANDTOINDEX, TB_GETBUTTON, TB_DELETEBUTTON};
  return std::find(std::begin(kButtonMessages), std::end(kButtonMessages), message) != std::end(kButtonMessages);
}

LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ToolBarState* state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  // The casts to short keep the sign: during capture the pointer may be left of or above the
  // window, and 0xFFFB must read as -5, not 65531.
  POINT pt{(short)LOWORD(lParam), (short)HIWORD(lParam)};
  switch (message) {
    case TB_BUTTONSTRUCTSIZE:
    case TB_AUTOSIZE: return 0;
    case TB_ADDBUTTONSW: AddButtons(hwnd, *state, wParam, reinterpret_cast<const TBBUTTON*>(lParam)); return TRUE;
    case TB_BUTTONCOUNT: return (LRESULT)state->buttons.size();
    case TB_SETBITMAPSIZE: state->bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)}; return TRUE;
    case TB_SETBUTTONSIZE: state->button = SIZE{LOWORD(lParam), HIWORD(lParam)}; return TRUE;
    case TB_GETBUTTONSIZE: return MAKELRESULT(state->button.cx, state->button.cy);
    case TB_SETIMAGELIST: {
      HIMAGELIST old = state->images;
      state->images = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(state->images);
    case TB_GETITEMRECT: {
      std::vector<RECT> rects = ButtonRects(*state);
      if (wParam >= rects.size() || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects[wParam];
      return TRUE;
    }
    case TB_HITTEST: return lParam ? ButtonAt(*state, *reinterpret_cast<const POINT*>(lParam)) : -1;
    case WM_LBUTTONDOWN: {
      int index = ButtonAt(*state, pt);
      if (index < 0 || !(state->buttons[(size_t)index].state & TBSTATE_ENABLED)) return 0;
      state->pressed = index;
      // With the capture held, the release arrives here even when the pointer has left the window,
      // so EndPress can end the press.
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_LBUTTONUP: EndPress(hwnd, *state, pt); return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window drops the press without a command. When `lParam` is
      // this window the capture has come to it, and the press stands.
      if (state->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
        state->pressed = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    default:
      if (IsButtonMessage(message)) return ButtonMessage(hwnd, *state, message, wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void PaintToolBar(QWidget* widget, HWND hwnd) {
  ToolBarState* state = StateOf(hwnd);
  if (!state) return;
  HDC dc = CreateControlDC(widget, hwnd);
  RECT all{0, 0, widget->width(), widget->height()};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  std::vector<RECT> rects = ButtonRects(*state);
  for (size_t i = 0; i < rects.size(); ++i) {
    const ToolButton& b = state->buttons[i];
    RECT r = rects[i];
    if (b.state & TBSTATE_HIDDEN) continue;
    if (IsSeparator(b)) {
      // A strip two pixels wide about the middle: a separator at x 23-31 gives 26-28. Only its
      // left edge is drawn, which makes one etched line.
      RECT line{(r.left + r.right) / 2 - 1, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      continue;
    }
    bool down = (int)i == state->pressed || (b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED));
    if (down) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    // Centres the picture, moved one pixel right and down while the button is down. A 16x15
    // picture in the first 23x22 button lands at (3, 5), or (4, 6) when down.
    int x = r.left + (r.right - r.left - state->bitmap.cx) / 2 + (down ? 1 : 0);
    int y = r.top + (r.bottom - r.top - state->bitmap.cy) / 2 + (down ? 1 : 0);
    if (!state->images) continue;
    if (b.state & TBSTATE_ENABLED) {
      ImageList_Draw(state->images, b.image, dc, x, y, ILD_TRANSPARENT);
    } else {
      // Disabled pictures are blended half and half with the button face colour, which makes them
      // look faded.
      ImageList_DrawEx(state->images, b.image, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNFACE), ILD_TRANSPARENT | ILD_BLEND50);
    }
  }
  DeleteWidgetDC(dc);
}

QWidget* CreateToolBarWidget(WindowRecord& record, QWidget* parent) {
  // The state is in place before the widget exists, because PaintToolBar reads it through the
  // record.
  record.state = std::make_unique<ToolBarState>();
  return new PaintedControl(record.hwnd, parent, &PaintToolBar, false);
}

}  // namespace

const WindowClass& ToolBarClass() {
  static const WindowClass cls{TOOLBARCLASSNAMEW, &ToolBarProc, &CreateToolBarWidget, &RepaintWidget, 0, 0};
  return cls;
}
