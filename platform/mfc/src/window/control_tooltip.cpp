// The tooltip window (tooltips_class32): one per process, shown below the pointer with
// the text a tool gives once the pointer has rested for the initial delay; lines break at
// "\n" and at the maximum width when one is set.
#include <QLabel>

#include "window_record.h"

namespace {

constexpr int kDefaultInitialDelayMs = 500;
constexpr UINT_PTR kShowTimer = 1;

struct ToolTipState : ControlState {
  int maxWidth = -1;  // -1: no limit
  int initialDelayMs = kDefaultInitialDelayMs;
  bool pending = false;  // waiting for the initial delay to show `pendingText`
  std::u16string pendingText;
  POINT pendingAt{};
};

void ShowNow(HWND tip, WindowRecord& record, const std::u16string& text, POINT screen);

// TTM_SETDELAYTIME: only the initial delay counts here (the automatic one sets it too).
void SetDelay(ToolTipState& state, WPARAM which, LPARAM lParam) {
  if (which != TTDT_INITIAL && which != TTDT_AUTOMATIC) return;
  int ms = (short)LOWORD(lParam);
  state.initialDelayMs = ms < 0 ? kDefaultInitialDelayMs : ms;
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
      return wParam == TTDT_INITIAL ? state->initialDelayMs : 0;
    case WM_TIMER:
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
}

}  // namespace

void ShowToolTip(const std::u16string& text, POINT screen) {
  HideToolTip();
  HWND tip = ProcessToolTip();
  WindowRecord* record = FindWindowRecord(tip);
  if (!record) return;
  auto* state = record->State<ToolTipState>();
  state->pending = true;
  state->pendingText = text;
  state->pendingAt = screen;
  SetTimer(tip, kShowTimer, (UINT)state->initialDelayMs, nullptr);
}

void ShowPendingToolTip() {
  if (IsWindow(g_toolTip) && FindWindowRecord(g_toolTip)->State<ToolTipState>()->pending) SendMessage(g_toolTip, WM_TIMER, kShowTimer, 0);
}

void HideToolTip() {
  if (!IsWindow(g_toolTip)) return;
  KillTimer(g_toolTip, kShowTimer);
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
