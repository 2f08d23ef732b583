// Creating databases (empty or from a template), applying a template's design, copying
// notes between databases and deleting database files.
#include <filesystem>
#include <system_error>

#include "db/database.h"
#include "db/note_transfer.h"
#include "db/template_design.h"
#include "db/unique_ids.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/templates.h"
#include "rivov/time.h"
#include "store/time_key.h"

namespace {

using namespace rivov;
namespace fs = std::filesystem;

// The files SQLite keeps beside a database.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

STATUS RemoveDatabaseFiles(const std::string& path) {
  std::error_code error;
  for (const char* suffix : kCompanionSuffixes) {
    fs::remove(path + suffix, error);
    if (error) return STATUS_DB_DELETE_FAILED;
  }
  return NOERROR;
}

STATUS ResolveFilePath(const char* path, DbLocation* location) {
  if (STATUS status = ResolveDbPath(path, location)) return status;
  return location->relative.empty() ? STATUS_PATH_INVALID : NOERROR;
}

}  // namespace

RIVOV_API STATUS DbCreateFile(const char* path, uint16_t db_class, int force) {
  DbLocation location;
  if (STATUS status = ResolveFilePath(path, &location)) return status;
  std::error_code error;
  if (fs::is_directory(location.absolute, error)) return STATUS_DB_IS_DIRECTORY;
  if (fs::exists(location.absolute, error)) {
    if (!force) return STATUS_DB_EXISTS;
    if (STATUS status = RemoveDatabaseFiles(location.absolute)) return status;
  }
  fs::create_directories(fs::path(location.absolute).parent_path(), error);
  DatabaseFileSeed seed;
  seed.db_class = db_class;
  seed.db_id = NewDbId();
  seed.replica_id = NewDbId();
  seed.now_key = NowKey();
  std::unique_ptr<DatabaseFile> file;
  STATUS status = DatabaseFile::Create(location.absolute, seed, &file);
  if (status && status != STATUS_DB_EXISTS) {
    file.reset();
    RemoveDatabaseFiles(location.absolute);  // no half-made file stays behind
  }
  return status;
}

RIVOV_API STATUS DbDelete(const char* path) {
  DbLocation location;
  if (STATUS status = ResolveFilePath(path, &location)) return status;
  std::error_code error;
  if (!fs::is_regular_file(location.absolute, error)) return STATUS_FILE_NOT_FOUND;
  return RemoveDatabaseFiles(location.absolute);
}

RIVOV_API STATUS DbNotesCopy(DBHANDLE source, DBHANDLE target, uint16_t class_mask, const TIMEDATE* since) {
  std::shared_ptr<DatabaseFile> from, to;
  if (STATUS status = DatabaseFileOf(source, &from)) return status;
  if (STATUS status = DatabaseFileOf(target, &to)) return status;
  int64_t since_key = since && since->Innards[1] != TIME_PART_ABSENT ? TimeKey(*since) : kBeforeAllTimes;
  return CopyNotes(*from, *to, class_mask, since_key);
}

RIVOV_API STATUS DbCreateFromTemplate(const char* template_path, const char* path, uint16_t class_mask,
                                      uint16_t reserved, uint32_t flags, DBHANDLE* db) {
  if (!db) return STATUS_ARGUMENT_INVALID;
  *db = NULLHANDLE;
  char found[DB_PATH_SIZE] = {};
  if (STATUS status = DbTemplateFind(template_path, found, sizeof found)) return status;
  DBHANDLE template_db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(found, &template_db)) return status;
  STATUS status = DbCreateFile(path, DBCLASS_NOTEFILE, 0);
  if (!status) status = DbOpenByPath(path, db);
  if (!status) status = DbNotesCopy(template_db, *db, class_mask & ~NOTE_CLASS_DOCUMENT, nullptr);
  // The new database inherits its design from the template and is no template itself.
  char info[DB_INFO_SIZE] = {};
  char template_name[DB_INFO_FIELD_MAX + 1] = {};
  if (!status) status = DbInfoGet(template_db, info, sizeof info);
  if (!status) status = DbInfoFieldGet(info, INFOFIELD_CLASS, template_name, sizeof template_name);
  if (!status) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, template_name);
  if (!status) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_CLASS, "");
  if (!status) status = DbInfoSet(*db, info);
  DbClose(template_db);
  return status;
}

RIVOV_API STATUS DbTemplateApply(DBHANDLE template_db, DBHANDLE db, uint32_t reserved, uint32_t flags) {
  std::shared_ptr<DatabaseFile> from, to;
  if (STATUS status = DatabaseFileOf(template_db, &from)) return status;
  if (STATUS status = DatabaseFileOf(db, &to)) return status;
  return ApplyTemplateDesign(*from, *to, nullptr);
}
