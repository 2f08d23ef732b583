// Ids of the source-control library's own messages (texts in NolvaMessages.cpp); the
// engine's are in engine/messages/NolvaEngineMessageIds.h. The values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Comparing an element with its previous version.
constexpr KRVSTATUS MSG_NOLVA_CURRENT_VERSION = 68901;   // "Current Version"
constexpr KRVSTATUS MSG_NOLVA_PREVIOUS_VERSION = 69004;  // "Previous Version"
constexpr KRVSTATUS MSG_NOLVA_NOTE_IS_NEW = 69011;       // "This note is new so there is no previous version ..."
