// Ids of the source-control library's own messages (texts in NolvaMessages.cpp); the
// engine's are in engine/messages/NolvaEngineMessageIds.h. The values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Comparing an element with its previous version.
constexpr KRVSTATUS MSG_NOLVA_CURRENT_VERSION = 68901;   // "Current Version"
constexpr KRVSTATUS MSG_NOLVA_PREVIOUS_VERSION = 69004;  // "Previous Version"
constexpr KRVSTATUS MSG_NOLVA_NOTE_IS_NEW = 69011;       // "This note is new so there is no previous version ..."

// The check-out report.
constexpr KRVSTATUS MSG_NOLVA_NO_CONFIG_DATABASE = 68866;   // "Nolva!: No configuration database specified ..."
constexpr KRVSTATUS MSG_NOLVA_DATABASE_PATH_EMPTY = 68037;  // "Database path empty" (the framework's text)
constexpr KRVSTATUS MSG_NOLVA_GENERATING_REPORT = 68894;    // "Generating Nolva! Report"
constexpr KRVSTATUS MSG_NOLVA_DATABASE_NOT_FOUND = 68895;   // "This database was not found at the location ..."
constexpr KRVSTATUS MSG_NOLVA_NOT_FOUND_PREFIX = 68896;     // "Not found: "
constexpr KRVSTATUS MSG_NOLVA_TIME_UNAVAILABLE = 68897;     // "Unavailable"
