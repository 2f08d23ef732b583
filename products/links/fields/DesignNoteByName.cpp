// Design notes found in the design-note set and opened in its database.
#include "fields/DesignNoteByName.h"

#include "core/messages/FrameworkMessageIds.h"
#include "design/notesets/DIEntry.h"
#include "design/notesets/NoteSet.h"
#include "rivov/note.h"

KRVSTATUS OpenDesignNoteByName(const CKRVNoteSet* designs, const CKRVString& name, DesignElementKind kind,
                               NOTEHANDLE* opened) {
  CKRVNoteSetNode* node = nullptr;
  if (!designs) return MSG_ENTRY_NOT_FOUND;
  if (KRVSTATUS status = designs->FindByName(name.GetText(), kind, nullptr, &node)) return status;
  return NoteOpenById(designs->GetDatabase(), node->entry->NoteId, 0, opened);
}
