// The extension manager: hook libraries named in rivov.ini, loaded once per process at
// the first RivovInit or ThreadInit, whose callbacks run around note opens, saves,
// deletes and stamps on the thread of the call that triggers them.
#pragma once
#include "types.h"

// The rivov.ini variable naming the hook libraries: a comma list of bare library names.
#define EXTMGR_ADDINS_VARIABLE "EXTMGR_ADDINS"
// The entry point every hook library exports: STATUS MainEntryPoint(EMHOOKVECTOR*).
#define EXTMGR_ENTRY_POINT "MainEntryPoint"

// The update flags a delete hands the update hooks (the caller's flags plus this bit).
#define EXTMGR_UPDATE_DELETED 0x8000

// Statuses of the extension manager (4390-4399).
#define STATUS_STAMP_VALUE_INVALID 4390  // a stamp value without its data-type word

struct EMHOOKVECTOR;

// Callbacks. `user` is the canonical name of the current user; `groups` the groups of the
// address book that hold the user, as a text list without a type word (count 0 when
// none). Every callback receives the vector of its own library.
typedef STATUS (*EMTERMPROC)(struct EMHOOKVECTOR* vector);
// After a note is read and before the opener gets it; the answer is ignored.
typedef STATUS (*EMNOTEOPENPROC)(struct EMHOOKVECTOR* vector, const char* user, const void* groups, DBHANDLE db,
                                 NOTEID note_id, NOTEHANDLE note, uint32_t open_flags);
// Before a note is saved or deleted; non-zero refuses the save and reaches the caller.
typedef STATUS (*EMNOTEUPDATEPROC)(struct EMHOOKVECTOR* vector, const char* user, const void* groups, DBHANDLE db,
                                   NOTEID note_id, NOTEHANDLE note, uint16_t* update_flags);
// Before DbStampRivov stamps; non-zero stops the stamp and reaches the caller.
typedef STATUS (*EMSTAMPPROC)(struct EMHOOKVECTOR* vector, const char* user, const void* groups, DBHANDLE db,
                              DHANDLE id_table, const char* item_name, uint16_t name_length, void* value,
                              uint32_t value_length);

// One vector per library: the platform's own part, then the slots a library fills in
// MainEntryPoint (NULL = not wanted).
typedef struct EMHOOKVECTOR {
  uint32_t size;     // the platform's: sizeof(EMHOOKVECTOR)
  uint32_t library;  // the platform's: the library's place in the load order, from 1
  EMTERMPROC termination;
  EMNOTEOPENPROC note_open;
  EMNOTEUPDATEPROC note_update;
  EMSTAMPPROC stamp_notes;
} EMHOOKVECTOR;

typedef STATUS (*EMMAINENTRYPROC)(EMHOOKVECTOR* vector);

// Calls the stamp callback of every loaded hook, in load order; the first non-zero answer
// is returned unchanged and nothing is stamped. Otherwise `value` (an item value that
// begins with its data-type word) is written as item `item_name` on every note of
// `id_table` by internal saves. Hooks may write their reply into `value`. `db` may be a
// directory handle when the table is empty: the hooks are called all the same.
RIVOV_API STATUS DbStampRivov(DBHANDLE db, DHANDLE id_table, const char* item_name, uint16_t name_length,
                              void* value, uint32_t value_length);
