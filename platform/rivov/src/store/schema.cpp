#include "store/schema.h"

#include <algorithm>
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

}  // namespace

STATUS CreateSchema(Connection& connection) {
  std::string sql = "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
  sql += kTables;
  sql += "INSERT INTO header(key, value) VALUES ('format', " + std::to_string(kSchemaFormat) + ");";
  return StatusFromSqlite(connection.Exec(sql.c_str()));
}

STATUS VerifySchema(Connection& connection) {
  Query format = connection.Prepare("SELECT value FROM header WHERE key = 'format'");
  if (!format.ok()) {
    // A SQLite file without our tables is not one of our databases.
    int rc = format.prepare_result();
    return rc == SQLITE_ERROR ? STATUS_DB_NOT_DATABASE : StatusFromSqlite(rc);
  }
  int rc = format.Step();
  if (rc == SQLITE_DONE) return STATUS_DB_NOT_DATABASE;
  if (rc != SQLITE_ROW) return StatusFromSqlite(rc);
  if (format.Int(0) != kSchemaFormat) return STATUS_DB_NOT_DATABASE;
  std::string difference;
  if (STATUS status = SchemaDifference(connection, &difference)) return status;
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

// The rows of the schema CreateSchema makes, made once in memory.
const std::vector<std::string>& ExpectedRows() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> made;
    Connection memory;
    if (memory.Open(":memory:", true) == SQLITE_OK && memory.Exec(kTables) == SQLITE_OK) SchemaRows(memory, &made);
    return made;
  }();
  return rows;
}

}  // namespace

STATUS SchemaDifference(Connection& connection, std::string* difference) {
  difference->clear();
  std::vector<std::string> rows;
  if (STATUS status = SchemaRows(connection, &rows)) return status;
  const std::vector<std::string>& expected = ExpectedRows();
  if (expected.empty()) return STATUS_OUT_OF_MEMORY;
  for (const std::string& row : rows) {
    if (std::find(expected.begin(), expected.end(), row) == expected.end()) *difference += "unexpected " + row + "\n";
  }
  for (const std::string& row : expected) {
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) *difference += "missing " + row + "\n";
  }
  return NOERROR;
}

}  // namespace rivov
