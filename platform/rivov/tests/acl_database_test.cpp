// Access-control lists in databases: stored in the ACL note, reread after a close and
// reopen, copied between databases, damage reported.
#include <gtest/gtest.h>

#include <string>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/acl.h"

namespace {

using rivov::testkit::CreateDatabase;

// Stores one fixed sample list in database files and checks that it comes back intact. SampleAcl
// builds the list in memory and hands its block to the test, which frees it after AclStore;
// ExpectSample reads the list back with AclRead and compares it piece by piece. The tests put a
// close and reopen, an AclCopy or a spoiled item between those two steps, so a change to the
// sample has to be made in both helpers.
class AclDatabaseTest : public rivov::testkit::PlatformTest {
 protected:
  // An ACL with a manager holding roles 5 and 79, a reader group, roles and flags.
  DHANDLE SampleAcl() {
    DHANDLE acl = NULLHANDLE;
    EXPECT_EQ(AclCreate(&acl), NOERROR);
    ACL_PRIVILEGES roles{};
    // A role's bit is at byte slot / 8, bit slot % 8: role 5 gives 0x20 in byte 0, and role 79
    // gives 0x80 in byte 9.
    roles.BitMask[0] = 0x20;
    roles.BitMask[9] = 0x80;
    EXPECT_EQ(AclEntryAdd(acl, "Anna Admin/Acme", ACL_LEVEL_MANAGER, &roles, ACL_FLAG_PERSON), NOERROR);
    EXPECT_EQ(AclEntryAdd(acl, "Readers", ACL_LEVEL_READER, nullptr, ACL_FLAG_GROUP | ACL_FLAG_NODELETE), NOERROR);
    EXPECT_EQ(AclRoleNameSet(acl, 5, "[Admin]"), NOERROR);
    EXPECT_EQ(AclRoleNameSet(acl, 79, "[Auditor]"), NOERROR);
    EXPECT_EQ(AclFlagsSet(acl, ACL_UNIFORM_ACCESS), NOERROR);
    EXPECT_EQ(AclAdminServerSet(acl, "Hub/Acme"), NOERROR);
    return acl;
  }

  // Checks that `db` holds the sample list.
  void ExpectSample(DBHANDLE db) {
    DHANDLE acl = NULLHANDLE;
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(AclRead(db, &acl), NOERROR);
    uint16_t level = 0, flags = 0;
    ACL_PRIVILEGES roles{};
    // The entry was added as "Anna Admin/Acme", so this lookup also checks that both name forms
    // meet.
    EXPECT_EQ(AclEntryGet(acl, "CN=Anna Admin/O=Acme", &level, &roles, &flags), NOERROR);
    EXPECT_EQ(level, ACL_LEVEL_MANAGER);
    EXPECT_EQ(flags, ACL_FLAG_PERSON);
    EXPECT_EQ(roles.BitMask[0], 0x20);
    EXPECT_EQ(roles.BitMask[9], 0x80);
    char name[ACL_ROLE_NAME_SIZE];
    ASSERT_EQ(AclRoleNameGet(acl, 5, name, sizeof name), NOERROR);
    EXPECT_STREQ(name, "[Admin]");
    ASSERT_EQ(AclRoleNameGet(acl, 79, name, sizeof name), NOERROR);
    EXPECT_STREQ(name, "[Auditor]");
    // Slot 6 lies beside a named one and was never set, so a name stored one slot off would show
    // here.
    EXPECT_EQ(AclRoleNameGet(acl, 6, name, sizeof name), STATUS_NO_SUCH_ROLE);
    EXPECT_EQ(AclEntryGet(acl, "readers", &level, nullptr, &flags), NOERROR);
    EXPECT_EQ(level, ACL_LEVEL_READER);
    uint32_t acl_flags = 0;
    EXPECT_EQ(AclFlagsGet(acl, &acl_flags), NOERROR);
    EXPECT_EQ(acl_flags, static_cast<uint32_t>(ACL_UNIFORM_ACCESS));
    char server[64];
    EXPECT_EQ(AclAdminServerGet(acl, server, sizeof server), NOERROR);
    EXPECT_STREQ(server, "CN=Hub/O=Acme");
    MemFree(acl);
  }
};

TEST_F(AclDatabaseTest, WrittenListSurvivesCloseAndReopen) {
  DBHANDLE db = CreateDatabase("acl.nsf");
  DHANDLE empty = NULLHANDLE;
  ASSERT_EQ(AclRead(db, &empty), NOERROR);  // no ACL note yet: an empty list
  uint16_t level = 0;
  EXPECT_EQ(AclEntryGet(empty, ACL_DEFAULT_ENTRY, &level, nullptr, nullptr), STATUS_ACL_ENTRY_NOT_FOUND);
  MemFree(empty);

  DHANDLE acl = SampleAcl();
  ASSERT_EQ(AclStore(db, acl, 0), NOERROR);
  ASSERT_EQ(AclStore(db, acl, 0), NOERROR);  // a second store replaces the first
  MemFree(acl);
  ASSERT_EQ(DbClose(db), NOERROR);

  ASSERT_EQ(DbOpenByPath("acl.nsf", &db), NOERROR);
  ExpectSample(db);
  NOTEID acl_note = 0;
  EXPECT_EQ(SpecialNoteIdGet(db, NOTE_CLASS_DEFAULT | NOTE_CLASS_ACL, &acl_note), NOERROR);
  DHANDLE reread = NULLHANDLE;
  ASSERT_EQ(AclRead(db, &reread), NOERROR);
  uint16_t count = 0;
  DHANDLE history = NULLHANDLE;
  ASSERT_EQ(AclHistoryGet(reread, &count, &history), NOERROR);
  EXPECT_EQ(count, 2);  // one line per store
  // The history is a run of zero-terminated texts, the second starting one byte past the first
  // one's end.
  const char* first = static_cast<const char*>(MemLock(history));
  const std::string second = first + std::string(first).size() + 1;
  EXPECT_NE(std::string(first).find("changed the access control list"), std::string::npos);
  EXPECT_NE(second.find("changed the access control list"), std::string::npos);
  // Both lengths plus two terminators make up the whole block, so nothing follows the second line.
  EXPECT_EQ(MemSize(history), std::string(first).size() + second.size() + 2);
  MemFree(history);
  MemFree(reread);
  DbClose(db);
}

TEST_F(AclDatabaseTest, CopyGivesTheTargetTheSameList) {
  DBHANDLE source = CreateDatabase("template.ntf");
  DBHANDLE target = CreateDatabase("copy.nsf");
  DHANDLE acl = SampleAcl();
  ASSERT_EQ(AclStore(source, acl, 0), NOERROR);
  MemFree(acl);
  ASSERT_EQ(AclCopy(source, target), NOERROR);
  ExpectSample(target);
  DbClose(source);
  DbClose(target);
}

TEST_F(AclDatabaseTest, DamagedStoredListGivesAStatus) {
  DBHANDLE db = CreateDatabase("damaged.nsf");
  DHANDLE acl = SampleAcl();
  ASSERT_EQ(AclStore(db, acl, 0), NOERROR);
  MemFree(acl);
  NOTEID id = 0;
  ASSERT_EQ(SpecialNoteIdGet(db, NOTE_CLASS_DEFAULT | NOTE_CLASS_ACL, &id), NOERROR);
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
  // The good item goes first, so the garbage takes its place instead of standing beside it.
  ASSERT_EQ(ItemDelete(note, ACL_ITEM_NAME, 0), NOERROR);
  const char garbage[] = "\x08RivovACL\x01\x00\xff";
  // The length comes from the array, not from a string scan, because the bytes hold a zero inside;
  // taking off the literal's own terminator leaves 12 bytes.
  ASSERT_EQ(ItemAppend(note, 0, ACL_ITEM_NAME, 0, TYPE_USERDATA, garbage, sizeof garbage - 1), NOERROR);
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  DHANDLE read = NULLHANDLE;
  EXPECT_EQ(AclRead(db, &read), STATUS_ACL_DAMAGED);
  // On failure the handle stays null, so there is nothing to free.
  EXPECT_EQ(read, NULLHANDLE);
  DbClose(db);
}

}  // namespace
