// The display path of a database from its information text and its canonical path.
#include "core/databases/DbDisplayPath.h"

#include <string>

#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"

namespace {

// The title is read into this many bytes (NUL included).
constexpr uint16_t DB_TITLE_BUFFER = 384;
// Server and file parts of a split path.
constexpr uint32_t PATH_PART_BUFFER = 260;

}  // namespace

KRVSTATUS GetDbDisplayPath(DBHANDLE db, uint32_t flags, CKRVString* out) {
  char info[DB_INFO_SIZE] = {};
  KRVSTATUS status = DbInfoGet(db, info, sizeof info);
  if (status != NOERROR) return status;
  char title[DB_TITLE_BUFFER] = {};
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  char canonical[DB_PATH_SIZE] = {};
  status = DbPathGet(db, canonical, nullptr);
  if (status != NOERROR) return status;
  char server[PATH_PART_BUFFER] = {}, file[PATH_PART_BUFFER] = {};
  status = PathSplitNetwork(canonical, nullptr, 0, server, sizeof server, file, sizeof file);
  if (status != NOERROR) return status;

  std::string text = title;
  if (!(flags & DB_DISPLAY_NO_SERVER)) text.append(" / ").append(server[0] ? server : "Local");
  if (flags & DB_DISPLAY_WITH_FILE) text.append(" (").append(file).append(")");
  *out = CKRVString(text.data(), text.size());
  return NOERROR;
}
