// Notes matched by a selection formula.
#include "run/MatchedNotes.h"

#include <cstring>

#include "rivov/status.h"

STATUS CallForMatchedNote(void* context, const SEARCH_MATCH* match, const void*) {
  auto* search = static_cast<MatchedNoteSearch*>(context);
  // DbSearch also reports notes the formula did not select; returning 0 passes over them and keeps
  // the search going.
  if (!(match->MatchFlags & SEARCH_MATCH_SELECTED)) return 0;
  const NOTEID id = match->ID;
  // The result is kept in the context because the value returned to DbSearch only says whether to
  // stop, not why.
  search->stored = search->callback(search->database, ENTRY_NOTEID, &id, search->userData);
  return search->stored ? STATUS_STOPPED : 0;
}

KRVSTATUS CountMatchedNote(DBHANDLE, uint32_t, const void* noteId, void* count) {
  int32_t id = 0;
  // Read as signed, so an id with its top bit set, such as 0x80000004, comes out negative and is
  // left out of the count.
  std::memcpy(&id, noteId, sizeof id);
  if (id >= 0) ++*static_cast<int32_t*>(count);
  return 0;
}

KRVSTATUS ForEachMatchedNote(DBHANDLE database, DHANDLE formula, uint16_t classMask, DesignEntryCallback callback,
                             void* userData) {
  MatchedNoteSearch search{database, callback, userData};
  const STATUS status = DbSearch(database, formula, nullptr, 0, classMask, nullptr, CallForMatchedNote, &search, nullptr);
  // The callback's own result wins over the search's status, so the caller learns why the walk
  // ended early.
  return search.stored ? search.stored : status;
}
