// The current user's access to a database from its ACL: the user's own entry, the best
// entry of a group holding the user (nested groups once), the default entry, no ACL, and
// a stored test value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_dir.h"
#include "directory_fixture.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

// Stores a list built from a table row in a new database, asks DbAccessGet for the current user's
// rights and compares level and flags with the row. The fixture first sets the user's name and
// writes the groups that the rows refer to, one of them nested. WithAcl does the storing, and a
// second test puts a stored value over a list to see which of the two answers.
constexpr const char* kUser = "CN=Uma User/O=Acme";

struct Entry {
  const char* name;
  uint16_t level;
  uint16_t flags;
};

struct AccessCase {
  const char* what;
  // False skips WithAcl, so the database has no stored list at all; that answers manager, while a
  // list without a matching entry answers no access.
  bool has_acl;
  std::vector<Entry> entries;
  uint16_t level;
  uint16_t flags;
};

class AclAccessTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    RivovTestSetUserName(kUser);
    AddressBookFixture book;
    book.AddGroup("Editors", {"Uma User/Acme", "CN=Ed Other/O=Acme"});
    book.AddGroup("Staff", {"Editors"});    // holds the user through Editors
    book.AddGroup("Strangers", {"CN=Nobody/O=Acme"});
  }
  void TearDown() override { RivovTestSetUserName(nullptr); }

  DBHANDLE WithAcl(const std::string& path, const std::vector<Entry>& entries) {
    DBHANDLE db = rivov::testkit::CreateDatabase(path);
    DHANDLE acl = NULLHANDLE;
    EXPECT_EQ(AclCreate(&acl), NOERROR);
    for (const Entry& entry : entries) EXPECT_EQ(AclEntryAdd(acl, entry.name, entry.level, nullptr, entry.flags), NOERROR);
    EXPECT_EQ(AclStore(db, acl, 0), NOERROR);
    // The block is still the test's after the store and is freed here; the caller closes the
    // returned database.
    MemFree(acl);
    return db;
  }
};

TEST_F(AclAccessTest, LevelAndFlagsComeFromTheEntryThatApplies) {
  // In the second row the manager entry must not win: Strangers does not hold the user, so the
  // best level is Staff's designer.
  const AccessCase cases[] = {
      {"own entry beats groups and default", true,
       {{"Uma User/Acme", ACL_LEVEL_AUTHOR, ACL_FLAG_NODELETE}, {"Editors", ACL_LEVEL_EDITOR, 0},
        {ACL_DEFAULT_ENTRY, ACL_LEVEL_DESIGNER, 0}},
       ACL_LEVEL_AUTHOR, ACL_FLAG_NODELETE},
      {"highest group, nested included", true,
       {{"Editors", ACL_LEVEL_AUTHOR, 0}, {"Staff", ACL_LEVEL_DESIGNER, ACL_FLAG_GROUP},
        {"Strangers", ACL_LEVEL_MANAGER, 0}},
       ACL_LEVEL_DESIGNER, ACL_FLAG_GROUP},
      {"default entry", true,
       {{"Strangers", ACL_LEVEL_MANAGER, 0}, {ACL_DEFAULT_ENTRY, ACL_LEVEL_READER, ACL_FLAG_NODELETE}},
       ACL_LEVEL_READER, ACL_FLAG_NODELETE},
      {"no entry applies", true, {{"Strangers", ACL_LEVEL_MANAGER, 0}}, ACL_LEVEL_NOACCESS, 0},
      {"no ACL", false, {}, ACL_LEVEL_MANAGER, 0},
  };
  int number = 0;
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = "access" + std::to_string(++number) + ".nsf";
    DBHANDLE db = c.has_acl ? WithAcl(path, c.entries) : rivov::testkit::CreateDatabase(path);
    // Starting at 99 makes an output that is never written fail, even where 0 is expected.
    uint16_t level = 99, flags = 99;
    EXPECT_EQ(DbAccessGet(db, &level, &flags), NOERROR);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(flags, c.flags);
    DbClose(db);
  }
}

TEST_F(AclAccessTest, StoredTestValueWins) {
  // The list alone would give reader without flags, so editor and no-delete can come only from the
  // stored value.
  DBHANDLE db = WithAcl("access.nsf", {{ACL_DEFAULT_ENTRY, ACL_LEVEL_READER, 0}});
  const uint16_t access[2] = {ACL_LEVEL_EDITOR, ACL_FLAG_NODELETE};
  ASSERT_EQ(RivovTestDbStoredValueSet(db, "Access", access, sizeof access), NOERROR);
  uint16_t level = 0, flags = 0;
  EXPECT_EQ(DbAccessGet(db, &level, &flags), NOERROR);
  EXPECT_EQ(level, ACL_LEVEL_EDITOR);
  EXPECT_EQ(flags, ACL_FLAG_NODELETE);
  DbClose(db);
}

}  // namespace
