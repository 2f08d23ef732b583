// The location lookup of a check run: the headline and bookmark databases of the current
// location, found once in the address book's "($Locations)" documents and kept for the run.
#pragma once
#include <cstdint>

#include "rivov/types.h"

// Buffers of the two paths, as the location document's items are read.
enum : uint16_t { LOCATION_PATH_SIZE = 256 };

struct LocationLookup {
  bool found = false;
  NOTEID noteId = 0;  // the location document found
  char headlinePath[LOCATION_PATH_SIZE] = {};
  char bookmarkPath[LOCATION_PATH_SIZE] = {};
};

// True when the two paths are available: the search ran now (whether or not a document
// matched) or had found a location document before. False when "NAMES" or "LOCATION" is
// not set or the address book does not open.
bool FindLocationDatabases(LocationLookup* lookup);
