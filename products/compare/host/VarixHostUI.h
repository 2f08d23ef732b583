// The compare application's host callback: error lines (level 3 and up) shown in an OK
// box, lower levels dropped, progress in the framework's progress window.
#pragma once
#include "core/hostui/HostUICallback.h"

// Log lines below this level are not shown.
constexpr int VARIX_SHOWN_LOG_LEVEL = HUI_LEVEL_ERROR;

HUIVALUE VarixHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b);
