// The tables of a database file and the check that a file holds them.
#pragma once
#include <string>

#include "rivov/types.h"
#include "store/row_check.h"
#include "store/sqlite_connection.h"

namespace rivov {

// Marks a file as one of ours (SQLite application id "RVDB"). Stored files depend on it.
constexpr uint32_t kApplicationId = 0x52564442;
// Versions of the table layout below, kept in the header table under "format": files of
// the first carry no checks or row sums only; the second says the file carries every
// check (RowChecks::kFull), so one that lacks any is damaged, not old.
constexpr int64_t kFormatBeforeChecks = 1;
constexpr int64_t kSchemaFormat = 2;

// Creates the tables inside the caller's transaction; the caller writes the format.
STATUS CreateSchema(Connection& connection);
// The file's format: STATUS_DB_NOT_DATABASE unless it has our tables and a known format.
STATUS ReadFormat(Connection& connection, int64_t* format);
// STATUS_DB_NOT_DATABASE as ReadFormat; STATUS_DB_DAMAGED when the tables and indexes
// differ from the ones its format has. `checks` says what the rows carry.
STATUS VerifySchema(Connection& connection, RowChecks* checks);
// What differs between the file's schema and the one of `format` ("" when nothing does);
// `checks` (if given) says what the rows carry.
STATUS SchemaDifference(Connection& connection, int64_t format, std::string* difference, RowChecks* checks = nullptr);
// Adds the columns of the next checks, inside the caller's transaction: row sums to a
// file without, item digests and header sums to a file with row sums only.
STATUS AddRowSums(Connection& connection);
STATUS AddDigests(Connection& connection);

}  // namespace rivov
