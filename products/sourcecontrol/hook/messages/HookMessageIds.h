// Ids of the messages only the database hook shows (texts in HookMessages.cpp); the
// refusals it shares with the library are the engine's. Callers compare these, so the
// values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// The save of an element nobody holds, and a watch decision that failed.
constexpr KRVSTATUS MSG_HOOK_DISABLED_FOR_DATABASE = 68879;  // "Nolva! could not initialise ..."
constexpr KRVSTATUS MSG_HOOK_ASK_CHECK_OUT = 68968;          // "Nolva!: %s is not checked out. Would you ..."
constexpr KRVSTATUS MSG_HOOK_OLDER_VERSION = 68988;          // "Nolva!: %s is not checked out.\n..."
