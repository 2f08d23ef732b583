// Design refresh: find the database's design template on a server by its template name
// and let it replace the database's design, reporting each replaced note.
#include <strings.h>

#include <cstring>
#include <string>

#include "db/database.h"
#include "db/note_transfer.h"
#include "db/template_design.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/status.h"

namespace {

using namespace rivov;

// The buffer starts zeroed, so a field that cannot be read comes back as "". DesignRefresh treats
// that as having no template.
std::string InfoField(const char* info, uint16_t field) {
  char value[DB_INFO_FIELD_MAX + 1] = {};
  DbInfoFieldGet(info, field, value, sizeof value);
  return value;
}

// An empty server means this machine and adds no separator. With an empty file, "srv" becomes
// "srv!!", which names the server's data root.
std::string NetworkPath(const std::string& server, const std::string& file) {
  return server.empty() ? file : server + "!!" + file;
}

// Carries FindTemplate's criteria into the search callback and the path it finds back out.
struct TemplateSearch {
  std::string design_class;
  std::string own_path;  // the refreshed database, never its own template
  std::string path;      // relative to the server's root, "" until found
};

// Called for each entry of the directory search. It compares the entry's own template name with
// the one wanted, ignoring case, and ends the search at the first match by returning
// STATUS_STOPPED.
STATUS MatchTemplate(void* context, const SEARCH_MATCH*, const void* summary) {
  auto* search = static_cast<TemplateSearch*>(context);
  char info[DB_INFO_SIZE] = {};
  char path[DB_PATH_SIZE] = {};
  SummaryValueGetText(summary, "$Info", info, sizeof info);
  SummaryValueGetText(summary, "$Path", path, sizeof path);
  if (strcasecmp(InfoField(info, INFOFIELD_CLASS).c_str(), search->design_class.c_str()) != 0) return NOERROR;
  // A database can carry the very template name it inherits from, and would then match itself.
  if (strcasecmp(path, search->own_path.c_str()) == 0) return NOERROR;
  search->path = path;
  return STATUS_STOPPED;
}

// Opens the template named `design_class` on `server`, other than `db` itself.
STATUS FindTemplate(const std::string& server, const std::string& design_class, DBHANDLE db, DBHANDLE* template_db) {
  char canonical[DB_PATH_SIZE] = {};
  DbPathGet(db, canonical, nullptr);
  // Search results give paths without a server, so the server part is dropped before comparing:
  // "srv!!apps/a" becomes "apps/a". A local path has no separator and is used whole.
  const char* own = std::strstr(canonical, "!!");
  DBHANDLE root = NULLHANDLE;
  if (STATUS status = DbOpenByPath(NetworkPath(server, "").c_str(), &root)) return status;
  TemplateSearch search{design_class, own ? own + 2 : canonical, ""};
  STATUS status = DbSearch(root, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_FILETYPE,
                           FILE_CLASS_ANY_DATABASE | FILE_CLASS_RECURSE, nullptr, MatchTemplate, &search, nullptr);
  // Closed before the status is examined, so the root handle is released on every outcome.
  DbClose(root);
  // STATUS_STOPPED means the callback found its template and counts as success here; whether
  // `path` was filled decides the rest.
  if (status && status != STATUS_STOPPED) return status;
  if (search.path.empty()) return STATUS_DESIGN_TEMPLATE_NOT_FOUND;
  return DbOpenByPath(NetworkPath(server, search.path).c_str(), template_db);
}

}  // namespace

RIVOV_API STATUS DesignRefresh(const char* server, DBHANDLE db, uint32_t flags, DESIGNABORTPROC abort_check,
                               DESIGNMSGPROC message) {
  std::shared_ptr<DatabaseFile> target;
  if (STATUS status = DatabaseFileOf(db, &target)) return status;
  char info[DB_INFO_SIZE] = {};
  if (STATUS status = DbInfoGet(db, info, sizeof info)) return status;
  // This field names the template the database inherits from. It is matched against the
  // INFOFIELD_CLASS field of the candidates, which names the template they are.
  std::string design_class = InfoField(info, INFOFIELD_DESIGN_CLASS);
  if (design_class.empty()) return STATUS_DESIGN_TEMPLATE_NOT_FOUND;

  DBHANDLE template_db = NULLHANDLE;
  if (STATUS status = FindTemplate(server ? server : "", design_class, db, &template_db)) return status;
  std::shared_ptr<DatabaseFile> source;
  // From here on errors are kept in `status` instead of returned at once, so that the template
  // handle is always closed below.
  STATUS status = DatabaseFileOf(template_db, &source);
  if (!status) {
    status = ApplyTemplateDesign(*source, *target, [&](const StoredNote& note) -> STATUS {
      // The abort check comes before the message, so a note at which the user stops is not
      // announced. A nonzero status from `message` is passed on in the same way.
      if (abort_check && abort_check()) return STATUS_STOPPED;
      if (!message) return NOERROR;
      std::string line = "Refreshing design note '" + StoredText(note, FIELD_TITLE) + "'";
      return message(line.c_str(), nullptr);
    });
  }
  DbClose(template_db);
  return status;
}
