// Database identities: the database id, replication information, replica look-up by
// location and new originator ids.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "db/database.h"
#include "db/unique_ids.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "runtime/text_out.h"
#include "store/file_check.h"
#include "store/staged_name.h"
#include "text/path_text.h"

namespace {

using namespace rivov;
namespace fs = std::filesystem;

STATUS ReadReplicaInfo(DatabaseFile& file, DBREPLICAINFO* info) {
  std::vector<uint8_t> bytes;
  if (STATUS status = file.GetBlob(header_key::kReplicaInfo, &bytes)) return status;
  // The blob is the raw image of the structure, so any other length counts as damage and nothing
  // is copied into `info`.
  if (bytes.size() != sizeof(DBREPLICAINFO)) return STATUS_DB_DAMAGED;
  std::memcpy(info, bytes.data(), sizeof(DBREPLICAINFO));
  return NOERROR;
}

bool SameId(const DBID& a, const DBID& b) { return std::memcmp(&a, &b, sizeof(DBID)) == 0; }

}  // namespace

RIVOV_API STATUS DbIdGet(DBHANDLE db, DBID* id) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  DBID value;
  if (STATUS status = DatabaseIdOf(*file, &value)) return status;
  // `id` may be null: the value is read first, so the call then only tells whether the database
  // has a readable id. DbReplicationInfoGet treats its `info` the same way.
  if (id) *id = value;
  return NOERROR;
}

RIVOV_API STATUS DbReplicationInfoGet(DBHANDLE db, DBREPLICAINFO* info) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  DBREPLICAINFO value;
  if (STATUS status = ReadReplicaInfo(*file, &value)) return status;
  if (info) *info = value;
  return NOERROR;
}

RIVOV_API STATUS DbReplicationInfoSet(DBHANDLE db, const DBREPLICAINFO* info) {
  if (!info) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // Stores the structure byte for byte, which is the layout and length that ReadReplicaInfo
  // expects. The fields are not checked.
  return file->SetBlob(header_key::kReplicaInfo,
                       std::span(reinterpret_cast<const uint8_t*>(info), sizeof(DBREPLICAINFO)));
}

RIVOV_API STATUS DbPathByReplicaId(DBHANDLE location, const DBID* replica_id, char* path, uint16_t size) {
  if (!replica_id) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<Database> where = FindDatabase(location);
  if (!where) return STATUS_INVALID_HANDLE;
  // A handle of an open database is valid but has nothing below it to search, so the answer is not
  // found instead of an invalid handle.
  if (where->kind != DB_KIND_DIRECTORY) return STATUS_FILE_NOT_FOUND;
  std::error_code error;
  const fs::path root(where->location.absolute);
  // Walks all folders below the directory and stops at the first match; the iteration order is
  // unspecified, so with several replicas present any of them may be returned. Folders without
  // read permission are skipped, and an error while advancing ends the search as not found.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The tests run in this order so that other files are ruled out before a database is opened; a
    // nonzero status from CheckDatabaseFile rules a file out too.
    if (!it->is_regular_file(error) || IsStagedName(it->path().filename().string()) ||
        CheckDatabaseFile(it->path().string()))
      continue;  // a database still in the making is no replica yet
    std::unique_ptr<DatabaseFile> file;
    DBREPLICAINFO info;
    // A database that cannot be opened or has no usable replica information is passed over and
    // does not end the search. `file` is local to the loop body, so each candidate is released
    // before the next one.
    if (DatabaseFile::Open(it->path().string(), &file) || ReadReplicaInfo(*file, &info)) continue;
    if (SameId(info.ID, *replica_id)) {
      // The path is given relative to the directory of `location`, in platform form, not as an
      // absolute path.
      CopyTextOut(PlatformPath(fs::relative(it->path(), root, error).generic_string()), path, size);
      return NOERROR;
    }
  }
  return STATUS_FILE_NOT_FOUND;
}

RIVOV_API STATUS DbOidGenerate(DBHANDLE db, ORIGINATORID* oid) {
  if (!oid) return STATUS_ARGUMENT_INVALID;
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  DBID db_id;
  // The new originator id is built from this database's own id, so a database whose id cannot be
  // read gets none and `oid` stays unchanged.
  if (STATUS status = DatabaseIdOf(*file, &db_id)) return status;
  *oid = NewOid(db_id);
  return NOERROR;
}
