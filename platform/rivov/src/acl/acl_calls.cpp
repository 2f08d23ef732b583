// The ACL calls that work on a list in memory: entries, roles, administration server,
// flags and history.
#include <cstring>

#include "acl_list.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "memory/memory_blocks.h"
#include "names/whole_text_out.h"
#include "status/status_registry.h"

namespace {

// Carries out the access control list calls on a list held in a memory block. Each call unpacks
// the block into a local AclList with AclLoad and works on that copy. Calls that change the list
// go through Edit, which packs the copy back into the same handle with AclSave, while reading
// calls leave the block as it was. Arguments are checked before the list is loaded, so a bad
// argument is answered first even when the list is damaged too.
const rivov::StatusText kAclStatuses[] = {
    {STATUS_ACL_ENTRY_NOT_FOUND, "The access control list has no entry of that name"},
    {STATUS_ACL_ENTRY_EXISTS, "The access control list already has an entry of that name"},
    {STATUS_ACL_DAMAGED, "The access control list is damaged"},
    {STATUS_ACL_NO_ADMIN_SERVER, "The access control list names no administration server"},
    {STATUS_ACL_LEVEL_INVALID, "Invalid access level"},
};
RIVOV_STATUS_TABLE(kAclStatuses);

// Largest entry count the byte form can hold.
constexpr size_t kMaxEntries = UINT16_MAX;

// Loads the list, lets `change` edit it and saves it when the change succeeded.
template <class Change>
STATUS Edit(DHANDLE acl, Change change) {
  // The edit happens on a local copy, so when `change` answers an error the save is skipped and
  // the block keeps its former contents. A `change` may therefore give up halfway without undoing
  // anything.
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status == NOERROR) status = change(list);
  if (status == NOERROR) status = rivov::AclSave(acl, list);
  return status;
}

STATUS CheckEntry(const char* name, uint16_t level) {
  // The length must stay below NAME_BUFFER_SIZE to leave room for the NUL.
  if (!name || !*name || std::strlen(name) >= NAME_BUFFER_SIZE) return STATUS_ARGUMENT_INVALID;
  // `level` is unsigned, so only the upper bound needs a test.
  return level > ACL_LEVEL_MANAGER ? STATUS_ACL_LEVEL_INVALID : NOERROR;
}

void Fill(rivov::AclEntry* entry, uint16_t level, const ACL_PRIVILEGES* privileges,
          uint16_t flags) {
  entry->level = level;
  entry->flags = flags;
  // NULL privileges mean none at all: an update that passes NULL clears those the entry had.
  entry->privileges = privileges ? *privileges : ACL_PRIVILEGES{};
}

}  // namespace

RIVOV_API STATUS AclCreate(DHANDLE* acl) {
  if (!acl) return STATUS_ARGUMENT_INVALID;
  // The block starts with 0 bytes and is not yet a list; saving an empty AclList gives it the form
  // AclLoad reads.
  STATUS status = MemAlloc(MEM_HANDED_TO_CALLER, 0, acl);
  if (status == NOERROR) status = rivov::AclSave(*acl, rivov::AclList{});
  // When the save fails the new block is freed here, as the caller gets no handle to free.
  if (status != NOERROR && *acl) {
    MemFree(*acl);
    *acl = NULLHANDLE;
  }
  return status;
}

// The callback gets a copy of each entry: it may change or free the list meanwhile.
RIVOV_API STATUS AclEntryEnum(DHANDLE acl, ACLENTRYENUMFUNC callback, void* context) {
  if (!callback) return STATUS_ARGUMENT_INVALID;
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status != NOERROR) return status;
  // The name and privileges passed point into the local list and end with this call, so a callback
  // that keeps them must copy them. Changes it makes to the list don't show in this walk.
  for (const rivov::AclEntry& e : list.entries)
    callback(context, e.name.c_str(), e.level, &e.privileges, e.flags);
  return NOERROR;
}

RIVOV_API STATUS AclEntryAdd(DHANDLE acl, const char* name, uint16_t level,
                             const ACL_PRIVILEGES* privileges, uint16_t flags) {
  if (STATUS status = CheckEntry(name, level)) return status;
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    if (list.Find(name)) return STATUS_ACL_ENTRY_EXISTS;
    // At 65535 entries another is refused, since the byte form could not hold the count.
    if (list.entries.size() >= kMaxEntries) return STATUS_BUFFER_TOO_SMALL;
    rivov::AclEntry& entry = list.entries.emplace_back();
    entry.name = rivov::CanonicalEntryName(name);
    Fill(&entry, level, privileges, flags);
    return NOERROR;
  });
}

RIVOV_API STATUS AclEntryUpdate(DHANDLE acl, const char* name, uint16_t level,
                                const ACL_PRIVILEGES* privileges, uint16_t flags) {
  if (STATUS status = CheckEntry(name, level)) return status;
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    rivov::AclEntry* entry = list.Find(name);
    if (!entry) return STATUS_ACL_ENTRY_NOT_FOUND;
    // Level, flags and privileges are all replaced, never merged; the entry keeps its stored name
    // and its place.
    Fill(entry, level, privileges, flags);
    return NOERROR;
  });
}

RIVOV_API STATUS AclEntryDelete(DHANDLE acl, const char* name) {
  if (!name) return STATUS_ARGUMENT_INVALID;
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    rivov::AclEntry* entry = list.Find(name);
    if (!entry) return STATUS_ACL_ENTRY_NOT_FOUND;
    // Find answers a pointer into `entries`, so subtracting the start gives the index: for the
    // third entry, 2. Later entries move down one and keep their order.
    list.entries.erase(list.entries.begin() + (entry - list.entries.data()));
    return NOERROR;
  });
}

RIVOV_API STATUS AclEntryGet(DHANDLE acl, const char* name, uint16_t* level,
                             ACL_PRIVILEGES* privileges, uint16_t* flags) {
  if (!name) return STATUS_ARGUMENT_INVALID;
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status != NOERROR) return status;
  const rivov::AclEntry* entry = list.Find(name);
  if (!entry) return STATUS_ACL_ENTRY_NOT_FOUND;
  if (level) *level = entry->level;
  if (flags) *flags = entry->flags;
  if (privileges) *privileges = entry->privileges;
  return NOERROR;
}

RIVOV_API STATUS AclRoleNameGet(DHANDLE acl, uint16_t slot, char* name, uint16_t size) {
  // Emptied first, so the caller reads "" after a failure.
  if (name && size) name[0] = '\0';
  if (slot >= ACL_PRIVCOUNT) return STATUS_NO_SUCH_ROLE;
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status != NOERROR) return status;
  // An empty name marks a slot without a role.
  if (list.roles[slot].empty()) return STATUS_NO_SUCH_ROLE;
  return rivov::CopyWholeTextOut(list.roles[slot], name, size);
}

RIVOV_API STATUS AclRoleNameSet(DHANDLE acl, uint16_t slot, const char* name) {
  if (slot >= ACL_PRIVCOUNT) return STATUS_NO_SUCH_ROLE;
  if (!name || std::strlen(name) >= ACL_ROLE_NAME_SIZE) return STATUS_ARGUMENT_INVALID;
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    // Setting "" removes the role name: AclRoleNameGet then answers STATUS_NO_SUCH_ROLE. Entries'
    // privileges are not touched.
    list.roles[slot] = name;
    return NOERROR;
  });
}

RIVOV_API STATUS AclAdminServerGet(DHANDLE acl, char* server, uint16_t size) {
  if (server && size) server[0] = '\0';
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status != NOERROR) return status;
  if (list.admin_server.empty()) return STATUS_ACL_NO_ADMIN_SERVER;
  return rivov::CopyWholeTextOut(list.admin_server, server, size);
}

RIVOV_API STATUS AclAdminServerSet(DHANDLE acl, const char* server) {
  if (!server || std::strlen(server) >= NAME_BUFFER_SIZE) return STATUS_ARGUMENT_INVALID;
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    // "" clears the server and is stored as it is; other names are made canonical.
    list.admin_server = *server ? rivov::CanonicalEntryName(server) : "";
    return NOERROR;
  });
}

RIVOV_API STATUS AclFlagsGet(DHANDLE acl, uint32_t* flags) {
  if (!flags) return STATUS_ARGUMENT_INVALID;
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  *flags = status == NOERROR ? list.flags : 0;
  return status;
}

RIVOV_API STATUS AclFlagsSet(DHANDLE acl, uint32_t flags) {
  return Edit(acl, [&](rivov::AclList& list) -> STATUS {
    // The whole word is replaced; to change one bit, start from what AclFlagsGet answers.
    list.flags = flags;
    return NOERROR;
  });
}

RIVOV_API STATUS AclHistoryGet(DHANDLE acl, uint16_t* count, DHANDLE* texts) {
  if (!count || !texts) return STATUS_ARGUMENT_INVALID;
  *count = 0;
  *texts = NULLHANDLE;
  rivov::AclList list;
  STATUS status = rivov::AclLoad(acl, &list);
  if (status != NOERROR) return status;
  std::vector<uint8_t> block;
  for (const std::string& line : list.history) {
    // Lines are packed back to back, each with its NUL: "ab" and "c" give 5 bytes and a count of
    // 2, and the caller steps from NUL to NUL.
    block.insert(block.end(), line.begin(), line.end());
    block.push_back(0);
  }
  *texts = rivov::AdoptBlock(std::move(block));
  if (!*texts) return STATUS_OUT_OF_MEMORY;
  *count = static_cast<uint16_t>(list.history.size());
  return NOERROR;
}
