// How the hook tells the user why an update was refused: a box through the host callback
// on a client; on a server, where nobody answers a box, a console line instead.
#pragma once
#include <cstdint>

#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageTable.h"

// Message `id` formatted with its arguments, in a box of `style` (a client) or as a
// console line (a server, answered as if the box said No). The box's answer.
HUIVALUE ShowHookMessage(uint32_t style, KRVSTATUS id, ...);
// The text of a status in an OK box (the same rule for a server).
void ShowHookStatus(KRVSTATUS status);
// A text already formatted, by the same rule.
HUIVALUE ShowHookText(uint32_t style, const char* text);
// Whether this process is a server.
bool IsServerProcess();
