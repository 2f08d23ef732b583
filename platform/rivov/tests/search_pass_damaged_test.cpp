// A search that goes on past damage: a note whose item row was changed in the file is
// reported as damaged, without a summary, and the notes after it are still found; without
// the flag the search ends with the damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

struct Seen {
  std::vector<NOTEID> sound, damaged;
  bool summaryOfDamaged = false;
};

STATUS Record(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* seen = static_cast<Seen*>(context);
  if (match->MatchFlags & SEARCH_MATCH_DAMAGED) {
    seen->damaged.push_back(match->ID);
    seen->summaryOfDamaged |= summary != nullptr;
  } else {
    seen->sound.push_back(match->ID);
  }
  return NOERROR;
}

class SearchPastDamage : public rivov::testkit::PlatformTest {};

TEST_F(SearchPastDamage, DamagedNotesAreReportedAndTheRestFound) {
  DBHANDLE db = rivov::testkit::CreateDatabase("damaged.nsf");
  std::vector<NOTEID> ids;
  for (const char* title : {"One", "Two", "Three", "Four"})
    ids.push_back(rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, title));
  DbClose(db);
  sqlite3* file = nullptr;
  ASSERT_EQ(sqlite3_open(data_dir_.File("damaged.nsf").c_str(), &file), SQLITE_OK);
  const std::string sql = "UPDATE items SET value = CAST('Damaged' AS BLOB) WHERE note = " +
                          std::to_string(ids[1]) + " AND name = '$TITLE'";
  ASSERT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(file);

  ASSERT_EQ(DbOpenByPath("damaged.nsf", &db), NOERROR);
  Seen passing;
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY | SEARCH_PASS_DAMAGED, NOTE_CLASS_FORM, nullptr, Record,
                     &passing, nullptr),
            NOERROR);
  EXPECT_EQ(passing.damaged, std::vector<NOTEID>{ids[1]});
  EXPECT_FALSE(passing.summaryOfDamaged);
  EXPECT_EQ(passing.sound, (std::vector<NOTEID>{ids[0], ids[2], ids[3]}));

  Seen stopping;
  EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_FORM, nullptr, Record, &stopping, nullptr),
            STATUS_DB_DAMAGED);
  EXPECT_TRUE(stopping.damaged.empty());
  DbClose(db);
}

}  // namespace
