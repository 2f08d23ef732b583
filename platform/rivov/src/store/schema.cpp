#include "store/schema.h"

#include <string>

#include "rivov/db.h"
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
  return format.Int(0) == kSchemaFormat ? NOERROR : STATUS_DB_NOT_DATABASE;
}

}  // namespace rivov
