// ProfiledModule: one instrumented procedure and where its code lives (database, note,
// item, record), as the hook registers it and the snapshot file carries it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "common/FunctionKey.h"
#include "core/string/KRVString.h"

// Sizes of the platform's database id and time value, stored as they are.
enum : uint32_t { PROFILED_DB_ID_BYTES = 8, PROFILED_NOTE_TIME_BYTES = 8 };

struct ProfiledModule {
  FunctionKey key;
  CKRVString databasePath;
  uint8_t databaseId[PROFILED_DB_ID_BYTES] = {};
  uint32_t noteId = 0;
  // 0 for an object-code item; the 1-based script record of a rich-text item.
  int32_t recordIndex = 0;
  uint8_t noteTime[PROFILED_NOTE_TIME_BYTES] = {};
  uint32_t procedureFlags = 0;
  CKRVString itemName;
  CKRVString noteTitle;
  CKRVString procedureName;  // "Class::Member" for a class member
  CKRVString moduleName;     // display name of the module
};

// Procedures by key, each record owned by the map.
using ProfiledModuleMap = std::map<FunctionKey, std::unique_ptr<ProfiledModule>>;
