// InstrumentTarget: where one item's modules come from, as the hook registers their
// procedures: database (path and id), note (id, sequence time, title), item and, inside
// rich text, the script record. Design-cache notes name the note they were taken from.
#pragma once
#include <cstdint>

#include "common/LSProfileApp.h"
#include "common/ProfiledModule.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

struct InstrumentTarget {
  CKRVString databasePath;
  uint32_t flags = 0;
  uint8_t databaseId[PROFILED_DB_ID_BYTES] = {};
  uint8_t noteTime[PROFILED_NOTE_TIME_BYTES] = {};
  uint32_t noteId = 0;
  int32_t recordIndex = 0;
  CKRVString itemName;    // as registered
  CKRVString noteItem;    // as the note names it
  CKRVString title;
  CKRVString recordName;
  NOTEHANDLE note = NULLHANDLE;
};

// The record of item `itemName` of `note` for `profile` (its server name builds network paths).
InstrumentTarget BuildInstrumentTarget(const CLSProfileApp& profile, NOTEHANDLE note, const char* itemName,
                                       uint32_t flags);

// The database path of `note`, replaced by "$SourceDbPath" for a note of the design cache.
CKRVString NoteDatabasePath(NOTEHANDLE note);
