// The ACL in a database: the user-data item of the database's ACL note, which holds the
// list's byte form behind a format name.
#include <cstring>
#include <string_view>

#include "acl_list.h"
#include "directory/name_spaces.h"
#include "memory/memory_blocks.h"
#include "note/note_access.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/note.h"
#include "rivov/runtime.h"
#include "rivov/time.h"

namespace {

// User data starts with its format name: a length byte and the name.
constexpr std::string_view kFormatName = "RivovACL";

// The value has no type word because ItemAppend takes the type as an argument of its own;
// ListBytesOf expects that word in front when the value is read back. 100 list bytes give 1 + 8 +
// 100 = 109 bytes.
std::vector<uint8_t> ItemValueOf(const std::vector<uint8_t>& list_bytes) {
  std::vector<uint8_t> value(1 + kFormatName.size() + list_bytes.size());
  value[0] = static_cast<uint8_t>(kFormatName.size());
  std::memcpy(value.data() + 1, kFormatName.data(), kFormatName.size());
  std::memcpy(value.data() + 1 + kFormatName.size(), list_bytes.data(), list_bytes.size());
  return value;
}

// The list bytes inside a stored value (type word first); false when it is not ours.
bool ListBytesOf(const uint8_t* value, uint32_t length, std::span<const uint8_t>* bytes) {
  // The type word, the length byte and the name make 2 + 1 + 8 = 11 bytes. The length is tested
  // first so that the comparisons below stay inside the value.
  const size_t header = 2 + 1 + kFormatName.size();
  if (length < header || value[0] != (TYPE_USERDATA & 0xFF) || value[1] != (TYPE_USERDATA >> 8)) return false;
  if (value[2] != kFormatName.size() || std::memcmp(value + 3, kFormatName.data(), kFormatName.size()) != 0)
    return false;
  *bytes = {value + header, length - header};
  return true;
}

NOTEID AclNoteId(DBHANDLE db) {
  NOTEID id = 0;
  return SpecialNoteIdGet(db, NOTE_CLASS_DEFAULT | NOTE_CLASS_ACL, &id) == NOERROR ? id : 0;
}

STATUS ReadStoredList(DBHANDLE db, rivov::AclList* list, bool* found = nullptr) {
  *list = rivov::AclList{};
  const NOTEID id = AclNoteId(db);
  // An ACL note without a list item also ends in NOERROR and an empty list, so only this flag
  // tells it from a database with no ACL note.
  if (found) *found = id != 0;
  if (!id) return NOERROR;
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = rivov::OpenNoteForPlatform(db, id, &note)) return status;
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  STATUS status = ItemInfo(note, ACL_ITEM_NAME, sizeof ACL_ITEM_NAME - 1, nullptr, nullptr, &value, &length);
  if (status == STATUS_ITEM_NOT_FOUND) status = NOERROR;  // an ACL note without a list
  else if (status == NOERROR) {
    std::span<const uint8_t> bytes;
    const auto* data = static_cast<const uint8_t*>(MemLock(value));
    // The span points into the locked block, so the list is parsed before the unlock; AclFromBytes
    // copies what it keeps.
    const bool ok = data && ListBytesOf(data, length, &bytes) && rivov::AclFromBytes(bytes, list);
    MemUnlock(value);
    MemFree(value);
    if (!ok) status = STATUS_ACL_DAMAGED;
  }
  NoteClose(note);
  return status;
}

// The history belongs to the database: it continues the stored list's history.
void AddHistoryLine(DBHANDLE db, rivov::AclList* list) {
  rivov::AclList stored;
  // The incoming history is dropped: in AclStore it comes from the caller's block, in AclCopy from
  // the source database. This must run before WriteStoredList, which replaces the item read here.
  list->history.clear();
  // When the stored list cannot be read, the history starts again with the line added below.
  if (ReadStoredList(db, &stored) == NOERROR) list->history = std::move(stored.history);
  TIMEDATE now;
  TimeNow(&now);
  char when[80] = {};
  uint16_t length = 0;
  TimeToText(nullptr, nullptr, &now, when, sizeof when, &length);
  char user[NAME_BUFFER_SIZE] = {};
  UserNameGet(user, sizeof user);
  list->history.push_back(std::string(when) + " " + user + " changed the access control list");
  // The oldest lines go first: a stored history of exactly ACL_HISTORY_MAX lines grows by one
  // above and loses its first line here.
  if (list->history.size() > ACL_HISTORY_MAX)
    list->history.erase(list->history.begin(), list->history.end() - ACL_HISTORY_MAX);
}

// On NOERROR the caller owns the open note and must close it. A new note is not saved here;
// WriteStoredList saves it once the list is in it.
STATUS OpenOrCreateAclNote(DBHANDLE db, NOTEHANDLE* note) {
  if (const NOTEID id = AclNoteId(db)) return rivov::OpenNoteForPlatform(db, id, note);
  if (STATUS status = NoteCreate(db, note)) return status;
  const uint16_t note_class = NOTE_CLASS_ACL;
  STATUS status = NoteHeaderSet(*note, NOTE_FIELD_CLASS, &note_class);
  if (status) NoteClose(*note);
  return status;
}

STATUS WriteStoredList(DBHANDLE db, const rivov::AclList& list) {
  const std::vector<uint8_t> value = ItemValueOf(rivov::AclToBytes(list));
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = OpenOrCreateAclNote(db, &note)) return status;
  // The old item is removed before the append so that the new list replaces it and does not stand
  // beside it. A newly created note has no such item, which is not an error.
  STATUS status = ItemDelete(note, ACL_ITEM_NAME, sizeof ACL_ITEM_NAME - 1);
  if (status == STATUS_ITEM_NOT_FOUND) status = NOERROR;
  if (!status)
    status = ItemAppend(note, 0, ACL_ITEM_NAME, sizeof ACL_ITEM_NAME - 1, TYPE_USERDATA, value.data(),
                        static_cast<uint32_t>(value.size()));
  if (!status) status = NoteSave(note, 0);
  NoteClose(note);
  return status;
}

}  // namespace

namespace rivov {

STATUS ReadDatabaseAcl(DBHANDLE db, AclList* list, bool* found) { return ReadStoredList(db, list, found); }

// When the list cannot be read, level and flags are left as they were, so the status must be
// checked before they are used.
STATUS AccessFromAcl(DBHANDLE db, uint16_t* level, uint16_t* flags) {
  AclList list;
  bool found = false;
  if (STATUS status = ReadStoredList(db, &list, &found)) return status;
  *level = ACL_LEVEL_MANAGER;
  *flags = 0;
  if (!found) return NOERROR;
  char user[NAME_BUFFER_SIZE] = {};
  UserNameGet(user, sizeof user);
  // The entry points into the local list, so its level and flags are copied out before the
  // function returns.
  const AclEntry* entry = EntryFor(list, CanonicalEntryName(user), CurrentUserGroups());
  *level = entry ? entry->level : ACL_LEVEL_NOACCESS;
  *flags = entry ? entry->flags : 0;
  return NOERROR;
}

}  // namespace rivov

// Without an ACL note the block still holds a complete empty list: 10 bytes of version, flags and
// counts, 2 for the admin server and 80 * 2 for the roles, 172 in all.
RIVOV_API STATUS AclRead(DBHANDLE db, DHANDLE* acl) {
  if (!acl) return STATUS_ARGUMENT_INVALID;
  *acl = NULLHANDLE;
  rivov::AclList list;
  if (STATUS status = ReadStoredList(db, &list)) return status;
  *acl = rivov::AdoptBlock(rivov::AclToBytes(list));
  return *acl ? NOERROR : STATUS_OUT_OF_MEMORY;
}

RIVOV_API STATUS AclStore(DBHANDLE db, DHANDLE acl, uint16_t) {
  rivov::AclList list;
  // Parsing the block first means a damaged one is refused before the database is touched. The new
  // history line goes into this parsed list, not into the caller's block.
  if (STATUS status = rivov::AclLoad(acl, &list)) return status;
  AddHistoryLine(db, &list);
  return WriteStoredList(db, list);
}

RIVOV_API STATUS AclCopy(DBHANDLE source, DBHANDLE target) {
  rivov::AclList list;
  if (STATUS status = ReadStoredList(source, &list)) return status;
  // Entries, roles and flags come from the source, while the history continues the target's own.
  AddHistoryLine(target, &list);
  return WriteStoredList(target, list);
}
