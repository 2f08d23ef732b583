// DbCheck: a database file's store looked at whole, without opening it as a database:
// the file's header, SQLite's integrity check, the schema against the platform's, every
// note, item and object row checked as a read checks it, and every object a note names.
// Each problem found is reported as a line of text.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "attach/object_reference.h"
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

// What a file's header says about the checks its rows carry.
SumRule ReadSumRule(Connection& connection, RowChecks checks) {
  SumRule rule{checks, kBeforeAllTimes, kBeforeAllTimes};
  Query query = connection.Prepare("SELECT value FROM header WHERE key = ?1");
  if (checks == RowChecks::kNone || !query.ok()) return rule;
  const std::pair<const char*, int64_t*> starts[] = {{header_key::kSumsFrom, &rule.sums_after},
                                                     {header_key::kDigestsFrom, &rule.digests_after}};
  for (const auto& [key, after] : starts) {
    query.Bind(1, std::string_view(key));
    if (query.Step() == SQLITE_ROW && query.Type(0) == SQLITE_INTEGER) *after = query.Int(0);
    query.Reset();
  }
  return rule;
}

// What the check says of rows written before rows had checksums.
constexpr const char* kUnsummedRemark =
    " written before rows had checksums; each gets its checksum when it is next saved";

// What the check says of a file whose objects have no checksums yet.
constexpr const char* kUnsummedObjectsRemark =
    "objects: written before objects had checksums; they get theirs at the file's next write";

// Note rows one by one, then as a whole against the count and digest the header keeps.
void CheckNoteRows(Connection& connection, const SumRule& rule, Checker& checker) {
  static constexpr const char* kSelect[] = {NOTE_ROW_SELECT("NULL", "NULL") " FROM notes ORDER BY id",
                                            NOTE_ROW_SELECT("notes.sum", "NULL") " FROM notes ORDER BY id",
                                            NOTE_ROW_SELECT("notes.sum", "notes.items_sum") " FROM notes ORDER BY id"};
  Query query = connection.Prepare(kSelect[static_cast<int>(rule.checks)]);
  if (!query.ok()) return checker.Unreadable(connection, "notes");
  int64_t unsummed = 0, count = 0, digest = 0;
  bool all_read = true;
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    ++count;
    NoteRowRead row;
    if (!ReadNoteRow(query, 0, &row, true)) {
      checker.Problem("notes: note row " + query.Text(0) + " cannot be read");
      all_read = false;
      continue;
    }
    digest ^= NoteDigestPart(row);
    if (const char* fault = NoteRowFault(row, rule))
      checker.Problem("notes: " + NoteText(row.columns.id) + ": " + fault);
    unsummed += !row.has_sum && !rule.SumRequired(row.columns.modified);
  }
  if (rc != SQLITE_DONE) return checker.Unreadable(connection, "notes");
  if (unsummed && rule.checks != RowChecks::kNone)
    checker.Remark("notes: " + std::to_string(unsummed) + kUnsummedRemark);
  if (rule.checks != RowChecks::kFull || !all_read) return;
  Query kept = connection.Prepare(
      "SELECT (SELECT value FROM header WHERE key = ?1), (SELECT value FROM header WHERE key = ?2)");
  if (!kept.ok()) return checker.Unreadable(connection, "header");
  kept.Bind(1, std::string_view(header_key::kNoteCount));
  kept.Bind(2, std::string_view(header_key::kNoteDigest));
  if (kept.Step() != SQLITE_ROW) return checker.Unreadable(connection, "header");
  if (kept.Int(0) != count)
    checker.Problem("notes: the file holds " + std::to_string(count) + " note rows where its header counts " +
                    std::to_string(kept.Int(0)));
  else if (kept.Int(1) != digest)
    checker.Problem("notes: the note rows are not the ones the file's header names");
}

// Item rows with their note: stored, with a sum; numbered from 0 without a gap; and, for a
// note row with an item digest, all there. The walk is over notes, so a note whose every
// item row is gone is met too.
void CheckItemRows(Connection& connection, const SumRule& rule, Checker& checker) {
  static constexpr const char* kSelect[] = {
      "SELECT i.note, notes.id IS NOT NULL, 0, i.seq, i.name, i.flags, i.type, i.value, NULL, NULL "
      "FROM items i LEFT JOIN notes ON notes.id = i.note ORDER BY i.note, i.seq",
      "SELECT i.note, notes.id IS NOT NULL, notes.sum IS NOT NULL, i.seq, i.name, i.flags, i.type, i.value, i.sum, "
      "NULL FROM items i LEFT JOIN notes ON notes.id = i.note ORDER BY i.note, i.seq",
      "SELECT notes.id, 1, notes.sum IS NOT NULL, i.seq, i.name, i.flags, i.type, i.value, i.sum, notes.items_sum "
      "FROM notes LEFT JOIN items i ON i.note = notes.id UNION ALL "
      "SELECT i.note, 0, 0, i.seq, i.name, i.flags, i.type, i.value, i.sum, NULL FROM items i "
      "WHERE NOT EXISTS(SELECT 1 FROM notes WHERE notes.id = i.note) ORDER BY 1, 4"};
  Query query = connection.Prepare(kSelect[static_cast<int>(rule.checks)]);
  if (!query.ok()) return checker.Unreadable(connection, "items");
  int64_t note = -1, next_seq = 0;
  bool has_digest = false;
  int64_t digest = 0;
  std::vector<int64_t> sums;
  const auto end_note = [&] {
    if (has_digest && ItemsDigest(sums) != digest)
      checker.Problem("items: " + NoteText(note) + ": its item rows are not the ones its note row names");
    sums.clear();
  };
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    if (query.Type(0) != SQLITE_INTEGER) {
      checker.Problem("items: item " + query.Text(3) + " of note row " + query.Text(0) + " cannot be read");
      continue;
    }
    if (query.Int(0) != note) {
      if (note != -1) end_note();
      note = query.Int(0);
      next_seq = 0;
      has_digest = query.Type(9) == SQLITE_INTEGER;
      digest = has_digest ? query.Int(9) : 0;
    }
    if (query.Type(3) == SQLITE_NULL) continue;  // a note without item rows
    ItemRowRead row;
    if (!ReadItemRow(query, 3, note, &row, true)) {
      checker.Problem("items: item " + query.Text(3) + " of note row " + query.Text(0) + " cannot be read");
      continue;
    }
    sums.push_back(row.sum);
    const std::string item = "items: item " + std::to_string(row.columns.seq) + " of " + NoteText(note) + ": ";
    if (row.columns.seq != next_seq) checker.Problem(item + "the items before it are missing");
    next_seq = row.columns.seq + 1;
    if (query.Int(1) == 0) checker.Problem(item + "its note is not stored");
    if (const char* fault = ItemRowFault(row, query.Int(2) != 0)) checker.Problem(item + fault);
  }
  if (note != -1) end_note();
  if (rc != SQLITE_DONE) checker.Unreadable(connection, "items");
}

// What the check keeps of an object row.
struct ObjectRow {
  const char* fault = nullptr;
  int64_t size = 0;
  bool named = false;
};

// Object rows, each against its checksum.
std::map<int64_t, ObjectRow> ReadObjectRows(Connection& connection, bool sums_required, Checker& checker) {
  static constexpr const char* kSelect[] = {"SELECT id, data, NULL FROM objects ORDER BY id",
                                            "SELECT id, data, sum FROM objects ORDER BY id"};
  std::map<int64_t, ObjectRow> objects;
  Query query = connection.Prepare(kSelect[sums_required]);
  if (!query.ok()) {
    checker.Unreadable(connection, "objects");
    return objects;
  }
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    const int64_t id = query.Int(0);
    objects[id] = {ObjectRowFault(query, 1, id, sums_required), static_cast<int64_t>(query.BlobView(1).size())};
  }
  if (rc != SQLITE_DONE) checker.Unreadable(connection, "objects");
  return objects;
}

// Objects: each object row against its checksum, and each object a live note names: there
// and whole, an attachment's as long as the attachment says. A damaged object is named by
// the notes and items that name it.
void CheckObjects(Connection& connection, bool sums_required, Checker& checker) {
  std::map<int64_t, ObjectRow> objects = ReadObjectRows(connection, sums_required, checker);
  if (!sums_required && !objects.empty()) checker.Remark(kUnsummedObjectsRemark);
  Query query = connection.Prepare(
      "SELECT i.note, i.type, i.value FROM items i JOIN notes ON notes.id = i.note "
      "WHERE i.type = ?1 AND notes.deleted = 0 ORDER BY i.note, i.seq");
  if (!query.ok()) return checker.Unreadable(connection, "objects");
  query.Bind(1, int64_t{TYPE_OBJECT});
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) {
    ObjectReference reference;
    if (query.Type(2) != SQLITE_BLOB || !ReadObjectReference(TypedValue(TYPE_OBJECT, query.BlobView(2)), &reference))
      continue;  // the item rows' own check names such a value
    const std::string id = std::to_string(reference.id);
    const std::string named = "objects: " + NoteText(query.Int(0)) + ": " + ObjectText(reference) +
                              (reference.is_file ? " (object " + id + "): " : ": ");
    const auto found = objects.find(reference.id);
    if (found == objects.end()) {
      checker.Problem(named + "it is missing");
      continue;
    }
    ObjectRow& object = found->second;
    object.named = true;
    if (object.fault)
      checker.Problem(named + object.fault);
    else if (reference.is_file && object.size != reference.file_size)
      checker.Problem(named + "it holds " + std::to_string(object.size) + " bytes where the attachment has " +
                      std::to_string(reference.file_size));
  }
  if (rc != SQLITE_DONE) checker.Unreadable(connection, "objects");
  for (const auto& [id, object] : objects)
    if (object.fault && !object.named) checker.Problem("objects: object " + std::to_string(id) + ": " + object.fault);
}

void CheckOpenStore(Connection& connection, Checker& checker) {
  checker.Rows(connection, "SELECT integrity_check FROM pragma_integrity_check WHERE integrity_check != 'ok'",
               "store");
  int64_t format = 0;
  if (ReadFormat(connection, &format) != NOERROR) return checker.Problem("header: its format is missing or unknown");
  std::string difference;
  TableChecks checks;
  if (SchemaDifference(connection, format, &difference, &checks) != NOERROR) {
    checker.Problem("schema: cannot be read");
    return;
  }
  for (size_t start = 0; start < difference.size();) {
    const size_t end = difference.find('\n', start);
    checker.Problem("schema: " + difference.substr(start, end - start));
    start = end + 1;
  }
  if (!difference.empty()) return;
  if (checks.rows == RowChecks::kNone) checker.Remark(std::string("notes: all") + kUnsummedRemark);
  if (checks.rows == RowChecks::kFull)
    ForEachHeaderProblem(connection, [&checker](const std::string& problem) { checker.Problem(problem); });
  const SumRule rule = ReadSumRule(connection, checks.rows);
  CheckNoteRows(connection, rule, checker);
  CheckItemRows(connection, rule, checker);
  CheckObjects(connection, checks.object_sums, checker);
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
