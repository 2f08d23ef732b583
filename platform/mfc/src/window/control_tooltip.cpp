// The tooltip window (tooltips_class32): one per process, shown below the pointer with
// the text a tool gives once the pointer has rested for the initial delay (the shorter
// reshow delay when another tool's tip was showing), hidden again after the auto-pop
// delay; lines break at "\n" and at the maximum width when one is set.
#include <QLabel>
#include <array>

#include "window_record.h"

namespace {

// The system's delays: the initial one, and the others derived from it as the original
// derives them (reshow a fifth, auto-pop ten times).
constexpr int kDefaultInitialDelayMs = 500;
constexpr std::array<int, 4> kDefaultDelaysMs{0, kDefaultInitialDelayMs / 5, kDefaultInitialDelayMs * 10, kDefaultInitialDelayMs};  // by TTDT_
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;

struct ToolTipState : ControlState {
  int maxWidth = -1;  // -1: no limit
  std::array<int, 4> delaysMs = kDefaultDelaysMs;
  bool pending = false;  // waiting for a delay to show `pendingText`
  std::u16string pendingText;
  POINT pendingAt{};
};

void ShowNow(HWND tip, WindowRecord& record, const std::u16string& text, POINT screen);

// TTM_SETDELAYTIME: one delay, or with TTDT_AUTOMATIC all three from the initial one; a
// negative time restores the default.
void SetDelay(ToolTipState& state, WPARAM which, LPARAM lParam) {
  const int ms = (short)LOWORD(lParam);
  if (which == TTDT_AUTOMATIC) {
    const int initial = ms < 0 ? kDefaultInitialDelayMs : ms;
    state.delaysMs[TTDT_INITIAL] = initial;
    state.delaysMs[TTDT_RESHOW] = initial / 5;
    state.delaysMs[TTDT_AUTOPOP] = initial * 10;
  } else if (which == TTDT_INITIAL || which == TTDT_RESHOW || which == TTDT_AUTOPOP) {
    state.delaysMs[which] = ms < 0 ? kDefaultDelaysMs[which] : ms;
  }
}

QWidget* CreateToolTipWidget(WindowRecord& record, QWidget*) {
  record.state = std::make_unique<ToolTipState>();
  auto* label = new QLabel(nullptr, Qt::ToolTip);
  label->setMargin(2);
  label->setStyleSheet(QStringLiteral("background: #ffffe1; color: black; border: 1px solid black;"));
  return label;
}

LRESULT ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  auto* state = record->State<ToolTipState>();
  switch (message) {
    case TTM_SETMAXTIPWIDTH: {
      int old = state->maxWidth;
      state->maxWidth = (int)lParam;
      return old;
    }
    case TTM_GETMAXTIPWIDTH:
      return state->maxWidth;
    case TTM_SETDELAYTIME:
      SetDelay(*state, wParam, lParam);
      return 0;
    case TTM_GETDELAYTIME:
      return wParam == TTDT_INITIAL || wParam == TTDT_RESHOW || wParam == TTDT_AUTOPOP ? state->delaysMs[wParam] : 0;
    case WM_TIMER:
      if (wParam == kHideTimer) {
        HideToolTip();
        return 0;
      }
      if (wParam != kShowTimer) return 0;
      KillTimer(hwnd, kShowTimer);
      if (state->pending) {
        state->pending = false;
        ShowNow(hwnd, *record, state->pendingText, state->pendingAt);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HWND g_toolTip = nullptr;

}  // namespace

const WindowClass& ToolTipClass() {
  static const WindowClass cls{TOOLTIPS_CLASSW, &ToolTipProc, &CreateToolTipWidget, nullptr, 0, 0};
  return cls;
}

HWND ProcessToolTip() {
  if (!IsWindow(g_toolTip)) g_toolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  return g_toolTip;
}

namespace {

void ShowNow(HWND tip, WindowRecord& record, const std::u16string& text, POINT screen) {
  auto* label = qobject_cast<QLabel*>(record.widget.data());
  if (!label) return;
  record.text = text;
  int maxWidth = record.State<ToolTipState>()->maxWidth;
  label->setWordWrap(maxWidth >= 0);
  if (maxWidth >= 0) label->setMaximumWidth(maxWidth); else label->setMaximumWidth(QWIDGETSIZE_MAX);
  label->setText(ToQt(text));
  label->adjustSize();
  QSize size = label->sizeHint();
  if (maxWidth >= 0) size.setWidth(std::min(size.width(), maxWidth));
  SetWindowPos(tip, nullptr, screen.x, screen.y + 20, size.width(), label->heightForWidth(size.width()) > 0 ? label->heightForWidth(size.width()) : size.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(tip, SW_SHOWNA);
  SetTimer(tip, kHideTimer, (UINT)record.State<ToolTipState>()->delaysMs[TTDT_AUTOPOP], nullptr);
}

}  // namespace

void ShowToolTip(const std::u16string& text, POINT screen) {
  const bool another = !ShownToolTipText().empty();
  HideToolTip();
  HWND tip = ProcessToolTip();
  WindowRecord* record = FindWindowRecord(tip);
  if (!record) return;
  auto* state = record->State<ToolTipState>();
  state->pending = true;
  state->pendingText = text;
  state->pendingAt = screen;
  SetTimer(tip, kShowTimer, (UINT)state->delaysMs[another ? TTDT_RESHOW : TTDT_INITIAL], nullptr);
}

bool ToolTipPending() {
  WindowRecord* record = FindWindowRecord(g_toolTip);
  return record && record->State<ToolTipState>()->pending;
}

void HideToolTip() {
  if (!IsWindow(g_toolTip)) return;
  KillTimer(g_toolTip, kShowTimer);
  KillTimer(g_toolTip, kHideTimer);
  ShowWindow(g_toolTip, SW_HIDE);
  if (WindowRecord* record = FindWindowRecord(g_toolTip)) {
    record->text.clear();
    record->State<ToolTipState>()->pending = false;
  }
}

std::u16string ShownToolTipText() {
  WindowRecord* record = FindWindowRecord(g_toolTip);
  return record && IsWindowVisible(g_toolTip) ? record->text : u"";
}
