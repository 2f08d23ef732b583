// Questions and boxes of a run go to the host callback (kind 513), which answers them;
// the host decides how they are shown.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

// The product message `id`, formatted with `name` (may be null when it takes none), asked
// with the box type; the host's answer (HUI_RESULT_*).
HUIVALUE AskHost(KRVSTATUS id, uint32_t boxType, const char* name = nullptr);
