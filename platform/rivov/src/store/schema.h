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
// STATUS_DB_DAMAGED when its tables and indexes differ from the ones CreateSchema makes
// (or the ones it made before rows had sums: then `summed` is false).
STATUS VerifySchema(Connection& connection, bool* summed);
// What differs between the file's schema and the platform's ("" when nothing does); a
// file made before rows had sums differs in nothing, and `summed` (if given) says which.
STATUS SchemaDifference(Connection& connection, std::string* difference, bool* summed = nullptr);
// Adds the sum columns to a file made before rows had them, inside the caller's transaction.
STATUS AddRowSums(Connection& connection);

}  // namespace rivov
