/*
 * Keeps open databases and directories as shared objects behind handles. OpenLocation builds such
 * an object from a resolved location but gives it no handle; AddDatabase does that, and
 * RemoveDatabase takes it out of the table again. Calls that need a file go through
 * DatabaseFileOf, which answers a status for a dead handle or a directory and otherwise shares
 * ownership, so the file stays alive for the caller even if the handle is removed meanwhile.
 */
#include "db/database.h"

#include <sys/stat.h>

#include "handles/handle_table.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "store/time_key.h"
#include "time/time_now.h"

namespace rivov {

namespace {
HandleTable<Database>& Handles() {
  static HandleTable<Database> table(HandleKind::kDatabase);
  return table;
}
}  // namespace

DBHANDLE AddDatabase(std::shared_ptr<Database> database) { return Handles().Add(std::move(database)); }

std::shared_ptr<Database> FindDatabase(DBHANDLE handle) { return Handles().Get(handle); }

std::shared_ptr<Database> RemoveDatabase(DBHANDLE handle) { return Handles().Remove(handle); }

STATUS DatabaseFileOf(DBHANDLE handle, std::shared_ptr<DatabaseFile>* file) {
  std::shared_ptr<Database> database = FindDatabase(handle);
  if (!database) return STATUS_INVALID_HANDLE;
  if (!database->file) return STATUS_DB_IS_DIRECTORY;
  *file = database->file;
  return NOERROR;
}

STATUS DatabaseHeaderInt(DBHANDLE handle, const char* key, int64_t* value) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(handle, &file)) return status;
  return file->GetInt(key, 0, value);
}

STATUS OpenLocation(const DbLocation& location, std::shared_ptr<Database>* database) {
  auto opened = std::make_shared<Database>();
  opened->location = location;
  struct stat info;
  // Every stat failure, a denied access included, is reported as file not found.
  if (stat(location.absolute.c_str(), &info) != 0) return STATUS_FILE_NOT_FOUND;
  if (S_ISDIR(info.st_mode)) {
    opened->kind = DB_KIND_DIRECTORY;
  } else {
    std::unique_ptr<DatabaseFile> file;
    if (STATUS status = DatabaseFile::Open(location.absolute, &file)) return status;
    opened->kind = DB_KIND_DATABASE;
    opened->file = std::move(file);
  }
  *database = std::move(opened);
  return NOERROR;
}

int64_t NowKey() { return TimeKey(Now()); }

}  // namespace rivov
