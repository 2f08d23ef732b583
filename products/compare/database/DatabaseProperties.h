// DatabaseProperties: everything a database's information node shows or compares, read
// from an open database in one go, each value with the status of reading it.
#pragma once
#include <array>
#include <cstdint>

#include "core/string/KRVString.h"
#include "rivov/db.h"

// The information text's fields, in the order they are compared.
constexpr int DATABASE_INFO_FIELDS = 4;

struct DatabaseProperties {
  STATUS infoStatus = 0;
  std::array<CKRVString, DATABASE_INFO_FIELDS> info;  // title, categories, class, design class
  STATUS classStatus = 0;
  uint16_t creationClass = 0;
  STATUS idStatus = 0;
  DBID id{};
  STATUS replicaStatus = 0;
  DBREPLICAINFO replica{};
  STATUS timesStatus = 0;
  TIMEDATE dataModified{}, designModified{};
  STATUS optionsStatus = 0;
  uint32_t options = 0;
  bool hasExtendedOptions = false;  // the platform has the call
  STATUS extendedStatus = 0;
  uint32_t extendedOptions[4] = {};
  STATUS passwordStatus = 0;
  uint16_t passwordLevel = 0;
  bool hasUserActivity = false;  // the activity could be read
};

DatabaseProperties ReadDatabaseProperties(DBHANDLE db);

// The comparison of two sides' properties, test by test in a fixed order: each test marks
// both states 4 (a state is marked only while still 0); the groups up to the access level
// stop at a marked second state. Different database ids mark only the first state and
// make a second state still 0 the same (3). A state nothing marked comes back as 3.
void CompareDatabaseProperties(const DatabaseProperties& a, const DatabaseProperties& b, int32_t* first,
                               int32_t* second);
