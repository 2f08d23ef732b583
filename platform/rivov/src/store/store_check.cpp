// DbCheck: a database file's store looked at whole, without opening it as a database:
// the file's header, SQLite's integrity check, the schema against the platform's, and
// every note and item row readable. Each problem found is reported as a line of text.
#include <string>

#include "db/db_path.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "store/database_file.h"
#include "store/file_check.h"
#include "store/schema.h"
#include "store/sqlite_connection.h"

namespace rivov {
namespace {

class Checker {
 public:
  Checker(DBCHECKPROC report, void* context) : report_(report), context_(context) {}

  void Problem(const std::string& text) {
    ++problems_;
    if (report_) report_(text.c_str(), context_);
  }
  int problems() const { return problems_; }

  // Runs `sql`, whose single column describes one problem per row.
  void Rows(Connection& connection, const char* sql, const char* what) {
    Query query = connection.Prepare(sql);
    if (!query.ok()) {
      Problem(std::string(what) + ": cannot be read (" + sqlite3_errmsg(connection.get()) + ")");
      return;
    }
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) Problem(std::string(what) + ": " + query.Text(0));
    if (rc != SQLITE_DONE) Problem(std::string(what) + ": cannot be read (" + sqlite3_errmsg(connection.get()) + ")");
  }

 private:
  DBCHECKPROC report_;
  void* context_;
  int problems_ = 0;
};

void CheckOpenStore(Connection& connection, Checker& checker) {
  checker.Rows(connection, "SELECT integrity_check FROM pragma_integrity_check WHERE integrity_check != 'ok'",
               "store");
  std::string difference;
  if (SchemaDifference(connection, &difference) != NOERROR) {
    checker.Problem("schema: cannot be read");
  } else {
    for (size_t start = 0; start < difference.size();) {
      const size_t end = difference.find('\n', start);
      checker.Problem("schema: " + difference.substr(start, end - start));
      start = end + 1;
    }
  }
  checker.Rows(connection, "SELECT 'note row ' || quote(id) || ' cannot be read' FROM notes WHERE NOT " NOTE_ROW_READABLE,
               "notes");
  checker.Rows(connection,
               "SELECT 'item ' || quote(seq) || ' of note ' || quote(note) || ' cannot be read' FROM items "
               "WHERE NOT " ITEM_ROW_READABLE,
               "items");
}

}  // namespace
}  // namespace rivov

RIVOV_API STATUS DbCheck(const char* path, DBCHECKPROC report, void* context) {
  using namespace rivov;
  DbLocation location;
  if (STATUS status = ResolveDbPath(path, &location)) return status;
  Checker checker(report, context);
  const STATUS file_status = CheckDatabaseFile(location.absolute);
  if (file_status == STATUS_FILE_NOT_FOUND || file_status == STATUS_DB_NOT_DATABASE) return file_status;
  if (file_status) checker.Problem("file: shorter than its header says");
  Connection connection;
  if (int rc = connection.Open(location.absolute, false)) {
    checker.Problem(std::string("file: cannot be opened (") + sqlite3_errstr(rc) + ")");
  } else {
    CheckOpenStore(connection, checker);
  }
  return checker.problems() ? STATUS_DB_DAMAGED : NOERROR;
}
