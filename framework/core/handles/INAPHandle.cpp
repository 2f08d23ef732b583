/*
 * Wraps the platform's release calls as plain void functions, the form the owner templates take as
 * their Release argument.
 */
#include "core/handles/INAPHandle.h"

#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/memory.h"
#include "rivov/note.h"

void ReleaseDbHandle(DBHANDLE db) { DbClose(db); }

void ReleaseNoteHandle(NOTEHANDLE note) { NoteClose(note); }

void ReleaseTableHandle(DHANDLE table) { IdTableDestroy(table); }

void ReleaseMemoryHandle(DHANDLE block) { MemFree(block); }

void ReleaseLockedMemoryHandle(DHANDLE block) {
  // The lock goes first, while the block still exists.
  MemUnlock(block);
  MemFree(block);
}
