// The run's requests, by kind, to the progress window.
#include "dialogs/SearchHostUICallback.h"

#include "dialogs/DAXRNProgressDialog.h"
#include "run/SearchRun.h"

namespace {

// The value is the window pointer that HUI_PROGRESS_OPEN returned, carried by the run as a plain
// number.
CDAXRNProgressDialog* WindowOf(HUIVALUE a) { return reinterpret_cast<CDAXRNProgressDialog*>(a); }
const char* TextOf(HUIVALUE value) { return reinterpret_cast<const char*>(value); }

using Handler = HUIVALUE (*)(HUIVALUE a, HUIVALUE b);
// The lambdas in the table capture nothing themselves, so they convert to plain function pointers
// and the table can be constexpr.
struct KindHandler {
  uint16_t kind;
  Handler handle;
};

// Requests for the current window do nothing while none is open.
template <typename Action>
HUIVALUE OnCurrent(Action action) {
  if (CDAXRNProgressDialog* window = CDAXRNProgressDialog::Current()) action(window);
  return 0;
}
// For requests that carry a window: a zero value falls back to the current window, and without one
// the request does nothing.
template <typename Action>
HUIVALUE OnWindow(HUIVALUE a, Action action) {
  CDAXRNProgressDialog* window = a ? WindowOf(a) : CDAXRNProgressDialog::Current();
  if (window) action(window);
  return 0;
}

// After HUI_PROGRESS_CLOSE the window is deleted, so the run must not send its value again.
// HUI_LOG takes its text from b, while HUI_STATUS_TEXT takes it from a.
constexpr KindHandler kHandlers[] = {
    {HUI_LOG, [](HUIVALUE, HUIVALUE b) { return OnCurrent([b](auto* w) { w->AddLogLine(TextOf(b)); }); }},
    {HUI_PROGRESS_OPEN,
     [](HUIVALUE a, HUIVALUE) {
       // A window that could not be made gives 0. Later requests carrying that 0 then go to the
       // current window, if there is one.
       return reinterpret_cast<HUIVALUE>(CDAXRNProgressDialog::Open(reinterpret_cast<SearchRun*>(a)));
     }},
    {HUI_PROGRESS_RANGE,
     [](HUIVALUE a, HUIVALUE b) { return OnWindow(a, [b](auto* w) { w->SetRange(static_cast<int>(b)); }); }},
    {HUI_PROGRESS_POS,
     [](HUIVALUE a, HUIVALUE b) { return OnWindow(a, [b](auto* w) { w->SetPosition(static_cast<int>(b)); }); }},
    {HUI_PROGRESS_STEP, [](HUIVALUE a, HUIVALUE) { return OnWindow(a, [](auto* w) { w->Step(); }); }},
    {HUI_PROGRESS_TEXT1,
     [](HUIVALUE a, HUIVALUE b) { return OnWindow(a, [b](auto* w) { w->SetMessage(TextOf(b)); }); }},
    {HUI_STATUS_TEXT, [](HUIVALUE a, HUIVALUE) { return OnCurrent([a](auto* w) { w->SetMessage(TextOf(a)); }); }},
    {HUI_PROGRESS_CLOSE, [](HUIVALUE a, HUIVALUE) { return OnWindow(a, [](auto* w) { w->FinishAndWait(); }); }},
};

}  // namespace

// The kinds in the table are answered here, even when no window is open; a kind not found there
// goes to the default callback with its values unchanged.
HUIVALUE SearchHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  for (const KindHandler& handler : kHandlers)
    if (handler.kind == kind) return handler.handle(a, b);
  return DefaultHostUICallback(kind, a, b);
}
