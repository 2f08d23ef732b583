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
// the first carry no checks or row sums only; the second every check of rows
// (RowChecks::kFull) but none of objects; the third says the file carries every check,
// objects' sums included, so one that lacks any is damaged, not old.
constexpr int64_t kFormatBeforeChecks = 1;
constexpr int64_t kFormatBeforeObjectSums = 2;
constexpr int64_t kSchemaFormat = 3;

// What a file's tables carry: the checks of its rows, and whether its objects have sums.
struct TableChecks {
  RowChecks rows = RowChecks::kNone;
  bool object_sums = false;
  bool Complete() const { return rows == RowChecks::kFull && object_sums; }
};

// Creates the tables inside the caller's transaction; the caller writes the format.
STATUS CreateSchema(Connection& connection);
// The file's format: STATUS_DB_NOT_DATABASE unless it has our tables and a known format.
STATUS ReadFormat(Connection& connection, int64_t* format);
// STATUS_DB_NOT_DATABASE as ReadFormat; STATUS_DB_DAMAGED when the tables and indexes
// differ from the ones its format has. `checks` says what the tables carry.
STATUS VerifySchema(Connection& connection, TableChecks* checks);
// What differs between the file's schema and the one of `format` ("" when nothing does);
// `checks` (if given) says what the tables carry.
STATUS SchemaDifference(Connection& connection, int64_t format, std::string* difference,
                        TableChecks* checks = nullptr);
// Adds the columns of the next checks, inside the caller's transaction: row sums to a
// file without, item digests and header sums to a file with row sums only, object sums
// to a file without.
STATUS AddRowSums(Connection& connection);
STATUS AddDigests(Connection& connection);
STATUS AddObjectSums(Connection& connection);

}  // namespace rivov
