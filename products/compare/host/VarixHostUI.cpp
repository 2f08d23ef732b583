// A shown log line goes back through the installed slots as an OK box, so a host that
// scripts boxes sees it.
#include "host/VarixHostUI.h"

#include "core/hostui/KRVProgress.h"

HUIVALUE VarixHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind != HUI_LOG) return ProgressHostUICallback(kind, a, b);
  if (a >= VARIX_SHOWN_LOG_LEVEL) SendHostUI(HUI_MESSAGE_BOX, b, HUI_BOX_OK);
  return 0;
}
