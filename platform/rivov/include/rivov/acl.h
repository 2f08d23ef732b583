// Access-control lists: who may do what in a database. An ACL travels in a memory block
// (freed with MemFree); AclRead and AclStore move it between a database and memory.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// Access levels.
#define ACL_LEVEL_NOACCESS 0
#define ACL_LEVEL_DEPOSITOR 1
#define ACL_LEVEL_READER 2
#define ACL_LEVEL_AUTHOR 3
#define ACL_LEVEL_EDITOR 4
#define ACL_LEVEL_DESIGNER 5
#define ACL_LEVEL_MANAGER 6

// Entry flags (values the suite's readers print and compare).
#define ACL_FLAG_AUTHOR_NOCREATE 0x0001
#define ACL_FLAG_SERVER 0x0002
#define ACL_FLAG_NODELETE 0x0004
#define ACL_FLAG_CREATE_PRAGENT 0x0008
#define ACL_FLAG_CREATE_PRFOLDER 0x0010
#define ACL_FLAG_PERSON 0x0020
#define ACL_FLAG_GROUP 0x0040
#define ACL_FLAG_CREATE_FOLDER 0x0080
#define ACL_FLAG_CREATE_SCRIPT 0x0100
#define ACL_FLAG_PUBLICREADER 0x0200
#define ACL_FLAG_PUBLICWRITER 0x0400
#define ACL_FLAG_NOREPLICATE 0x1000
#define ACL_FLAG_ADMIN_SERVER 0x8000

// Flags of the whole list.
#define ACL_UNIFORM_ACCESS 0x0001
#define ACL_ADMIN_READER_AUTHOR 0x4000

// Roles: 80 privilege slots; bit i of an entry's privileges is bit (i mod 8) of byte i/8.
#define ACL_PRIVCOUNT 80
#define ACL_ROLE_NAME_SIZE 64  // longest role name with its NUL
#define ACL_HISTORY_MAX 20     // change-history lines kept, newest last
typedef struct {
  uint8_t BitMask[ACL_PRIVCOUNT / 8];
} ACL_PRIVILEGES;

// The entry every unnamed user falls under.
#define ACL_DEFAULT_ENTRY "-Default-"

// Where a database keeps its list: this item (user data) of its ACL note.
#define ACL_ITEM_NAME "$ACLData"

// Statuses of the ACL (the area's own range; 1060 is the platform's "no such role").
#define STATUS_ACL_ENTRY_NOT_FOUND 4300   // no entry of that name
#define STATUS_ACL_ENTRY_EXISTS 4301      // an entry of that name is already there
#define STATUS_ACL_DAMAGED 4302           // the list's bytes cannot be read
#define STATUS_ACL_NO_ADMIN_SERVER 4303   // no administration server is set
#define STATUS_ACL_LEVEL_INVALID 4304     // level above manager

// Lists and databases. A database without an ACL note reads as an empty list. The change
// history belongs to the database: each store or copy adds a line to the stored one.
RIVOV_API STATUS AclCreate(DHANDLE* acl);
RIVOV_API STATUS AclRead(DBHANDLE db, DHANDLE* acl);
RIVOV_API STATUS AclStore(DBHANDLE db, DHANDLE acl, uint16_t method);
RIVOV_API STATUS AclCopy(DBHANDLE source, DBHANDLE target);

// Entries. Names are kept canonical and matched without regard to case.
typedef void (*ACLENTRYENUMFUNC)(void* context, const char* name, uint16_t level,
                                 const ACL_PRIVILEGES* privileges, uint16_t flags);
RIVOV_API STATUS AclEntryEnum(DHANDLE acl, ACLENTRYENUMFUNC callback, void* context);
RIVOV_API STATUS AclEntryAdd(DHANDLE acl, const char* name, uint16_t level,
                             const ACL_PRIVILEGES* privileges, uint16_t flags);
RIVOV_API STATUS AclEntryUpdate(DHANDLE acl, const char* name, uint16_t level,
                                const ACL_PRIVILEGES* privileges, uint16_t flags);
RIVOV_API STATUS AclEntryDelete(DHANDLE acl, const char* name);
RIVOV_API STATUS AclEntryGet(DHANDLE acl, const char* name, uint16_t* level,
                             ACL_PRIVILEGES* privileges, uint16_t* flags);

// Roles: slot 0-79; a slot without a name answers 1060; "" clears a slot.
RIVOV_API STATUS AclRoleNameGet(DHANDLE acl, uint16_t slot, char* name, uint16_t size);
RIVOV_API STATUS AclRoleNameSet(DHANDLE acl, uint16_t slot, const char* name);

// The list's administration server, flags and change history (a block of `count`
// NUL-terminated texts, oldest first, freed by the caller).
RIVOV_API STATUS AclAdminServerGet(DHANDLE acl, char* server, uint16_t size);
RIVOV_API STATUS AclAdminServerSet(DHANDLE acl, const char* server);
RIVOV_API STATUS AclFlagsGet(DHANDLE acl, uint32_t* flags);
RIVOV_API STATUS AclFlagsSet(DHANDLE acl, uint32_t flags);
RIVOV_API STATUS AclHistoryGet(DHANDLE acl, uint16_t* count, DHANDLE* texts);

