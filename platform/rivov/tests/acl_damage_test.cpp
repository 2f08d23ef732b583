// Damaged access-control lists: the byte form of a list built through the ACL calls, cut
// at every length and with bytes changed, read back through the same calls from a memory
// block of exactly its size. Every call answers the list's damage status or reads within
// the bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "damage_mutator.h"
#include "rivov/acl.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

using damage::Bytes;

Bytes BuiltAcl() {
  DHANDLE acl = NULLHANDLE;
  EXPECT_EQ(AclCreate(&acl), NOERROR);
  ACL_PRIVILEGES roles{};
  roles.BitMask[0] = 0x20;
  EXPECT_EQ(AclEntryAdd(acl, "Anna Admin/Acme", ACL_LEVEL_MANAGER, &roles, ACL_FLAG_PERSON), NOERROR);
  EXPECT_EQ(AclEntryAdd(acl, "Readers", ACL_LEVEL_READER, nullptr, ACL_FLAG_GROUP), NOERROR);
  EXPECT_EQ(AclRoleNameSet(acl, 5, "[Admin]"), NOERROR);
  EXPECT_EQ(AclAdminServerSet(acl, "Hub/Acme"), NOERROR);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(acl));
  Bytes built(bytes, bytes + MemSize(acl));
  MemUnlock(acl);
  MemFree(acl);
  return built;
}

void CountEntry(void* context, const char* name, uint16_t, const ACL_PRIVILEGES*, uint16_t) {
  *static_cast<size_t*>(context) += std::strlen(name);
}

bool IsReadAnswer(STATUS status, std::initializer_list<STATUS> also = {}) {
  if (status == NOERROR || status == STATUS_ACL_DAMAGED) return true;
  for (STATUS answer : also)
    if (status == answer) return true;
  return false;
}

TEST(AclDamageTest, DamagedListsAnswerTheirStatus) {
  int refused = 0;
  damage::ForEachDamage(BuiltAcl(), [&](const Bytes& bytes) {
    DHANDLE acl = NULLHANDLE;
    ASSERT_EQ(MemAlloc(0, static_cast<uint32_t>(bytes.size()), &acl), NOERROR);
    if (!bytes.empty()) std::memcpy(MemLock(acl), bytes.data(), bytes.size()), MemUnlock(acl);
    size_t names = 0;
    const STATUS listed = AclEntryEnum(acl, CountEntry, &names);
    EXPECT_TRUE(IsReadAnswer(listed)) << listed;
    refused += listed == STATUS_ACL_DAMAGED;
    uint16_t level = 0;
    EXPECT_TRUE(IsReadAnswer(AclEntryGet(acl, "Readers", &level, nullptr, nullptr), {STATUS_ACL_ENTRY_NOT_FOUND}));
    char text[64];
    EXPECT_TRUE(IsReadAnswer(AclRoleNameGet(acl, 5, text, sizeof text), {STATUS_NO_SUCH_ROLE}));
    const STATUS server = AclAdminServerGet(acl, text, sizeof text);
    EXPECT_TRUE(IsReadAnswer(server, {STATUS_BUFFER_TOO_SMALL})) << server;
    uint16_t count = 0;
    DHANDLE history = NULLHANDLE;
    if (AclHistoryGet(acl, &count, &history) == NOERROR && history) MemFree(history);
    MemFree(acl);
  });
  EXPECT_GT(refused, 0);
}

}  // namespace
