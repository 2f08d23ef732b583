// The platform's search, chosen matches only, to a note-id callback.
#include "run/SearchMatchAdapter.h"

#include "rivov/search.h"
#include "rivov/status.h"

namespace {

struct Adapter {
  NoteIdCallback callback;
  void* userData;
  KRVSTATUS answer = 0;
};

STATUS PassSelected(void* context, const SEARCH_MATCH* match, const void*) {
  auto* adapter = static_cast<Adapter*>(context);
  // A match without the selected bit is passed over and the search goes on.
  if (!(match->MatchFlags & SEARCH_MATCH_SELECTED)) return NOERROR;
  adapter->answer = adapter->callback(match->ID, adapter->userData);
  // The callback's own answer stays in the adapter; the search itself only ever sees
  // STATUS_STOPPED.
  return adapter->answer ? STATUS_STOPPED : NOERROR;
}

}  // namespace

KRVSTATUS SearchMatchingNotes(DBHANDLE database, DHANDLE formula, uint16_t classMask, NoteIdCallback callback,
                              void* userData) {
  Adapter adapter{callback, userData};
  const STATUS status = DbSearch(database, formula, nullptr, 0, classMask, nullptr, PassSelected, &adapter, nullptr);
  // The kept answer decides before DbSearch's status, so a stop reads as STATUS_STOPPED even if
  // the search reports something else.
  return adapter.answer ? STATUS_STOPPED : status;
}
