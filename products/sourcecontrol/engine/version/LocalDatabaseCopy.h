// A local copy of a controlled database for its version: a new file of the chosen class
// with the design, and as asked the documents, the replica identity and the access list.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// `flags` are COPY_* (VersionOptions.h); an empty title leaves the copy's title alone. Any
// failure after the file was made deletes it; the status is returned.
KRVSTATUS MakeLocalDatabaseCopy(DBHANDLE source, const char* targetPath, const char* title, uint32_t flags,
                                uint16_t dbClass);
