#include "note/response_table.h"

#include <cstring>

#include "rivov/note.h"
#include "rivov/status.h"

namespace rivov {

bool ParentUnid(const OpenNote& note, UNID* parent) {
  const ItemInstance* ref = note.Find(FIELD_REF);
  if (!ref || ref->type() != TYPE_NOTEREF_LIST || ref->value.size() < 4 + sizeof(UNID)) return false;
  if ((ref->value[2] | (ref->value[3] << 8)) == 0) return false;
  std::memcpy(parent, ref->value.data() + 4, sizeof(UNID));
  return true;
}

STATUS ParentNoteId(const OpenNote& note, DatabaseFile& file, NOTEID* id) {
  *id = 0;
  UNID parent;
  if (!ParentUnid(note, &parent)) return NOERROR;
  StoredNoteHeader header;
  STATUS status = file.FindByUnid(parent, &header);
  if (status == STATUS_NOT_FOUND) return NOERROR;
  if (status) return status;
  if (!header.deleted) *id = header.id;
  return NOERROR;
}

STATUS ResponseIds(const OpenNote& note, DatabaseFile& file, std::vector<NOTEID>* ids) {
  ids->clear();
  if (note.header.id == 0) return NOERROR;
  return file.Children(UnidOf(note.header.oid), ids);
}

}  // namespace rivov
