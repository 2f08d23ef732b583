// The items every analysis document carries that place it in the tree: the header fields
// and the parent reference $REF.
#include <cstring>

#include "core/databases/DbPaths.h"
#include "core/items/ItemText.h"
#include "items/AnalysisItemNames.h"
#include "model/QORDDatabase.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// $REF: summary flag, one entry of a note-reference list (16-bit count, universal id).
constexpr uint16_t kRefItemFlags = ITEM_SUMMARY;
constexpr uint32_t kRefValueLength = sizeof(uint16_t) + sizeof(UNID);

// Repeats the delete until it fails, because a note can hold several items of one name and
// WriteParentRef appends its value rather than replacing one.
void DeleteEveryRef(NOTEHANDLE note) {
  const auto nameLength = static_cast<uint16_t>(std::strlen(QORD_ITEM_REF));
  while (ItemDelete(note, QORD_ITEM_REF, nameLength) == NOERROR) {
  }
}

CKRVString SourcePath(DBHANDLE db) {
  CKRVString path;
  GetDbCanonicalPath(db, &path);
  return path;
}

}  // namespace

// Only a failure to write the category ends the method early and reaches the caller; the statuses
// of the later writes are not passed on.
KRVSTATUS CQORDNode::WriteHeaderFields(NOTEHANDLE note, bool includeSelf) const {
  CKRVString text;
  GetPath(&text, includeSelf);
  if (KRVSTATUS status = WriteTextListItem(note, QORD_ITEM_CATEGORY, text)) return status;
  const CQORDDatabase* root = m_context->root;
  WriteTextListItem(note, QORD_ITEM_DATABASE, root ? root->GetDbTitle() : CKRVString());
  WriteTextListItem(note, QORD_ITEM_SOURCE, SourcePath(m_context->sourceDb));
  WriteTextListItem(note, QORD_ITEM_DBID, root ? root->GetDbReplicaId() : CKRVString());
  if (GetElementUnid(&text)) WriteTextListItem(note, QORD_ITEM_UNID, text);
  GetParentDocUnid(&text);
  WriteTextListItem(note, QORD_ITEM_UNID_PARENT, text);
  return 0;
}

KRVSTATUS CQORDNode::WriteParentRef(NOTEHANDLE note, NOTEID parentNoteId) const {
  // Zero means the parent node's own document; a node without a parent keeps the zero.
  if (parentNoteId == 0 && m_parent) parentNoteId = m_parent->m_noteId;
  ORIGINATORID oid{};
  // Looked up before the old references go, so a failed lookup leaves the note's $REF as it was.
  KRVSTATUS status = NoteInfoById(m_context->analysisDb, parentNoteId, &oid, nullptr, nullptr);
  if (status) return status;
  DeleteEveryRef(note);
  // The bytes 1, 0 are the 16-bit count 1, low byte first; the id fills the rest.
  uint8_t value[kRefValueLength] = {1, 0};
  std::memcpy(value + sizeof(uint16_t), &oid, sizeof(UNID));
  return ItemAppend(note, kRefItemFlags, QORD_ITEM_REF, static_cast<uint16_t>(std::strlen(QORD_ITEM_REF)),
                    TYPE_NOTEREF_LIST, value, kRefValueLength);
}

// Climbs until an ancestor has a document id, so a parent without one is passed over; at the root
// the answer is the root's own id, even when empty.
void CQORDNode::GetParentDocUnid(CKRVString* out) const {
  if (!m_parent) {
    *out = m_docUnid;
  } else if (!m_parent->m_docUnid.IsEmpty()) {
    *out = m_parent->m_docUnid;
  } else {
    m_parent->GetParentDocUnid(out);
  }
}
