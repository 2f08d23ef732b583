// The progress bar class: range, position and step, shown by a QProgressBar.
#include <QProgressBar>

#include "commctrl.h"
#include "window_record.h"

namespace {

// Defaults of a new progress bar: range 0-100, step 10.
struct ProgressState : ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
};

// Puts the state into the record along with the bar, so SyncProgress has a range and position to
// copy. Text is switched off because QProgressBar would otherwise draw a percentage.
QWidget* CreateProgressWidget(WindowRecord& record, QWidget* parent) {
  record.state = std::make_unique<ProgressState>();
  auto* bar = new QProgressBar(parent);
  bar->setTextVisible(false);
  bar->setOrientation((record.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
  return bar;
}

// Copies the state one way into the bar and does nothing when the record holds no QProgressBar.
void SyncProgress(WindowRecord& record) {
  auto* bar = qobject_cast<QProgressBar*>(record.widget);
  if (!bar) return;
  auto* state = record.State<ProgressState>();
  // A high limit below the low one collapses to an empty range at low, the same rule SetPos clamps
  // by.
  bar->setRange(state->low, std::max(state->low, state->high));
  bar->setValue(state->pos);
}

// Keeps the stored position inside the range and returns the previous one. The inner max is needed
// because std::clamp is undefined when its upper bound is below its lower.
int SetPos(HWND hwnd, ProgressState& state, int pos) {
  int old = state.pos;
  state.pos = std::clamp(pos, state.low, std::max(state.low, state.high));
  SyncWidget(hwnd);
  return old;
}

LRESULT SetRange(HWND hwnd, ProgressState& state, int low, int high) {
  LRESULT old = MAKELRESULT(state.low, state.high);
  state.low = low;
  state.high = high;
  // Setting the position to itself clamps it to the new limits and refreshes the bar: position 80
  // under a new range of 0-50 becomes 50.
  SetPos(hwnd, state, state.pos);
  return old;
}

LRESULT ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  auto& state = *record->State<ProgressState>();
  switch (message) {
    case PBM_SETRANGE:
      // Both limits are unsigned 16-bit halves here, so negative or larger limits need
      // PBM_SETRANGE32.
      return SetRange(hwnd, state, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
      return SetRange(hwnd, state, (int)wParam, (int)lParam);
    case PBM_GETRANGE:
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{state.low, state.high};
      return wParam ? state.low : state.high;
    case PBM_SETPOS:
      return SetPos(hwnd, state, (int)wParam);
    case PBM_DELTAPOS:
      return SetPos(hwnd, state, state.pos + (int)wParam);
    case PBM_GETPOS:
      return state.pos;
    case PBM_SETSTEP: {
      int old = state.step;
      state.step = (int)wParam;
      return old;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts again from the beginning.
      int next = state.pos + state.step;
      // With range 0-100 and step 10, position 95 gives 105, which becomes 0 + 5 = 5.
      if (next > state.high) next = state.low + (next - state.high);
      // A negative step wraps the other way: position 5 with step -10 gives -5, which becomes 100
      // - 5 = 95.
      if (next < state.low) next = state.high - (state.low - next);
      return SetPos(hwnd, state, next);
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

const WindowClass& ProgressClass() {
  static const WindowClass cls{PROGRESS_CLASSW, &ProgressProc, &CreateProgressWidget, &SyncProgress, 0, 0};
  return cls;
}
