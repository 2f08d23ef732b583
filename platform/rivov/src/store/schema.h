// The tables of a database file and the check that a file holds them.
#pragma once
#include "rivov/types.h"
#include "store/sqlite_connection.h"

namespace rivov {

// Marks a file as one of ours (SQLite application id "RVDB"). Stored files depend on it.
constexpr uint32_t kApplicationId = 0x52564442;
// Version of the table layout below, kept in the header table under "format".
constexpr int64_t kSchemaFormat = 1;

// Creates the tables inside the caller's transaction.
STATUS CreateSchema(Connection& connection);
// STATUS_DB_NOT_DATABASE unless the file has our application id and format.
STATUS VerifySchema(Connection& connection);

}  // namespace rivov
