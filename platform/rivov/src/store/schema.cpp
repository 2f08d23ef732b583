#include "store/schema.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "rivov/db.h"
#include "rivov/status.h"
#include "store/database_file.h"

namespace rivov {

namespace {

// Notes keep their header columns; `parent` is the UNID their $REF names (responses).
// Items keep note order in `seq`; several rows may share a name.
constexpr const char* kTables =
    "CREATE TABLE header(key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE notes("
    "  id INTEGER PRIMARY KEY, unid BLOB NOT NULL UNIQUE, oid BLOB NOT NULL,"
    "  class INTEGER NOT NULL, flags INTEGER NOT NULL,"
    "  modified INTEGER NOT NULL, added INTEGER NOT NULL,"
    "  deleted INTEGER NOT NULL DEFAULT 0, parent BLOB);"
    "CREATE INDEX notes_parent ON notes(parent) WHERE parent IS NOT NULL;"
    "CREATE INDEX notes_modified ON notes(modified);"
    "CREATE TABLE items("
    "  note INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL,"
    "  flags INTEGER NOT NULL, type INTEGER NOT NULL, value BLOB NOT NULL,"
    "  PRIMARY KEY(note, seq)) WITHOUT ROWID;"
    "CREATE TABLE objects(id INTEGER PRIMARY KEY, data BLOB NOT NULL);";

// Every row's checksum (NULL in rows written before there were sums), then the item digest
// of note rows and the checksum of header rows. Files made before them get the columns
// added at their first write, so they are added here the same way.
constexpr const char* kAddSums =
    "ALTER TABLE notes ADD COLUMN sum INTEGER;"
    "ALTER TABLE items ADD COLUMN sum INTEGER;";
constexpr const char* kAddDigests =
    "ALTER TABLE notes ADD COLUMN items_sum INTEGER;"
    "ALTER TABLE header ADD COLUMN sum INTEGER;";
constexpr const char* kAddObjectSums = "ALTER TABLE objects ADD COLUMN sum INTEGER;";

}  // namespace

STATUS CreateSchema(Connection& connection) {
  std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += kTables;
  sql += kAddSums;
  sql += kAddDigests;
  sql += kAddObjectSums;
  return StatusFromSqlite(connection.Exec(sql.c_str()));
}

STATUS ReadFormat(Connection& connection, int64_t* format) {
  Query query = connection.Prepare("SELECT value FROM header WHERE key = 'format'");
  if (!query.ok()) {
    // A SQLite file without our tables is not one of our databases.
    int rc = query.prepare_result();
    return rc == SQLITE_ERROR ? STATUS_DB_NOT_DATABASE : StatusFromSqlite(rc);
  }
  int rc = query.Step();
  if (rc == SQLITE_DONE) return STATUS_DB_NOT_DATABASE;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  *format = query.Int(0);
  return *format >= kFormatBeforeChecks && *format <= kSchemaFormat ? NOERROR : STATUS_DB_NOT_DATABASE;
}

STATUS VerifySchema(Connection& connection, TableChecks* checks) {
  int64_t format = 0;
  if (STATUS status = ReadFormat(connection, &format)) return status;
  std::string difference;
  if (STATUS status = SchemaDifference(connection, format, &difference, checks)) return status;
  return difference.empty() ? NOERROR : STATUS_DB_DAMAGED;
}

namespace {

// The schema rows of a connection, one text per table or index: type, name, table, SQL.
STATUS SchemaRows(Connection& connection, std::vector<std::string>* rows) {
  Query query = connection.Prepare(
      "SELECT type || ' ' || name || ' on ' || tbl_name || ': ' || ifnull(sql, '') FROM sqlite_schema "
      "WHERE name NOT LIKE 'sqlite_stat%' ORDER BY type, name");
  if (!query.ok()) return StatusFromSqlite(query.prepare_result());
  int rc;
  while ((rc = query.Step()) == SQLITE_ROW) rows->push_back(query.Text(0));
  return rc == SQLITE_DONE ? NOERROR : StatusFromSqlite(rc);
}

// The rows of a schema made in memory by `sql`.
std::vector<std::string> MadeRows(std::initializer_list<const char*> sql) {
  std::vector<std::string> made;
  Connection memory;
  if (memory.Open(":memory:", true) != SQLITE_OK) return made;
  for (const char* part : sql)
    if (memory.Exec(part) != SQLITE_OK) return made;
  SchemaRows(memory, &made);
  return made;
}

// The kinds of checks files carry, oldest first, and the schema rows of each.
constexpr TableChecks kKinds[] = {{RowChecks::kNone, false},
                                  {RowChecks::kSums, false},
                                  {RowChecks::kFull, false},
                                  {RowChecks::kFull, true}};

const std::vector<std::string>& RowsOf(size_t kind) {
  static const std::vector<std::string> rows[] = {MadeRows({kTables}), MadeRows({kTables, kAddSums}),
                                                  MadeRows({kTables, kAddSums, kAddDigests}),
                                                  MadeRows({kTables, kAddSums, kAddDigests, kAddObjectSums})};
  static_assert(std::size(rows) == std::size(kKinds));
  return rows[kind];
}

// The kind of checks a file of `format` with `rows` in its schema carries: a file of the
// first format may be of either age, one of a later format has what its format says.
size_t KindOf(int64_t format, const std::vector<std::string>& rows) {
  if (format == kFormatBeforeChecks) return rows == RowsOf(0) ? 0 : 1;
  return format == kFormatBeforeObjectSums ? 2 : 3;
}

void AddDifference(const std::vector<std::string>& rows, const std::vector<std::string>& expected,
                   std::string* difference) {
  for (const std::string& row : rows) {
    if (std::find(expected.begin(), expected.end(), row) == expected.end()) *difference += "unexpected " + row + "\n";
  }
  for (const std::string& row : expected) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) *difference += "missing " + row + "\n";
  }
}

}  // namespace

STATUS SchemaDifference(Connection& connection, int64_t format, std::string* difference, TableChecks* checks) {
  difference->clear();
  std::vector<std::string> rows;
  if (STATUS status = SchemaRows(connection, &rows)) return status;
  for (size_t kind = 0; kind < std::size(kKinds); ++kind)
    if (RowsOf(kind).empty()) return STATUS_OUT_OF_MEMORY;
  const size_t matched = KindOf(format, rows);
  if (checks) *checks = kKinds[matched];
  if (rows != RowsOf(matched)) AddDifference(rows, RowsOf(matched), difference);
  return NOERROR;
}

STATUS AddRowSums(Connection& connection) { return StatusFromSqlite(connection.Exec(kAddSums)); }

STATUS AddDigests(Connection& connection) { return StatusFromSqlite(connection.Exec(kAddDigests)); }

STATUS AddObjectSums(Connection& connection) { return StatusFromSqlite(connection.Exec(kAddObjectSums)); }

}  // namespace rivov
