// Searches of the platform: the notes of a database (by class, with an optional
// selection formula) or the files and directories below a directory handle, each
// match reported with its summary (an item table with names).
#pragma once
#include "types.h"

// Search flags.
#define SEARCH_SUMMARY 0x0002   // matches carry their summary buffer
#define SEARCH_FILETYPE 0x0004  // a file search of a directory handle
#define SEARCH_ALL_STUBS 0x0010 // deletion stubs are reported too (id | 0x80000000)
// A note that cannot be read whole (STATUS_DB_DAMAGED) is reported with
// SEARCH_MATCH_DAMAGED and no summary, and the search goes on; without this flag the
// search ends with the damage status.
#define SEARCH_PASS_DAMAGED 0x0040

// File classes of a file search: the low 13 bits select, 0x2000 recurses.
#define FILE_CLASS_TEMPLATES 0x0002
#define FILE_CLASS_DATABASES 0x0004
#define FILE_CLASS_TEMPLATES_ALT 0x0005
#define FILE_CLASS_ANY_DATABASE 0x000A
#define FILE_CLASS_DIRECTORIES 0x8007
#define FILE_CLASS_RECURSE 0x2000
#define FILE_CLASS_SELECT_MASK 0x1FFF

// Match flags: the selection formula chose the note; the note is damaged (only with
// SEARCH_PASS_DAMAGED; DbDamageWhere names it too).
#define SEARCH_MATCH_SELECTED 0x01
#define SEARCH_MATCH_DAMAGED 0x02

// `$Type` values of file-search summaries.
#define FILE_TYPE_DIRECTORY "$DIR"
#define FILE_TYPE_NOTEFILE "$NOTEFILE"
#define FILE_TYPE_TEMPLATE "$OLDNOTEFILE"

#pragma pack(push, 1)
typedef struct {
  ORIGINATORID OriginatorID;  // zero for files
  NOTEID ID;                  // | 0x80000000 for a deletion stub; 0 for files
  uint16_t NoteClass;
  uint8_t MatchFlags;         // SEARCH_MATCH_*
  uint8_t Reserved;
  uint32_t SummaryLength;     // bytes of the summary buffer, 0 when none
} SEARCH_MATCH;
#pragma pack(pop)

// `summary` is NULL when the match carries none. A non-zero answer ends the search and
// is returned by DbSearch.
typedef STATUS (*SEARCHPROC)(void* context, const SEARCH_MATCH* match, const void* summary);

// Searches `db`. Note mode: the notes of `class_mask` that `formula` (a compiled formula
// handle, or NULLHANDLE for all notes) selects, changed after `since` when given;
// `until` receives the database's time. File mode (SEARCH_FILETYPE) on a directory
// handle: `class_mask` is the file class.
RIVOV_API STATUS DbSearch(DBHANDLE db, DHANDLE formula, const char* view_title, uint16_t search_flags,
                          uint16_t class_mask, const TIMEDATE* since, SEARCHPROC callback, void* context,
                          TIMEDATE* until);
