// Access-control lists in memory: entries, roles, flags, administration server, damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rivov/acl.h"
#include "rivov/memory.h"

namespace {

// Drives the list calls on a bare memory block, with no database behind it. The fixture creates an
// empty list for each test and frees it afterwards; the tests change it through the calls and look
// at the result either with single lookups or by Entries, which enumerates the list into a vector
// through the Collect callback. The last test writes into the block directly, to see that the
// calls check its bytes before using them.
struct Entry {
  std::string name;
  uint16_t level;
  ACL_PRIVILEGES privileges;
  uint16_t flags;
};

// Copies the name and the privileges, so the collected entries do not depend on pointers passed to
// the callback. It reads through `privileges` without a check and so needs a real pointer, also
// for entries added with null privileges.
void Collect(void* context, const char* name, uint16_t level, const ACL_PRIVILEGES* privileges,
             uint16_t flags) {
  static_cast<std::vector<Entry>*>(context)->push_back({name, level, *privileges, flags});
}

std::vector<Entry> Entries(DHANDLE acl) {
  std::vector<Entry> entries;
  EXPECT_EQ(AclEntryEnum(acl, Collect, &entries), NOERROR);
  return entries;
}

ACL_PRIVILEGES Roles(std::initializer_list<int> slots) {
  ACL_PRIVILEGES p{};
  // Slot 12 goes to byte 12 / 8 = 1 as bit 12 % 8 = 4, which is 0x10.
  for (int slot : slots) p.BitMask[slot / 8] |= static_cast<uint8_t>(1u << (slot % 8));
  return p;
}

class AclTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AclCreate(&acl_), NOERROR); }
  void TearDown() override { MemFree(acl_); }
  DHANDLE acl_ = NULLHANDLE;
};

TEST_F(AclTest, EntriesKeepOrderAndCanonicalNames) {
  const ACL_PRIVILEGES roles = Roles({5, 12, 79});
  ASSERT_EQ(AclEntryAdd(acl_, ACL_DEFAULT_ENTRY, ACL_LEVEL_READER, nullptr, 0), NOERROR);
  ASSERT_EQ(AclEntryAdd(acl_, "John Smith/Acme", ACL_LEVEL_EDITOR, &roles,
                        ACL_FLAG_PERSON | ACL_FLAG_NODELETE),
            NOERROR);
  // The same person in other case and with the parts labelled counts as a duplicate. This add and
  // the one with level 7 must leave no entry behind, which the size of 2 below confirms.
  EXPECT_EQ(AclEntryAdd(acl_, "cn=JOHN SMITH/o=acme", ACL_LEVEL_READER, nullptr, 0),
            STATUS_ACL_ENTRY_EXISTS);
  EXPECT_EQ(AclEntryAdd(acl_, "x", 7, nullptr, 0), STATUS_ACL_LEVEL_INVALID);
  const std::vector<Entry> entries = Entries(acl_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, ACL_DEFAULT_ENTRY);
  EXPECT_EQ(entries[1].name, "CN=John Smith/O=Acme");
  EXPECT_EQ(entries[1].level, ACL_LEVEL_EDITOR);
  EXPECT_EQ(entries[1].flags, ACL_FLAG_PERSON | ACL_FLAG_NODELETE);
  EXPECT_EQ(entries[1].privileges.BitMask[0], 0x20);  // slot 5: bit 5 of byte 0
  EXPECT_EQ(entries[1].privileges.BitMask[1], 0x10);  // slot 12: bit 4 of byte 1
  EXPECT_EQ(entries[1].privileges.BitMask[9], 0x80);  // slot 79: bit 7 of byte 9

  ASSERT_EQ(AclEntryUpdate(acl_, "John Smith/Acme", ACL_LEVEL_MANAGER, nullptr, 0), NOERROR);
  // Flags start at 1 so that the 0 expected below proves that the update replaced the old flags
  // and the lookup wrote them.
  uint16_t level = 0, flags = 1;
  EXPECT_EQ(AclEntryGet(acl_, "CN=John Smith/O=Acme", &level, nullptr, &flags), NOERROR);
  EXPECT_EQ(level, ACL_LEVEL_MANAGER);
  EXPECT_EQ(flags, 0);
  ASSERT_EQ(AclEntryDelete(acl_, ACL_DEFAULT_ENTRY), NOERROR);
  EXPECT_EQ(AclEntryDelete(acl_, ACL_DEFAULT_ENTRY), STATUS_ACL_ENTRY_NOT_FOUND);
  EXPECT_EQ(AclEntryUpdate(acl_, "Nobody", 1, nullptr, 0), STATUS_ACL_ENTRY_NOT_FOUND);
  EXPECT_EQ(Entries(acl_).size(), 1u);
}

TEST_F(AclTest, RolesAnswer1060ForEmptySlots) {
  char name[ACL_ROLE_NAME_SIZE];
  EXPECT_EQ(AclRoleNameGet(acl_, 5, name, sizeof name), STATUS_NO_SUCH_ROLE);
  ASSERT_EQ(AclRoleNameSet(acl_, 5, "[Admin]"), NOERROR);
  ASSERT_EQ(AclRoleNameSet(acl_, 79, "[Last]"), NOERROR);
  EXPECT_EQ(AclRoleNameGet(acl_, 5, name, sizeof name), NOERROR);
  EXPECT_STREQ(name, "[Admin]");
  // "[Last]" needs 7 bytes with its terminator, so 3 are too few.
  EXPECT_EQ(AclRoleNameGet(acl_, 79, name, 3), STATUS_BUFFER_TOO_SMALL);
  // Slot 79 is the last; a slot past the end answers like an empty one.
  EXPECT_EQ(AclRoleNameGet(acl_, 80, name, sizeof name), STATUS_NO_SUCH_ROLE);
  ASSERT_EQ(AclRoleNameSet(acl_, 5, ""), NOERROR);  // "" clears
  EXPECT_EQ(AclRoleNameGet(acl_, 5, name, sizeof name), STATUS_NO_SUCH_ROLE);
  // A name of exactly ACL_ROLE_NAME_SIZE characters leaves no room for the terminator and is
  // refused.
  EXPECT_EQ(AclRoleNameSet(acl_, 6, std::string(ACL_ROLE_NAME_SIZE, 'r').c_str()),
            STATUS_ARGUMENT_INVALID);
}

TEST_F(AclTest, FlagsAdminServerAndHistory) {
  char server[64];
  EXPECT_EQ(AclAdminServerGet(acl_, server, sizeof server), STATUS_ACL_NO_ADMIN_SERVER);
  ASSERT_EQ(AclAdminServerSet(acl_, "Srv/Acme"), NOERROR);
  EXPECT_EQ(AclAdminServerGet(acl_, server, sizeof server), NOERROR);
  EXPECT_STREQ(server, "CN=Srv/O=Acme");
  ASSERT_EQ(AclFlagsSet(acl_, ACL_UNIFORM_ACCESS | ACL_ADMIN_READER_AUTHOR), NOERROR);
  uint32_t flags = 0;
  EXPECT_EQ(AclFlagsGet(acl_, &flags), NOERROR);
  EXPECT_EQ(flags, static_cast<uint32_t>(ACL_UNIFORM_ACCESS | ACL_ADMIN_READER_AUTHOR));
  // Preset to 9 so that the 0 of a list that was never stored must have been written by the call.
  uint16_t count = 9;
  DHANDLE texts = NULLHANDLE;
  EXPECT_EQ(AclHistoryGet(acl_, &count, &texts), NOERROR);
  EXPECT_EQ(count, 0);
  MemFree(texts);
}

TEST_F(AclTest, DamagedBlocksGiveAStatus) {
  // Every shortened form of a valid list, and a few bytes of garbage, are refused.
  ASSERT_EQ(AclEntryAdd(acl_, "A/B", ACL_LEVEL_READER, nullptr, 0), NOERROR);
  const uint32_t size = MemSize(acl_);
  // Copied before the loop, because each pass resizes the block and fills it again from here.
  const std::vector<uint8_t> whole(static_cast<uint8_t*>(MemLock(acl_)),
                                   static_cast<uint8_t*>(MemLock(acl_)) + size);
  // Cuts run from 0 to size - 1. AclFlagsGet has to refuse even the list that lacks only its last
  // byte, so it checks more than the flags it returns.
  for (uint32_t cut = 0; cut < size; ++cut) {
    ASSERT_EQ(MemRealloc(acl_, cut), NOERROR);
    std::copy(whole.begin(), whole.begin() + cut, static_cast<uint8_t*>(MemLock(acl_)));
    uint32_t flags = 0;
    EXPECT_EQ(AclFlagsGet(acl_, &flags), STATUS_ACL_DAMAGED) << cut;
  }
  ASSERT_EQ(MemRealloc(acl_, 4), NOERROR);
  std::fill_n(static_cast<uint8_t*>(MemLock(acl_)), 4, 0xFF);
  EXPECT_EQ(AclEntryAdd(acl_, "X", 1, nullptr, 0), STATUS_ACL_DAMAGED);
  // The null handle must be refused before any callback, since Collect would write through the
  // null context.
  EXPECT_EQ(AclEntryEnum(NULLHANDLE, Collect, nullptr), STATUS_INVALID_HANDLE);
}

}  // namespace
