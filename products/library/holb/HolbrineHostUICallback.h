// The library manager's host callback: framework log lines go to the notebook's log page
// (switched to when another page shows), progress to the framework's progress window, and
// questions to the framework's boxes. The framework's HostLogPrintf reaches it.
#pragma once
#include "core/hostui/HostUICallback.h"

class AInfoView;

// The request that empties the log.
constexpr uint16_t HOLB_HUI_CLEAR_LOG = 0;

// `user` is the notebook the log lines go to (null: they are dropped).
HUIVALUE HolbrineHostUICallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* user);

