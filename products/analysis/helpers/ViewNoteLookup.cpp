// Views by name.
#include "helpers/ViewNoteLookup.h"

#include "rivov/view.h"

KRVSTATUS FindViewNote(DBHANDLE db, const char* name, NOTEID* view) {
  // Any failure of the first look-up leads to the second, and its status is dropped.
  if (DesignNoteFind(db, name, NOTE_CLASS_VIEW, view) == NOERROR) return 0;
  return DesignNoteFindExt(db, name, NOTE_CLASS_VIEW, view);
}
