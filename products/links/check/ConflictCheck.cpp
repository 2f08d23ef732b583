// The conflict check: a note marked as a replication or save conflict, and the main
// document it belongs to, each side with its last change.
#include <cstring>

#include "design/itemvalues/ItemTextList.h"
#include "extract/NoteItemCollector.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr char kConflictItem[] = "$Conflict";
// Open flags of the main document: summary only, no conversions.
constexpr uint32_t kMainOpenFlags = 9;
// A note-reference list: a 16-bit count, then 16-byte universal ids.
constexpr size_t kRefCountSize = 2;

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == 0;
}

// The note's last save time and last updater.
void ReadLastChange(NOTEHANDLE note, TIMEDATE* modified, CKRVString* updatedBy) {
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  *modified = oid.SequenceTime;
  std::vector<CKRVString> names;
  ReadTextListItem(note, FIELD_UPDATED_BY, names);
  *updatedBy = names.empty() ? CKRVString() : names.back();
}

// The first id of a note-reference "$REF"; false for another type or an empty list.
bool ReadMainUnid(NOTEHANDLE note, uint8_t* unid) {
  uint16_t type = 0;
  if (ItemInfo(note, FIELD_REF, sizeof FIELD_REF - 1, nullptr, &type, nullptr, nullptr) != 0 ||
      type != TYPE_NOTEREF_LIST)
    return false;
  std::vector<uint8_t> value;
  if (ReadItemBytes(note, FIELD_REF, &value) != 0 || value.size() < kRefCountSize + sizeof(UNID)) return false;
  if (value[0] == 0 && value[1] == 0) return false;
  std::memcpy(unid, value.data() + kRefCountSize, sizeof(UNID));
  return true;
}

}  // namespace

void NoteCheckContext::CheckConflict(LinkCheckResultList& results) {
  if (KRVSTATUS status = ReopenContextNote(*this)) {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_EVALUATION, status);
    return;
  }
  if (!HasItem(note, kConflictItem) || !HasItem(note, FIELD_REF)) return;
  ConflictDetail conflict;
  ReadLastChange(note, &conflict.conflictModified, &conflict.conflictUpdatedBy);
  conflict.conflictNoteId = noteId;
  UNID mainUnid{};
  NOTEHANDLE main = 0;
  NOTEID mainId = 0;
  KRVSTATUS status = ReadMainUnid(note, conflict.mainUnid) ? 0 : STATUS_ITEM_NOT_FOUND;
  std::memcpy(&mainUnid, conflict.mainUnid, sizeof mainUnid);
  if (status == 0) status = NoteIdByUnid(database, &mainUnid, kMainOpenFlags, &mainId, &main);
  if (status != 0) {
    results.emplace_back(0, LINK_RESULT_NOTE_NOT_FOUND, STATUS_KIND_LOOKUP, status);
    return;
  }
  ReadLastChange(main, &conflict.mainModified, &conflict.mainUpdatedBy);
  NoteHeaderGet(main, NOTE_FIELD_ID, &conflict.mainNoteId);
  NoteClose(main);
  LinkCheckResult found(0, LINK_RESULT_CONFLICT, STATUS_KIND_MESSAGE, MSG_QUESSEL_CONFLICT_FOUND);
  found.detailKind = DETAIL_KIND_CONFLICT;
  found.conflict = conflict;
  results.push_back(std::move(found));
}
