// The snapshot hook's callbacks: installing them into the extension manager's vector (in a
// client only), keeping the stored version of a covered design note before it is saved or
// deleted, and answering the suite's ping.
#pragma once
#include "rivov/extension.h"

// Clears the vector's slots; outside a server, reads the settings and sets the note-update
// and stamp slots to the given entries, and the termination slot to the closing of the
// snapshot database's kept handles. Answers 0.
STATUS InstallSnapshotHook(EMHOOKVECTOR* vector, EMNOTEUPDATEPROC noteUpdate, EMSTAMPPROC stamp);

// The note-update callback's work; never refuses (always 0).
STATUS SnapshotNoteUpdate(DBHANDLE db, NOTEID noteId, NOTEHANDLE note, const uint16_t* updateFlags);

// The stamp callback's work: the ping of the snapshot marker is answered, any other stamp
// goes on (0).
STATUS SnapshotStamp(const char* item, uint16_t length, void* value, uint32_t valueLength);
