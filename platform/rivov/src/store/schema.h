// The tables of a database file and the check that a file holds them.
#pragma once
#include <string>

#include "rivov/types.h"
#include "store/sqlite_connection.h"

namespace rivov {

// Marks a file as one of ours (SQLite application id "RVDB"). Stored files depend on it.
constexpr uint32_t kApplicationId = 0x52564442;
// Version of the table layout below, kept in the header table under "format".
constexpr int64_t kSchemaFormat = 1;

// Creates the tables inside the caller's transaction.
STATUS CreateSchema(Connection& connection);
// STATUS_DB_NOT_DATABASE unless the file has our application id and format;
// STATUS_DB_DAMAGED when its tables and indexes differ from the ones CreateSchema makes.
STATUS VerifySchema(Connection& connection);
// What differs between the file's schema and the platform's ("" when nothing does).
STATUS SchemaDifference(Connection& connection, std::string* difference);

// Conditions a note row and an item row meet when every column holds what the platform
// wrote there; a row that fails one cannot be read.
#define NOTE_ROW_READABLE                                                                     \
  "(typeof(id) = 'integer' AND typeof(unid) = 'blob' AND length(unid) = 16 AND "              \
  "typeof(oid) = 'blob' AND length(oid) = 28 AND typeof(class) = 'integer' AND "              \
  "typeof(flags) = 'integer' AND typeof(modified) = 'integer' AND typeof(added) = 'integer' " \
  "AND typeof(deleted) = 'integer')"
#define ITEM_ROW_READABLE                                                                      \
  "(typeof(name) = 'text' AND typeof(flags) = 'integer' AND typeof(type) = 'integer' AND "     \
  "typeof(value) = 'blob')"

}  // namespace rivov
