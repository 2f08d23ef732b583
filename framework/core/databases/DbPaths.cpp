// Server and file parts of database paths, read from open handles or split from texts.
#include "core/databases/DbPaths.h"

#include <cstring>

#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"

namespace {

bool IsPathSeparator(char c) { return c == '/' || c == ':' || c == '\\'; }

}  // namespace

KRVSTATUS GetDbCanonicalPath(DBHANDLE db, CKRVString* out) {
  char canonical[DB_PATH_SIZE] = {};
  KRVSTATUS status = DbPathGet(db, canonical, nullptr);
  if (status == NOERROR && out) out->AssignCString(canonical);
  return status;
}

KRVSTATUS SplitNetPath(const char* path, CKRVString* server, CKRVString* file) {
  char serverPart[DB_PATH_PART_BUFFER] = {}, filePart[DB_PATH_PART_BUFFER] = {};
  KRVSTATUS status =
      PathSplitNetwork(path, nullptr, 0, serverPart, sizeof serverPart, filePart, sizeof filePart);
  // The parts go into local buffers first, so a failed split leaves the caller's strings as they
  // were.
  if (status != NOERROR) return status;
  if (server) server->AssignCString(serverPart);
  if (file) file->AssignCString(filePart);
  return NOERROR;
}

// Outputs are filled as the steps succeed: if DbPathGet fails, isDirectory is already set, and if
// the last split fails, server and file are set too.
KRVSTATUS GetDbServerAndFile(DBHANDLE db, bool* isDirectory, CKRVString* server, CKRVString* file,
                             CKRVString* expandedFile) {
  uint16_t kind = 0;
  KRVSTATUS status = DbKindGet(db, &kind);
  if (status != NOERROR) return status;
  if (isDirectory) *isDirectory = kind == DB_KIND_DIRECTORY;
  char canonical[DB_PATH_SIZE] = {}, expanded[DB_PATH_SIZE] = {};
  status = DbPathGet(db, canonical, expanded);
  if (status != NOERROR) return status;
  status = SplitNetPath(canonical, server, file);
  if (status != NOERROR) return status;
  return SplitNetPath(expanded, nullptr, expandedFile);
}

KRVSTATUS GetDbServerAndFileByPath(const char* server, const char* filePath, bool* isDirectory, CKRVString* file,
                                   CKRVString* expandedFile) {
  char path[DB_PATH_PART_BUFFER] = {};
  KRVSTATUS status = PathBuildNetwork(nullptr, server, filePath, path, sizeof path);
  if (status != NOERROR) return status;
  DBHANDLE db = NULLHANDLE;
  status = DbOpenByPath(path, &db);
  if (status != NOERROR) return status;
  status = GetDbServerAndFile(db, isDirectory, nullptr, file, expandedFile);
  // Reached whether or not the query succeeded, so the handle opened here is released on both
  // outcomes.
  DbClose(db);
  return status;
}

// "dir/sub/a.nsf" gives "dir/sub/" and "a.nsf"; "dir/" gives "dir/" and an empty name; "/a.nsf"
// gives an empty directory and "/a.nsf".
void SplitPathDirectory(const char* path, CKRVString* directory, CKRVString* name) {
  const size_t length = strlen(path);
  size_t nameStart = 0;
  // `at` is one past the character examined, so the unsigned counter can stop at 0 without
  // wrapping, and an empty path skips the loop.
  for (size_t at = length; at > 0; --at) {
    if (IsPathSeparator(path[at - 1])) {
      // A separator in first place leaves the whole path as the name.
      nameStart = at - 1 == 0 ? 0 : at;
      break;
    }
  }
  if (directory) directory->Assign(path, nameStart);
  if (name) name->AssignCString(path + nameStart);
}
