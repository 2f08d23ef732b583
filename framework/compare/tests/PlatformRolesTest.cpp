// The platform behaviours the comparison engine relies on, pinned: deleting an item
// removes every instance of its name; a missing database file answers 259; a folder
// opens as kind 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

using PlatformRoles = rivov::testkit::PlatformTest;

TEST_F(PlatformRoles, ItemDeleteRemovesEveryInstanceThenAnswersNotFound) {
  DBHANDLE db = rivov::testkit::CreateDatabase("roles.nsf");
  NOTEHANDLE note = 0;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  for (const char* value : {"one", "two"})
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, TYPE_TEXT, value, 3), NOERROR);
  EXPECT_EQ(ItemDelete(note, "Body", 4), NOERROR);
  EXPECT_EQ(ItemInfo(note, "Body", 4, nullptr, nullptr, nullptr, nullptr), STATUS_ITEM_NOT_FOUND);
  EXPECT_EQ(ItemDelete(note, "Body", 4), STATUS_ITEM_NOT_FOUND);
  NoteClose(note);
  DbClose(db);
}

TEST_F(PlatformRoles, OpeningAMissingFileOrAFolder) {
  DBHANDLE db = 0;
  EXPECT_EQ(DbOpenByPath("missing.nsf", &db), STATUS_FILE_NOT_FOUND);
  std::filesystem::create_directory(data_dir_.File("folder"));
  ASSERT_EQ(DbOpenByPath("folder", &db), NOERROR);
  uint16_t kind = 0;
  EXPECT_EQ(DbKindGet(db, &kind), NOERROR);
  EXPECT_EQ(kind, DB_KIND_DIRECTORY);
  DbClose(db);
}

}  // namespace
