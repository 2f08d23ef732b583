// How a copy of a library element stands beside the target's notes: a copy saved by
// universal id takes the place of the target's note of that id only when that is the note
// it replaces (otherwise it becomes a second element), and it remembers which revision of
// its source it was made from, so that a synchronisation replaces only what changed since.
#pragma once
#include "core/messages/MessageTable.h"
#include "design/notesets/NoteSet.h"
#include "rivov/types.h"

// The sequence time of the source element's originator id when the copy was made.
constexpr char HOLB_ITEM_SOURCE_TIME[] = "$LIBSourceTime";

// Gives the copy an originator id of its own when the target holds a live note with its
// universal id other than `replacing` (0: it replaces nothing). 0 or the failing status.
KRVSTATUS KeepCopyApart(NOTEHANDLE copy, DBHANDLE target, NOTEID replacing);

// Writes the source note's sequence time into its copy (the copy may be the source note
// itself, re-pointed). 0 or the failing status.
KRVSTATUS StampSourceTime(NOTEHANDLE copy, NOTEHANDLE source);

// The revision an element of a database stands for: the source time stamped on a copy,
// else the element's own sequence time (a note the platform carried over with its
// originator id). 0 or the status of reading the note.
KRVSTATUS RevisionTimeOf(DBHANDLE database, CKRVDIEntry& entry, TIMEDATE* time);
