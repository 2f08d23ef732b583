// Collecting a note's references and reading one of them.
#include "records/NoteReferences.h"

#include <cstring>
#include <memory>

#include "core/messages/FrameworkMessageIds.h"
#include "design/notes/DesignNote.h"

KRVSTATUS CollectNoteReferences(NOTEHANDLE note, CKRVLocationPath* path, DesignReferenceList* list) {
  std::unique_ptr<CKRVDesignNote> designNote;
  if (KRVSTATUS status = CreateDesignNote(note, &designNote)) return status;
  if (!designNote) return MSG_OUT_OF_MEMORY;
  // No database: references into other databases keep their targets.
  return designNote->CollectReferences(COLLECT_REFERENCES_MODE, path, NULLHANDLE, list);
}

KRVSTATUS MapEntryGetNameAndId(int32_t* value, CKRVString* name, uint8_t id[16], const DesignReference& reference) {
  if (value) *value = reference.Kind;
  if (name) *name = reference.Name.Mid(0, REFERENCE_NAME_MAX_CHARS);
  if (id) std::memcpy(id, reference.ElementId, sizeof reference.ElementId);
  return 0;
}
