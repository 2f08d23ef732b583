// Directory lookups in the address book (names.nsf) of this machine or of a server:
// persons, groups, servers, connections and locations found by name, with the values of
// the items asked for. A lookup answers a memory block the caller locks, walks and frees.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// The address book: "NAMES" in rivov.ini (cut at its first comma), else this file.
#define ADDRESS_BOOK_DEFAULT "names.nsf"

// Name spaces (either spelling, with or without parentheses) and the form of their
// documents: ($Users) Person, ($Groups) Group, ($Servers) Server, ($Connections)
// Connection, ($Locations) Location.
#define DIRECTORY_USERS "($Users)"
#define DIRECTORY_GROUPS "($Groups)"
#define DIRECTORY_SERVERS "($Servers)"
#define DIRECTORY_CONNECTIONS "$Connections"
#define DIRECTORY_LOCATIONS "($Locations)"

// Lookup flags. Callers pass DIRECTORY_LOOKUP_ALL with an empty name, which matches every
// entry of a name space (with or without the flag). With DIRECTORY_EXPAND_GROUPS a
// group's "Members" values hold the members of its nested groups too: each name once,
// groups themselves left out, however groups nest.
#define DIRECTORY_LOOKUP_ALL 0x0001
#define DIRECTORY_EXPAND_GROUPS 0x0100

// Statuses of the directory (the area's own range; 785 ends a value walk).
#define STATUS_DIRECTORY_NAME_SPACE 4310  // unknown name space

// Lookups. Name spaces, names and items are NUL-separated lists of `*_count` texts.
RIVOV_API STATUS DirectoryLookupExt(const char* server, uint16_t flags, uint16_t name_space_count,
                                    const char* name_spaces, uint16_t name_count, const char* names,
                                    uint16_t item_count, const char* items, DHANDLE* result);
RIVOV_API STATUS DirectoryLookup(const char* server, uint16_t flags, const char* name_space,
                                 const char* name, uint16_t item_count, const char* items,
                                 DHANDLE* result);

// Walking a locked result: per input name, then per match (NULL = from the first;
// NULL answered after the last). DirectoryMatchNext walks the only name of DirectoryLookup.
RIVOV_API const void* DirectoryNameNextExt(const void* result, const void* name);
RIVOV_API const void* DirectoryMatchNextExt(const void* result, const void* name,
                                            const void* match);
RIVOV_API const void* DirectoryMatchNext(const void* result, const void* match);

// Value `value` of item `item` (by its position in the lookup's item list); 785 when the
// item has no such value. DirectoryItemText reads value 0.
RIVOV_API STATUS DirectoryItemTextExt(const void* result, const void* match, uint16_t item,
                                      uint16_t value, char* buffer, uint16_t size);
RIVOV_API STATUS DirectoryItemText(const void* result, const void* match, uint16_t item,
                                   char* buffer, uint16_t size);
