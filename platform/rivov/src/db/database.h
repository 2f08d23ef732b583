// What a database handle stands for: an open database file, or a directory (a data
// root or a folder below it) that file searches and replica look-ups work on.
#pragma once
#include <memory>
#include <string>

#include "db/db_path.h"
#include "rivov/types.h"
#include "store/database_file.h"

namespace rivov {

struct Database {
  uint16_t kind = 0;  // DB_KIND_DATABASE or DB_KIND_DIRECTORY
  DbLocation location;
  std::shared_ptr<DatabaseFile> file;  // databases only
};

// Handles of open databases and directories.
DBHANDLE AddDatabase(std::shared_ptr<Database> database);
std::shared_ptr<Database> FindDatabase(DBHANDLE handle);
std::shared_ptr<Database> RemoveDatabase(DBHANDLE handle);

// The file behind a database handle: STATUS_INVALID_HANDLE for a dead handle,
// STATUS_DB_IS_DIRECTORY for a directory handle.
STATUS DatabaseFileOf(DBHANDLE handle, std::shared_ptr<DatabaseFile>* file);

// An integer of the header of the database behind `handle` (0 when unset).
STATUS DatabaseHeaderInt(DBHANDLE handle, const char* key, int64_t* value);

// Opens what `location` names (a file or a directory); 259 when nothing is there.
STATUS OpenLocation(const DbLocation& location, std::shared_ptr<Database>* database);

// The current time as a storage key.
int64_t NowKey();

}  // namespace rivov
