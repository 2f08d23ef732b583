// Routing the host requests of the library manager's windows, kind by kind.
#include "holb/HolbrineHostUICallback.h"

#include "core/hostui/KRVProgress.h"
#include "holb/AInfoView.h"

namespace {

HUIVALUE ClearLog(AInfoView* view, HUIVALUE, HUIVALUE) {
  if (view) view->GetLog().ClearLog();
  return 0;
}

HUIVALUE LogLine(AInfoView* view, HUIVALUE, HUIVALUE b) {
  if (view) view->ShowLogLine(reinterpret_cast<const char*>(b));
  return 0;
}

HUIVALUE Nothing(AInfoView*, HUIVALUE, HUIVALUE) { return 0; }

// A progress request the framework sends that shows nothing here.
constexpr uint16_t HUI_PROGRESS_UNUSED = 257;

// Kinds answered here; the progress kinds go to the framework's window, the rest to its
// default handling.
struct Route {
  uint16_t kind;
  HUIVALUE (*handle)(AInfoView* view, HUIVALUE a, HUIVALUE b);
};
constexpr Route ROUTES[] = {
    {HOLB_HUI_CLEAR_LOG, ClearLog},
    {HUI_LOG, LogLine},
    {HUI_PROGRESS_UNUSED, Nothing},
    {HUI_STATUS_TEXT, Nothing},
};

bool IsProgressKind(uint16_t kind) { return kind >= HUI_PROGRESS_OPEN && kind <= HUI_PROGRESS_CLOSE; }

}  // namespace

HUIVALUE HolbrineHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* user) {
  for (const Route& route : ROUTES)
    if (route.kind == kind) return route.handle(static_cast<AInfoView*>(user), a, b);
  if (IsProgressKind(kind)) return ProgressHostUICallback(kind, a, b);
  return DefaultHostUICallback(kind, a, b);
}
