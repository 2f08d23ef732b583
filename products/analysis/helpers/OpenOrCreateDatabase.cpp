// Opening or making a database from a template.
#include "helpers/OpenOrCreateDatabase.h"

#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "model/QordMessageIds.h"
#include "rivov/db.h"
#include "rivov/status.h"

namespace {

bool IsMissingFile(KRVSTATUS status) { return (status & STATUS_CODE_BITS) == STATUS_FILE_NOT_FOUND; }

}  // namespace

KRVSTATUS OpenOrCreateDatabase(const char* path, const char* title, const char* templatePath, DBHANDLE* db) {
  *db = NULLHANDLE;
  KRVSTATUS status = DbOpenByPath(path, db);
  if (IsMissingFile(status)) {
    *db = NULLHANDLE;
    status = CreateDatabaseFromTemplate(path, title, templatePath, db);
    if (IsMissingFile(status)) status = MSG_QORD_TEMPLATE_MISSING;
  }
  if (status && *db) DbClose(*db);  // a creation that failed late leaves its database open
  if (status) *db = NULLHANDLE;
  return status;
}
