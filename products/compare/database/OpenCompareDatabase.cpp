// Opening compared databases by path.
#include "database/OpenCompareDatabase.h"

#include "core/databases/DbPaths.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"

// Builds a network path where needed, opens the database and refuses a directory; the handle goes
// to its owner before the kind is checked, so a later failure still leaves it to be closed there.
STATUS OpenCompareDatabase(const char* path, CINAPDbHandle& db) {
  DBHANDLE handle = NULLHANDLE;
  if (STATUS status = DbOpenByPath(path, &handle)) return status;
  db.handle = handle;
  db.owns = true;
  uint16_t kind = 0;
  if (STATUS status = DbKindGet(handle, &kind)) return status;
  return (kind & DB_KIND_DIRECTORY) ? STATUS_PATH_IS_DIRECTORY : NOERROR;
}

STATUS OpenCompareDatabase(const CKRVString& server, const CKRVString& file, CINAPDbHandle& db) {
  char path[DB_PATH_PART_BUFFER] = {};
  if (STATUS status = PathBuildNetwork(nullptr, server.GetText(), file.GetText(), path, sizeof path)) return status;
  return OpenCompareDatabase(path, db);
}

bool SameDatabaseFile(DBHANDLE a, DBHANDLE b) {
  DBFILEID first{}, second{};
  // An id that cannot be read gives false, just like two different files. Both numbers must match,
  // as an inode number is unique only within its device.
  return DbFileIdGet(a, &first) == NOERROR && DbFileIdGet(b, &second) == NOERROR && first.Device == second.Device &&
         first.Inode == second.Inode;
}
