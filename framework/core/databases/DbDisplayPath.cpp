// The display path of a database from its information text and its canonical path.
#include "core/databases/DbDisplayPath.h"

#include <string>

#include "core/databases/DbPaths.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace {

// The title is read into this many bytes (NUL included).
constexpr uint16_t DB_TITLE_BUFFER = 384;

}  // namespace

KRVSTATUS GetDbDisplayPath(DBHANDLE db, uint32_t flags, CKRVString* out) {
  char info[DB_INFO_SIZE] = {};
  KRVSTATUS status = DbInfoGet(db, info, sizeof info);
  if (status != NOERROR) return status;
  char title[DB_TITLE_BUFFER] = {};
  DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  CKRVString canonical, server, file;
  status = GetDbCanonicalPath(db, &canonical);
  if (status != NOERROR) return status;
  status = SplitNetPath(canonical, &server, &file);
  if (status != NOERROR) return status;

  std::string text = title;
  if (!(flags & DB_DISPLAY_NO_SERVER)) text.append(" / ").append(server.IsEmpty() ? "Local" : server.GetText());
  if (flags & DB_DISPLAY_WITH_FILE) text.append(" (").append(file.GetText()).append(")");
  *out = CKRVString(text.data(), text.size());
  return NOERROR;
}
