// Release calls of the platform handle owners; their statuses are ignored, as a
// destructor cannot fail.
#include "core/handles/INAPHandle.h"

#include "rivov/db.h"
#include "rivov/idtable.h"
#include "rivov/memory.h"
#include "rivov/note.h"

void CINAPDbHandle::Release() {
  if (owns) DbClose(handle);
}

void CINAPNoteHandle::Release() {
  if (owns) NoteClose(handle);
}

void CINAPTableHandle::Release() {
  if (owns) IdTableDestroy(handle);
}

CINAPMemoryHandle::~CINAPMemoryHandle() {
  if (owns) MemFree(handle);
}

void CINAPLockedMemoryHandle::Release() {
  if (!owns) return;
  MemUnlock(handle);
  MemFree(handle);
}
