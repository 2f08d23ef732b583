// DbCheck: a database file's store looked at whole, without opening it as a database:
// the file's header, SQLite's integrity check, the schema against the platform's, and
// every note and item row checked as a read checks it. Each problem found is reported as
// a line of text.
#include <cstdio>
#include <string>

#include "db/db_path.h"
#include "rivov/db.h"
#include "rivov/status.h"
#include "store/database_file.h"
#include "store/file_check.h"
#include "store/row_check.h"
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
  // A line that is no problem (rows written before there were sums).
  void Remark(const std::string& text) const {
    if (report_) report_(text.c_str(), context_);
  }
  int problems() const { return problems_; }

  // `what` could not be read, for the reason SQLite gives.
  void Unreadable(Connection& connection, const char* what) {
    Problem(std::string(what) + ": cannot be read (" + sqlite3_errmsg(connection.get()) + ")");
  }

  // Runs `sql`, whose single column describes one problem per row.
  void Rows(Connection& connection, const char* sql, const char* what) {
    Query query = connection.Prepare(sql);
    if (!query.ok()) return Unreadable(connection, what);
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW) Problem(std::string(what) + ": " + query.Text(0));
    if (rc != SQLITE_DONE) Unreadable(connection, what);
  }

 private:
  DBCHECKPROC report_;
  void* context_;
  int problems_ = 0;
};

std::string NoteText(int64_t id) {
  char text[24];
  std::snprintf(text, sizeof text, "note NT%08X", static_cast<unsigned>(id));
  return text;
}

// What a file's header says about row sums.
SumRule ReadSumRule(Connection& connection, bool summed) {
  SumRule rule{summed, kBeforeAllTimes};
  Query query = connection.Prepare("SELECT value FROM header WHERE key = ?1");
  if (!summed || !query.ok()) return rule;
  query.Bind(1, std::string_view(header_key::kSumsFrom));
  if (query.Step() == SQLITE_ROW && query.Type(0) == SQLITE_INTEGER) rule.required_after = query.Int(0);
  return rule;
}

// What the check says of rows written before rows had sums.
constexpr const char* kUnsummedRemark =
    " written before rows had checksums; each gets its checksum when it is next saved";

void CheckNoteRows(Connection& connection, const SumRule& rule, Checker& checker) {
  Query query = connection.Prepare(rule.summed ? NOTE_ROW_SELECT("notes.sum") " FROM notes ORDER BY id"
                                               : NOTE_ROW_SELECT("NULL") " FROM notes ORDER BY id");
  if (!query.ok()) return checker.Unreadable(connection, "notes");
  int64_t unsummed = 0;
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    NoteRowRead row;
    if (!ReadNoteRow(query, 0, &row, true)) {
      checker.Problem("notes: note row " + query.Text(0) + " cannot be read");
      continue;
    }
    const bool required = rule.Required(row.columns.modified);
    if (const char* fault = NoteRowFault(row, required))
      checker.Problem("notes: " + NoteText(row.columns.id) + ": " + fault);
    unsummed += !row.has_sum && !required;
  }
  if (rc != SQLITE_DONE) checker.Unreadable(connection, "notes");
  if (unsummed && rule.summed) checker.Remark("notes: " + std::to_string(unsummed) + kUnsummedRemark);
}

// Item rows with their note: stored, with a sum; numbered from 0 without a gap.
void CheckItemRows(Connection& connection, const SumRule& rule, Checker& checker) {
  Query query = connection.Prepare(
      rule.summed ? "SELECT i.note, notes.id IS NOT NULL, notes.sum IS NOT NULL, i.seq, i.name, i.flags, i.type, "
                    "i.value, i.sum FROM items i LEFT JOIN notes ON notes.id = i.note ORDER BY i.note, i.seq"
                  : "SELECT i.note, notes.id IS NOT NULL, 0, i.seq, i.name, i.flags, i.type, i.value, NULL "
                    "FROM items i LEFT JOIN notes ON notes.id = i.note ORDER BY i.note, i.seq");
  if (!query.ok()) return checker.Unreadable(connection, "items");
  int64_t note = -1, next_seq = 0;
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    ItemRowRead row;
    if (query.Type(0) != SQLITE_INTEGER || !ReadItemRow(query, 3, query.Int(0), &row, true)) {
      checker.Problem("items: item " + query.Text(3) + " of note row " + query.Text(0) + " cannot be read");
      continue;
    }
    if (row.columns.note != note) next_seq = 0;
    note = row.columns.note;
    const std::string item = "items: item " + std::to_string(row.columns.seq) + " of " + NoteText(note) + ": ";
    if (row.columns.seq != next_seq) checker.Problem(item + "the items before it are missing");
    next_seq = row.columns.seq + 1;
    if (query.Int(1) == 0) checker.Problem(item + "its note is not stored");
    if (const char* fault = ItemRowFault(row, query.Int(2) != 0)) checker.Problem(item + fault);
  }
  if (rc != SQLITE_DONE) checker.Unreadable(connection, "items");
}

void CheckOpenStore(Connection& connection, Checker& checker) {
  checker.Rows(connection, "SELECT integrity_check FROM pragma_integrity_check WHERE integrity_check != 'ok'",
               "store");
  std::string difference;
  bool summed = false;
  if (SchemaDifference(connection, &difference, &summed) != NOERROR) {
    checker.Problem("schema: cannot be read");
    return;
  }
  for (size_t start = 0; start < difference.size();) {
    const size_t end = difference.find('\n', start);
    checker.Problem("schema: " + difference.substr(start, end - start));
    start = end + 1;
  }
  if (!difference.empty()) return;
  if (!summed) checker.Remark(std::string("notes: all") + kUnsummedRemark);
  const SumRule rule = ReadSumRule(connection, summed);
  CheckNoteRows(connection, rule, checker);
  CheckItemRows(connection, rule, checker);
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
