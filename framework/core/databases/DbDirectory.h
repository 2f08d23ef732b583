// Database directories: the databases, templates and subdirectories of one directory of
// this machine or of a server, as the open-database dialog lists them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/search.h"

// Kinds of directory entries; the open dialog sorts by them and draws their image cells.
enum : int32_t {
  DB_ENTRY_NONE = 0,  // never listed
  DB_ENTRY_DATABASE = 1,
  DB_ENTRY_TEMPLATE = 2,
  DB_ENTRY_DIRECTORY = 3,
  DB_ENTRY_PARENT = 4,  // ".."
};

// What ListDbDirectory searches for (bits may be combined).
enum : uint32_t {
  DB_LIST_DATABASES = 0x1,
  DB_LIST_TEMPLATES = 0x2,
  DB_LIST_DIRECTORIES = 0x4,
  DB_LIST_ALL = 0x7,
  DB_LIST_RECURSIVE = 0x8,  // databases and templates of the subdirectories too
};

// One entry of a listing.
struct DbDirectoryEntry {
  CKRVString Name;  // file or directory name; the path when the search gave no name
  int32_t Kind = DB_ENTRY_NONE;
  CKRVString Title;               // the database title, else Name
  CKRVString TemplateName;        // set for master templates
  CKRVString DesignTemplateName;  // the template the design is inherited from
  CKRVString InfoField1;
  CKRVString Directory;  // the directory part of the path, with its last separator
};

// Entries in the order the searches delivered them.
using DbDirectoryList = std::vector<std::unique_ptr<DbDirectoryEntry>>;

// Empties the list, then lists the directory ("" = the top) of `server` ("" = this
// machine): 0, or the status of the open or of the first failing search (the entries of
// the searches before it stay).
KRVSTATUS ListDbDirectory(DbDirectoryList* list, const char* server, const char* directory, uint32_t flags);

// The search callback: appends the entry a match's summary describes to the
// DbDirectoryList `context`, when it has a name and a kind. Always 0.
STATUS AddDbDirectoryEntry(void* context, const SEARCH_MATCH* match, const void* summary);

// Releases an entry a list gave away.
void FreeDbDirectoryEntry(DbDirectoryEntry* entry);
