// The notes a compiled selection formula matches, handed one by one to a note callback of
// the view walk's shape (the note pass), or counted.
#pragma once
#include <cstdint>

#include "design/walks/ViewWalk.h"
#include "rivov/search.h"

// The formula search's context: the note callback, its user data and the result it stored.
struct MatchedNoteSearch {
  DBHANDLE database;
  DesignEntryCallback callback;
  void* userData;
  KRVSTATUS stored = 0;
};

// The formula search's callback: a selected match goes to the note callback with flags 1;
// a non-zero answer is stored and stops the search.
STATUS CallForMatchedNote(void* context, const SEARCH_MATCH* match, const void* summary);
// Adds 1 to the int32_t `count` points at for a note id that is not negative; 0.
KRVSTATUS CountMatchedNote(DBHANDLE database, uint32_t flags, const void* noteId, void* count);
// Searches the notes of `classMask` the formula selects: the first stored result, else the
// search's own status.
KRVSTATUS ForEachMatchedNote(DBHANDLE database, DHANDLE formula, uint16_t classMask, DesignEntryCallback callback,
                             void* userData);
