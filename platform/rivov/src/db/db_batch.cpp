// Write batches on a database handle: its file's connection commits the saves and deletes
// of the batch together.
#include "db/database.h"
#include "rivov/db.h"

using namespace rivov;

RIVOV_API STATUS DbBatchBegin(DBHANDLE db) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->BeginBatch();
}

RIVOV_API STATUS DbBatchEnd(DBHANDLE db) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  return file->EndBatch();
}
