// Damage made straight in a database's file, as a disk or another program leaves it: one
// item row of a note changed behind the platform's back, its checksum left as it was.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "rivov/types.h"

inline void DamageItemRow(const std::string& file, NOTEID noteId, const std::string& item = "$TITLE") {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = "UPDATE items SET value = CAST('Damaged' AS BLOB) WHERE note = " + std::to_string(noteId) +
                          " AND name = '" + item + "'";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_close(db);
}
