// The location document is found by comparing each "($Locations)" document's name with the
// location's name; no formula is built from the setting, so no character in it can change
// what is searched.
#include "location/LocationLookup.h"

#include <cstring>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "core/string/KRVString.h"
#include "core/string/LmbcsText.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/item.h"
#include "rivov/runtime.h"
#include "rivov/search.h"
#include "rivov/textlist.h"

namespace {

// The settings read, the view searched and the items of a location document.
constexpr char kNamesSetting[] = "NAMES";
constexpr char kLocationSetting[] = "LOCATION";
constexpr char kLocationsView[] = "($Locations)";
constexpr char kNameItem[] = "Name";
constexpr char kSourceItem[] = "Source";
constexpr char kBookmarkItem[] = "BookmarkDb";
constexpr char kHeadlineItem[] = "HeadlineDb";
// Settings are read into buffers of this size, as the location paths are.
constexpr uint16_t kSettingSize = 256;

struct LocationSearch {
  LocationLookup* lookup;
  CKRVString locationName;
  CKRVString userName;
};

// "*", or the user's name over the entry's length; an empty entry names nobody.
bool SourceEntryMatches(const char* entry, uint16_t length, const CKRVString& userName) {
  if (length == 1 && entry[0] == '*') return true;
  return length > 0 && length <= userName.GetLength() && std::strncmp(entry, userName, length) == 0;
}

bool SourceMatches(const void* summary, const CKRVString& userName) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, kSourceItem, &type, &value, &length)) return false;
  if (type == TYPE_TEXT) return SourceEntryMatches(static_cast<const char*>(value), length, userName);
  if (type != TYPE_TEXT_LIST || ListCheck(value, LIST_NO_PREFIX, length) != 0) return false;
  const uint16_t count = ListEntryCount(value, LIST_NO_PREFIX);
  for (uint16_t index = 0; index < count; ++index) {
    const char* entry = nullptr;
    uint16_t entryLength = 0;
    if (ListEntryGet(value, LIST_NO_PREFIX, index, &entry, &entryLength) == 0 &&
        SourceEntryMatches(entry, entryLength, userName))
      return true;
  }
  return false;
}

// The first document of the location's name whose source is this user keeps its paths.
STATUS MatchLocation(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<LocationSearch*>(context);
  LocationLookup* lookup = search->lookup;
  CKRVString name;
  if (lookup->found || !summary || ReadSummaryText(summary, kNameItem, name) != 0) return 0;
  // The formula language's text equality, which ignores case.
  if (!SameText(name, static_cast<uint32_t>(name.GetLength()), search->locationName,
                static_cast<uint32_t>(search->locationName.GetLength()), COMPARE_TEXT_NOCASE) ||
      !SourceMatches(summary, search->userName))
    return 0;
  lookup->found = true;
  lookup->noteId = match->ID;
  SummaryValueGetText(summary, kBookmarkItem, lookup->bookmarkPath, sizeof lookup->bookmarkPath);
  SummaryValueGetText(summary, kHeadlineItem, lookup->headlinePath, sizeof lookup->headlinePath);
  return 0;
}

}  // namespace

bool FindLocationDatabases(LocationLookup* lookup) {
  if (lookup->found) return true;
  char names[kSettingSize] = "", location[kSettingSize] = "";
  if (!EnvironmentGetText(kNamesSetting, names, sizeof names) ||
      !EnvironmentGetText(kLocationSetting, location, sizeof location))
    return false;
  DBHANDLE database = 0;
  if (DbOpenByPath(names, &database) != 0) return false;
  const CINAPDbHandle owner(database, true);
  const char* comma = std::strchr(location, ',');
  char userName[kSettingSize] = "";
  UserNameGet(userName, sizeof userName);
  LocationSearch search{lookup, CKRVString(location, comma ? comma - location : std::strlen(location)),
                        CKRVString(userName)};
  DbSearch(database, NULLHANDLE, kLocationsView, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, MatchLocation, &search,
           nullptr);
  return true;
}
