/*
 * Finds the configuration database from the ini settings and keeps the list of disabled locations
 * there. When the location is forced, the path is a fixed file name on the server of a given
 * database; otherwise each named location has its own path setting, unless the list disables it. A
 * null or empty location name stands for the current location. Nothing is cached here, so each
 * call reads the settings again.
 */
#include "engine/config/ConfigLocation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/servers/Location.h"
#include "core/settings/CommaList.h"
#include "core/settings/SuiteSettings.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

namespace {

// Bytes of the disabled list considered, and of the parts of a network path.
constexpr size_t DISABLED_LIST_MAX_BYTES = 1024;
constexpr size_t NET_PART_BUFFER = 1024;

CKRVString LocationOrCurrent(const char* location) {
  if (location && *location) return CKRVString(location);
  CKRVString current;
  GetCurrentLocationName(&current);
  return current;
}

// The disabled locations, without empty pieces.
std::vector<CKRVString> ReadDisabledList() {
  CKRVString text;
  std::vector<CKRVString> list;
  if (!ReadIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_LOCATION_DISABLED, &text)) return list;
  SplitCommaList(CKRVString(text.GetText(), DISABLED_LIST_MAX_BYTES), list);
  std::erase_if(list, [](const CKRVString& entry) { return entry.IsEmpty(); });
  return list;
}

// Replaces the whole setting, so callers must pass the complete list and not just a change.
KRVSTATUS WriteDisabledList(const std::vector<CKRVString>& list) {
  CKRVString text;
  JoinListWithCommas(&text, list);
  return WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_LOCATION_DISABLED, text);
}

// The path setting of a named location: 0 with the path, or 68914 when there is none.
KRVSTATUS ReadLocationPath(const CKRVString& location, CKRVString& path) {
  // The key is the common prefix with the location's name appended, one setting per location. A
  // missing and an empty value give the same status, and `path` is then left untouched.
  const CKRVString key = CKRVString::Concat(CKRVString(NOLVA_KEY_CONFIG_DB), location);
  CKRVString value;
  if (!ReadIniString(NOLVA_SETTINGS_SECTION, key, &value) || value.IsEmpty()) return MSG_NOLVA_CONFIG_DB_UNAVAILABLE;
  path = value;
  return NOERROR;
}

}  // namespace

bool IsConfigLocationForced() { return ReadIniInt(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION) == 1; }

// A failed lookup gives an empty name, just as a path without a server part does;
// ConfiguredServerName treats both alike and falls back to ServerOwnName.
CKRVString DatabaseServerName(DBHANDLE db) {
  char canonical[DB_PATH_SIZE] = {};
  if (DbPathGet(db, canonical, nullptr) != NOERROR) return CKRVString();
  char server[NET_PART_BUFFER] = {}, file[NET_PART_BUFFER] = {};
  if (PathSplitNetwork(canonical, nullptr, 0, server, sizeof server, file, sizeof file) != NOERROR) return CKRVString();
  return CKRVString(server);
}

CKRVString ServerOwnName() {
  char name[NET_PART_BUFFER] = {};
  // The kit type is tested first, so outside a server installation the variable is not even read.
  if (KitType() != KIT_TYPE_SERVER || !EnvironmentGetText(SERVER_NAME_VARIABLE, name, sizeof name)) return CKRVString();
  return CKRVString(name);
}

CKRVString ConfiguredServerName(DBHANDLE db) {
  const CKRVString server = DatabaseServerName(db);
  return server.IsEmpty() ? ServerOwnName() : server;
}

// Every failure ends in an empty path, with no reason given; GetConfigDbPathFromIni returns a
// status instead. In forced mode a null `db` also gives an empty path, and the disabled list plays
// no part.
CKRVString GetConfigDatabasePath(DBHANDLE db) {
  if (IsConfigLocationForced()) {
    if (!db) return CKRVString();
    char path[NET_PART_BUFFER] = {};
    if (PathBuildNetwork(nullptr, DatabaseServerName(db), NOLVA_FORCED_CONFIG_FILE, path, sizeof path) != NOERROR)
      return CKRVString();
    return CKRVString(path);
  }
  // The location is looked up once and the forced setting is not read again.
  const CKRVString location = LocationOrCurrent(nullptr);
  CKRVString path;
  if (FindInList(ReadDisabledList(), location) || ReadLocationPath(location, path) != NOERROR) return CKRVString();
  return path;
}

// The disabled test comes first, so a location that is disabled while the setting is forced
// reports MSG_NOLVA_LOCATION_DISABLED. `path` is set only when NOERROR is returned.
KRVSTATUS GetConfigDbPathFromIni(const char* location, CKRVString& path) {
  if (IsLocationDisabled(location)) return MSG_NOLVA_LOCATION_DISABLED;
  if (IsConfigLocationForced()) return MSG_NOLVA_CONFIG_LOCATION_FORCED;
  return ReadLocationPath(LocationOrCurrent(location), path);
}

bool IsLocationDisabled(const char* location) {
  return FindInList(ReadDisabledList(), LocationOrCurrent(location));
}

// Entries are compared whole, so enabling "Home" leaves "HomeOffice" listed, and a name
// already listed is not added twice.
KRVSTATUS SetLocationEnabled(const char* location, bool enable) {
  const CKRVString name = LocationOrCurrent(location);
  std::vector<CKRVString> list = ReadDisabledList();
  const bool listed = FindInList(list, name);
  // True when the list already agrees: enabling an unlisted name compares true with true and
  // returns without writing. Enabling a listed one compares true with false and goes on.
  if (enable == !listed) return NOERROR;
  if (enable) std::erase_if(list, [&](const CKRVString& entry) { return std::strcmp(entry, name) == 0; });
  else list.push_back(name);
  return WriteDisabledList(list);
}
