// Building network paths.
#include "setup/NetworkPath.h"

#include "core/databases/DbPaths.h"
#include "rivov/names.h"

// The path is built in a local buffer first, so `out` changes only once the platform call has
// succeeded.
KRVSTATUS BuildNetPath(const CKRVString& server, const CKRVString& file, CKRVString* out) {
  char path[DB_PATH_PART_BUFFER] = {};
  if (STATUS status = PathBuildNetwork(nullptr, server.GetText(), file.GetText(), path, sizeof path)) return status;
  out->AssignCString(path);
  return 0;
}
