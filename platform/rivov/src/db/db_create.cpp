// Creating databases (empty, from a template, or built through a handle before they take
// their name), applying a template's design, copying notes between databases and deleting
// database files. A database is made under a temporary name and takes its own only whole.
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
#include "store/staged_name.h"
#include "store/time_key.h"

namespace {

using namespace rivov;
namespace fs = std::filesystem;

STATUS ResolveFilePath(const char* path, DbLocation* location) {
  if (STATUS status = ResolveDbPath(path, location)) return status;
  // An empty relative part means the path names no file below the root, so there is nothing to
  // create or delete.
  return location->relative.empty() ? STATUS_PATH_INVALID : NOERROR;
}

// A new database for `path`, open and under its temporary name until it is published.
STATUS CreateStaged(const char* path, uint16_t db_class, bool replace, std::shared_ptr<Database>* made) {
  auto database = std::make_shared<Database>();
  if (STATUS status = ResolveFilePath(path, &database->location)) return status;
  const std::string& absolute = database->location.absolute;
  std::error_code error;
  // Checked apart from `replace`: forcing may replace a file but never a directory.
  if (fs::is_directory(absolute, error)) return STATUS_DB_IS_DIRECTORY;
  if (!replace && fs::exists(absolute, error)) return STATUS_DB_EXISTS;
  // The error is not looked at here; the status of DatabaseFile::Create below decides.
  fs::create_directories(fs::path(absolute).parent_path(), error);
  DatabaseFileSeed seed;
  seed.db_class = db_class;
  // Two separate new ids: the database starts a replica family of its own instead of joining an
  // existing one.
  seed.db_id = NewDbId();
  seed.replica_id = NewDbId();
  seed.now_key = NowKey();
  std::unique_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFile::Create(absolute, seed, replace, &file)) return status;
  database->kind = DB_KIND_DATABASE;
  database->file = std::move(file);
  *made = std::move(database);
  return NOERROR;
}

}  // namespace

RIVOV_API STATUS DbCreateFile(const char* path, uint16_t db_class, int force) {
  std::shared_ptr<Database> database;
  if (STATUS status = CreateStaged(path, db_class, force != 0, &database)) return status;
  // Publishing gives the file its real name. No handle is made, so the database object is released
  // on return.
  return database->file->Publish();
}

RIVOV_API STATUS DbCreateOpen(const char* path, uint16_t db_class, int force, DBHANDLE* db) {
  if (!db) return STATUS_ARGUMENT_INVALID;
  *db = NULLHANDLE;
  std::shared_ptr<Database> database;
  if (STATUS status = CreateStaged(path, db_class, force != 0, &database)) return status;
  *db = AddDatabase(std::move(database));
  // The database behind the returned handle still has its temporary name; the caller fills it and
  // then calls DbCreateFinish.
  return *db ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS DbCreateFinish(DBHANDLE db) {
  std::shared_ptr<DatabaseFile> file;
  if (STATUS status = DatabaseFileOf(db, &file)) return status;
  // Publishing happens once: a database that already has its name, such as one finished before, is
  // refused.
  return file->published() ? STATUS_ARGUMENT_INVALID : file->Publish();
}

RIVOV_API STATUS DbDelete(const char* path) {
  DbLocation location;
  if (STATUS status = ResolveFilePath(path, &location)) return status;
  std::error_code error;
  // False for a directory as well as for a missing path, so both answer STATUS_FILE_NOT_FOUND and
  // a directory is not deleted.
  if (!fs::is_regular_file(location.absolute, error)) return STATUS_FILE_NOT_FOUND;
  return RemoveDatabaseFiles(location.absolute);
}

RIVOV_API STATUS DbNotesCopy(DBHANDLE source, DBHANDLE target, uint16_t class_mask, const TIMEDATE* since) {
  std::shared_ptr<DatabaseFile> from, to;
  if (STATUS status = DatabaseFileOf(source, &from)) return status;
  if (STATUS status = DatabaseFileOf(target, &to)) return status;
  // Without `since`, or when its Innards[1] part is absent, the key lies before all times, so time
  // excludes no note and `class_mask` alone selects.
  int64_t since_key = since && since->Innards[1] != TIME_PART_ABSENT ? TimeKey(*since) : kBeforeAllTimes;
  return CopyNotes(*from, *to, class_mask, since_key);
}

// Builds the new database through the public calls and publishes it last. From the creation on,
// each step runs only while `status` is zero, so the first failure skips the rest and still
// reaches the closing code. `reserved` and `flags` are not read.
RIVOV_API STATUS DbCreateFromTemplate(const char* template_path, const char* path, uint16_t class_mask,
                                      uint16_t reserved, uint32_t flags, DBHANDLE* db) {
  if (!db) return STATUS_ARGUMENT_INVALID;
  *db = NULLHANDLE;
  char found[DB_PATH_SIZE] = {};
  if (STATUS status = DbTemplateFind(template_path, found, sizeof found)) return status;
  DBHANDLE template_db = NULLHANDLE;
  if (STATUS status = DbOpenByPath(found, &template_db)) return status;
  DBHANDLE made = NULLHANDLE;
  // Created without force, so an existing file at `path` ends in STATUS_DB_EXISTS and stays as it
  // is.
  STATUS status = DbCreateOpen(path, DBCLASS_NOTEFILE, 0, &made);
  // The document bit is cleared from the mask, so the template's documents stay behind even when
  // the caller asks for them. The null time means no time limit.
  if (!status) status = DbNotesCopy(template_db, made, class_mask & ~NOTE_CLASS_DOCUMENT, nullptr);
  // The new database inherits its design from the template and is no template itself.
  char info[DB_INFO_SIZE] = {};
  char template_name[DB_INFO_FIELD_MAX + 1] = {};
  if (!status) status = DbInfoGet(template_db, info, sizeof info);
  // The class has to be read before it is emptied below. A template with class "Mail" gives a
  // database with design class "Mail" and an empty class.
  if (!status) status = DbInfoFieldGet(info, INFOFIELD_CLASS, template_name, sizeof template_name);
  if (!status) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_DESIGN_CLASS, template_name);
  if (!status) status = DbInfoFieldSet(info, sizeof info, INFOFIELD_CLASS, "");
  if (!status) status = DbInfoSet(made, info);
  // Comes after the notes and the info are in place, so the file does not appear under its own
  // name half built.
  if (!status) status = DbCreateFinish(made);
  // Closed before the status is examined, so success and failure both release the template.
  DbClose(template_db);
  if (status) {
    // `made` is still null when the creation itself failed.
    if (made) DbClose(made);  // what was made goes with it
    return status;
  }
  *db = made;
  return NOERROR;
}

RIVOV_API STATUS DbTemplateApply(DBHANDLE template_db, DBHANDLE db, uint32_t reserved, uint32_t flags) {
  std::shared_ptr<DatabaseFile> from, to;
  if (STATUS status = DatabaseFileOf(template_db, &from)) return status;
  if (STATUS status = DatabaseFileOf(db, &to)) return status;
  // Both handles must stand for files; a directory handle has already answered
  // STATUS_DB_IS_DIRECTORY above. `reserved` and `flags` are not read.
  return ApplyTemplateDesign(*from, *to, nullptr);
}
