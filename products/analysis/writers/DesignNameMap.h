// The design elements of a database by kind: the search callback that collects their titles
// (and finds the "$TemplateBuild" shared field) and the writer of one kind's titles.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/search.h"
#include "rivov/types.h"

// Design kind -> titles, each title at most once (exactly) per kind.
typedef std::map<DesignElementKind, std::vector<CKRVString>> DesignNameMap;

// What the callback fills while the search runs over one database.
struct DesignNameSearch {
  DBHANDLE db = NULLHANDLE;
  DesignNameMap names;
  std::map<DesignElementKind, std::unordered_set<std::string>> seen;  // titles already in names
  NOTEID templateBuildField = 0;  // the shared field titled "$TemplateBuild", 0 when none
};

// The search callback (context: a DesignNameSearch); a note that cannot be opened ends the
// search with the platform's status, otherwise 0.
STATUS CollectDesignNamesCallback(void* context, const SEARCH_MATCH* match, const void* summary);

// The titles of `kind`, sorted and with duplicates dropped ignoring case, as a text list;
// the item is deleted first and stays so when the map has none of the kind.
void WriteMappedProperty(NOTEHANDLE note, const char* itemName, DesignElementKind kind, const DesignNameMap& names);
