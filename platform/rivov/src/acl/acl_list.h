// The access-control list as the platform holds it, and its byte form: the contents of
// an ACL memory block and of the ACL note's "$ACLData" item.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rivov/acl.h"

namespace rivov {

struct AclEntry {
  std::string name;  // canonical
  uint16_t level = ACL_LEVEL_NOACCESS;
  uint16_t flags = 0;
  ACL_PRIVILEGES privileges{};
};

struct AclList {
  uint32_t flags = 0;
  std::string admin_server;
  std::array<std::string, ACL_PRIVCOUNT> roles;
  std::vector<AclEntry> entries;  // in the order added
  std::vector<std::string> history;

  // The entry named `name` (any form of the name, any case), or nullptr.
  AclEntry* Find(const std::string& name);
};

// Byte form, little-endian: u16 version, u32 flags, u16 entry count, u16 history count,
// text admin server, 80 role texts, entries {text name, u16 level, u16 flags,
// 10 privilege bytes}, history texts; a text is a u16 length and its bytes.
std::vector<uint8_t> AclToBytes(const AclList& list);
// False when the bytes are damaged (short, long, unknown version, bad lengths).
bool AclFromBytes(std::span<const uint8_t> bytes, AclList* list);

// The list in an ACL memory block, and writing it back (the block is resized).
STATUS AclLoad(DHANDLE acl, AclList* list);
STATUS AclSave(DHANDLE acl, const AclList& list);

// The list stored in a database; `found` tells whether the database has an ACL note
// (without one the list is empty).
STATUS ReadDatabaseAcl(DBHANDLE db, AclList* list, bool* found);

// The entry that sets the access of `user` (canonical), a member of `groups`: the user's
// own entry, else the group entry of the highest level, else "-Default-"; nullptr when
// none applies.
const AclEntry* EntryFor(AclList& list, const std::string& user, const std::vector<std::string>& groups);

// The current user's level and flags in a database, from its ACL: manager when the
// database has no ACL note, no access when no entry applies.
STATUS AccessFromAcl(DBHANDLE db, uint16_t* level, uint16_t* flags);

// The canonical form entry names are kept and compared in.
std::string CanonicalEntryName(const char* name);

}  // namespace rivov
