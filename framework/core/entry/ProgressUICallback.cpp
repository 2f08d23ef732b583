// The products' host callback: log lines filtered by the product's level, progress in the
// framework's window, questions to the framework.
#include "core/entry/ProgressUICallback.h"

#include "core/hostui/KRVProgress.h"

namespace {

// Module-wide like the callback slots it serves: one run at a time per process.
int g_logThreshold = HUI_LEVEL_WARNING;

}  // namespace

void SetProgressLogThreshold(int level) { g_logThreshold = level; }

int ProgressLogThreshold() { return g_logThreshold; }

HUIVALUE ProgressUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b) {
  if (kind != HUI_LOG) return ProgressHostUICallback(kind, a, b);
  if (static_cast<int>(a) >= g_logThreshold) SendHostUI(HUI_MESSAGE_BOX, b, HUI_BOX_OK);
  return 0;
}
