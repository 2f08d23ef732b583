// DbSearch: a note search of a database, or a file search (SEARCH_FILETYPE) of a
// directory handle.
#include "rivov/search.h"
#include "rivov/status.h"
#include "search/search_modes.h"

RIVOV_API STATUS DbSearch(DBHANDLE db, DHANDLE formula, const char* view_title, uint16_t search_flags,
                          uint16_t class_mask, const TIMEDATE* since, SEARCHPROC callback, void* context,
                          TIMEDATE* until) {
  if (!callback) return STATUS_ARGUMENT_INVALID;
  if (search_flags & SEARCH_FILETYPE) return rivov::SearchFiles(db, class_mask, callback, context);
  rivov::NoteSearch search;
  search.formula = formula;
  search.flags = search_flags;
  search.class_mask = class_mask;
  search.since = since;
  search.callback = callback;
  search.context = context;
  search.until = until;
  return rivov::SearchNotes(db, search);
}
