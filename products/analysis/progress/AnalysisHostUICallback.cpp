// The analysis's host callback, kind by kind.
#include "progress/AnalysisHostUICallback.h"

#include "progress/DBQORDNProgress.h"

namespace {

CDBQORDNProgress* Window(HUIVALUE a) { return reinterpret_cast<CDBQORDNProgress*>(a); }
const char* Text(HUIVALUE b) { return reinterpret_cast<const char*>(b); }

// A line shown is sent as a box through whichever slot is set.
HUIVALUE LogLine(HUIVALUE level, HUIVALUE text) {
  if (level >= QORD_LOG_THRESHOLD) SendHostUI(HUI_MESSAGE_BOX, text, HUI_BOX_OK);
  return 0;
}

HUIVALUE OpenWindow(HUIVALUE, HUIVALUE title) { return reinterpret_cast<HUIVALUE>(CDBQORDNProgress::Open(Text(title))); }

// The progress requests on an open window (a); a null window is ignored.
struct ProgressRoute {
  uint16_t kind;
  void (*apply)(CDBQORDNProgress* window, HUIVALUE b);
};
constexpr ProgressRoute PROGRESS_ROUTES[] = {
    {HUI_PROGRESS_RANGE, [](CDBQORDNProgress* w, HUIVALUE b) { w->SetRange(static_cast<int>(b)); }},
    {HUI_PROGRESS_POS, [](CDBQORDNProgress* w, HUIVALUE b) { w->SetPosition(static_cast<int>(b)); }},
    {HUI_PROGRESS_STEP, [](CDBQORDNProgress* w, HUIVALUE) { w->Step(); }},
    {HUI_PROGRESS_TEXT1, [](CDBQORDNProgress* w, HUIVALUE b) { w->SetTitle(Text(b)); }},
    {HUI_PROGRESS_TEXT2, [](CDBQORDNProgress* w, HUIVALUE b) { w->SetNote(Text(b)); }},
};

}  // namespace

HUIVALUE AnalysisHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  switch (kind) {
    case HUI_LOG:
      return LogLine(a, b);
    case HUI_PROGRESS_OPEN:
      return OpenWindow(a, b);
    case HUI_PROGRESS_CLOSE:
      delete Window(a);
      return 0;
    default:
      break;
  }
  for (const ProgressRoute& route : PROGRESS_ROUTES) {
    if (route.kind != kind) continue;
    if (Window(a)) route.apply(Window(a), b);
    return 0;
  }
  return DefaultHostUICallback(kind, a, b);
}
