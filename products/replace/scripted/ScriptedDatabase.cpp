// The scripted calls' database: path checks, network form and opening.
#include "scripted/ScriptedDatabase.h"

#include "core/databases/DbPaths.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "messages/DaxrMessageIds.h"
#include "rivov/db.h"
#include "rivov/names.h"

// The null test stands first, so the two reads of the first character are reached only with a
// string.
bool IsValidScriptedPath(const char* path) { return path && *path && *path != '!'; }

// `path` must not be null, because it is read at once; `out` is set only when both steps succeed.
KRVSTATUS NetworkPath(const char* path, CKRVString* out) {
  while (*path == ' ') ++path;
  CKRVString server, file;
  if (const KRVSTATUS status = SplitNetPath(path, &server, &file)) return status;
  char built[DB_PATH_PART_BUFFER] = {};
  if (const STATUS status = PathBuildNetwork(nullptr, server.GetText(), file.GetText(), built, sizeof built))
    return status;
  out->SetCString(built);
  return 0;
}

KRVSTATUS OpenScriptedDatabase(const char* path, const char* givenPath, CINAPDbHandle* database) {
  if (const STATUS status = DbOpenByPath(path, &database->handle)) {
    // A status that already carries the bit is not logged a second time.
    if (!(status & STATUS_REPORTED_BIT)) {
      CKRVString text;
      LoadMessageString(status, &text);
      ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_OPEN_ERROR, text.GetText(), givenPath);
    }
    return status | STATUS_REPORTED_BIT;
  }
  // Ownership is taken before the directory check, so a refused directory's handle is owned too.
  database->owns = true;
  uint16_t kind = DB_KIND_DATABASE;
  // When the kind can't be read, the database is accepted.
  if (DbKindGet(database->handle, &kind) == NOERROR && kind == DB_KIND_DIRECTORY) return MSG_REPORT_DB_IS_DIRECTORY;
  return 0;
}
