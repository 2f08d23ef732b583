// Opening and closing databases and directories, and what a handle tells about itself.
#include <sys/stat.h>

#include "db/database.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "rivov/time.h"
#include "runtime/text_out.h"
#include "store/time_key.h"
#include "text/path_text.h"

namespace {

using namespace rivov;

// Both halves must be absent. A time with just one absent half still counts as a time and is
// compared through TimeKey.
bool IsNoTime(const TIMEDATE& time) { return time.Innards[0] == TIME_PART_ABSENT && time.Innards[1] == TIME_PART_ABSENT; }

// Hands the database over to the handle table. On failure `db` is not written, so it keeps the
// NULLHANDLE that the callers stored before they began.
STATUS Register(std::shared_ptr<Database> database, DBHANDLE* db) {
  DBHANDLE handle = AddDatabase(std::move(database));
  if (!handle) return STATUS_OUT_OF_MEMORY;
  *db = handle;
  return NOERROR;
}

}  // namespace

// Works in three steps: the path text becomes a location, the location an open database, and the
// database a handle. A handle exists only when all three succeed, and the caller ends it with
// DbClose.
RIVOV_API STATUS DbOpenByPath(const char* path, DBHANDLE* db) {
  if (!db) return STATUS_ARGUMENT_INVALID;
  *db = NULLHANDLE;
  DbLocation location;
  if (STATUS status = ResolveDbPath(path, &location)) return status;
  std::shared_ptr<Database> database;
  if (STATUS status = OpenLocation(location, &database)) return status;
  return Register(std::move(database), db);
}

RIVOV_API STATUS DbOpenExtended(const char* path, uint16_t options, TIMEDATE* changed_since, DBHANDLE* db) {
  if (!db) return STATUS_ARGUMENT_INVALID;
  *db = NULLHANDLE;
  DbLocation location;
  if (STATUS status = ResolveDbPath(path, &location)) return status;
  std::shared_ptr<Database> database;
  if (STATUS status = OpenLocation(location, &database)) return status;
  // The time check needs a database file; a location opened without one goes straight to
  // registration and leaves `changed_since` alone.
  if (database->file && changed_since) {
    int64_t modified = 0;
    if (STATUS status = database->file->GetInt(header_key::kClock, 0, &modified)) return status;
    // An equal time counts as unmodified: with the clock at 500, a caller passing 500 gets
    // STATUS_NOT_MODIFIED, while one passing 499 gets a handle and 500 as the new time. The
    // unmodified case returns before a handle is made and keeps the caller's time.
    if (!IsNoTime(*changed_since) && modified <= TimeKey(*changed_since)) return STATUS_NOT_MODIFIED;
    *changed_since = TimeFromKey(modified);
  }
  return Register(std::move(database), db);
}

// Opens the location of `db` a second time and registers the result under a handle of its own,
// which needs its own DbClose.
RIVOV_API STATUS DbOpenForWorker(DBHANDLE db, DBHANDLE* worker) {
  if (!worker) return STATUS_ARGUMENT_INVALID;
  *worker = NULLHANDLE;
  std::shared_ptr<Database> database = FindDatabase(db);
  if (!database) return STATUS_INVALID_HANDLE;
  std::shared_ptr<Database> second;
  if (STATUS status = OpenLocation(database->location, &second)) return status;
  return Register(std::move(second), worker);
}

// Removes the handle from the table. A call that already fetched the database holds a shared
// pointer, so the object outlives the handle until that call ends.
RIVOV_API STATUS DbClose(DBHANDLE db) { return RemoveDatabase(db) ? NOERROR : STATUS_INVALID_HANDLE; }

// No sizes are passed, so each buffer the caller supplies must hold DB_PATH_SIZE bytes.
// FindTemplate passes null for `expanded` when it needs just the canonical form.
RIVOV_API STATUS DbPathGet(DBHANDLE db, char* canonical, char* expanded) {
  std::shared_ptr<Database> database = FindDatabase(db);
  if (!database) return STATUS_INVALID_HANDLE;
  CopyTextOut(CanonicalPath(database->location), canonical, DB_PATH_SIZE);
  CopyTextOut(PlatformPath(database->location.absolute), expanded, DB_PATH_SIZE);
  return NOERROR;
}

RIVOV_API STATUS DbKindGet(DBHANDLE db, uint16_t* kind) {
  std::shared_ptr<Database> database = FindDatabase(db);
  if (!database) return STATUS_INVALID_HANDLE;
  if (kind) *kind = database->kind;
  return NOERROR;
}

RIVOV_API STATUS DbFileIdGet(DBHANDLE db, DBFILEID* id) {
  std::shared_ptr<Database> database = FindDatabase(db);
  if (!database) return STATUS_INVALID_HANDLE;
  struct stat info;
  // The file is looked up by its path at the time of the call, so one that was moved or removed
  // after opening gives STATUS_FILE_NOT_FOUND. Device and inode together identify a file, whatever
  // path leads to it.
  if (stat(database->location.absolute.c_str(), &info) != 0) return STATUS_FILE_NOT_FOUND;
  if (id) {
    id->Device = static_cast<uint64_t>(info.st_dev);
    id->Inode = static_cast<uint64_t>(info.st_ino);
  }
  return NOERROR;
}

RIVOV_API int NSFDbIsRemote(DBHANDLE db) {
  std::shared_ptr<Database> database = FindDatabase(db);
  // An invalid handle answers 0, just as a local database does; a caller that must tell them apart
  // needs another call. The test is whether the location names a server.
  return database && !database->location.server.empty();
}

RIVOV_API STATUS DbClassGet(DBHANDLE db, uint16_t* db_class) {
  int64_t value = 0;
  if (STATUS status = DatabaseHeaderInt(db, header_key::kClass, &value)) return status;
  if (db_class) *db_class = static_cast<uint16_t>(value);
  return NOERROR;
}
