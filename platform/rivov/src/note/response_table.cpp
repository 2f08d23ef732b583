/*
 * Follows $REF in both directions: upwards by resolving the universal id in the note's own item,
 * downwards by asking the file for the children of the note's universal id.
 */
#include "note/response_table.h"

#include "rivov/note.h"
#include "rivov/status.h"
#include "store/parent_ref.h"

namespace rivov {

bool ParentUnid(const OpenNote& note, UNID* parent) {
  const ItemInstance* ref = note.Find(FIELD_REF);
  return ref && ParentFromRef(ref->value, parent);
}

STATUS ParentNoteId(const OpenNote& note, DatabaseFile& file, NOTEID* id) {
  *id = 0;
  UNID parent;
  if (!ParentUnid(note, &parent)) return NOERROR;
  StoredNoteHeader header;
  STATUS status = file.FindByUnid(parent, &header);
  // A parent missing from the file counts as no parent, just like a deleted one below; other
  // failures are passed on.
  if (status == STATUS_NOT_FOUND) return NOERROR;
  if (status) return status;
  if (!header.deleted) *id = header.id;
  return NOERROR;
}

STATUS ResponseIds(const OpenNote& note, DatabaseFile& file, std::vector<NOTEID>* ids) {
  ids->clear();
  // A note with id 0 is not stored yet, so it answers with an empty list.
  if (note.header.id == 0) return NOERROR;
  return file.Children(UnidOf(note.header.oid), ids);
}

}  // namespace rivov
