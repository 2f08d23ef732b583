#include "common/SnapshotAttachments.h"

#include "common/SnapshotDatabase.h"
#include "core/handles/INAPHandle.h"
#include "core/items/ItemInstances.h"
#include "core/items/LittleEndianWords.h"
#include "rivov/attach.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// The bytes of the type word that begins every item value.
constexpr uint32_t TYPE_WORD_BYTES = 2;
// The object id of an attachment without contents: databases number objects from 1.
constexpr uint32_t NO_OBJECT = 0;

struct Attachment {
  BLOCKID item{};
  ODS_FILE_OBJECT_RECORD object{};
  CKRVString name;
};

// The file object of a $FILE value of `length` bytes (type word first); false for any other
// value.
bool ReadFileObject(const uint8_t* value, uint32_t length, Attachment* attachment) {
  const uint32_t fixed = OdsLength(ODS_FILE_OBJECT);
  if (length < TYPE_WORD_BYTES + fixed || ReadLittleWord(value) != TYPE_OBJECT) return false;
  const void* at = value + TYPE_WORD_BYTES;
  OdsRead(&at, ODS_FILE_OBJECT, &attachment->object, 1);
  if (attachment->object.ObjectType != FILE_OBJECT_TYPE_FILE ||
      attachment->object.FileNameLength > length - TYPE_WORD_BYTES - fixed)
    return false;
  attachment->name = CKRVString(static_cast<const char*>(at), size_t{attachment->object.FileNameLength});
  return true;
}

// The $FILE items of the note that hold a file object, in note order.
std::vector<Attachment> Attachments(NOTEHANDLE note) {
  std::vector<Attachment> found;
  const uint16_t nameLength = ItemNameLength(ATTACH_ITEM_NAME);
  BLOCKID item{};
  DHANDLE value = NULLHANDLE;
  uint32_t length = 0;
  for (STATUS status = ItemInfo(note, ATTACH_ITEM_NAME, nameLength, &item, nullptr, &value, &length);
       status == NOERROR;
       status = ItemInfoNext(note, item, ATTACH_ITEM_NAME, nameLength, &item, nullptr, &value, &length)) {
    const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
    if (!bytes) continue;
    Attachment attachment;
    attachment.item = item;
    if (ReadFileObject(bytes, length, &attachment)) found.push_back(attachment);
    MemUnlock(value);
  }
  return found;
}

// Points the attachment's item at `object`.
KRVSTATUS SetObject(NOTEHANDLE note, Attachment& attachment, uint32_t object) {
  DHANDLE value = NULLHANDLE;
  if (STATUS status = ItemQuery(note, attachment.item, nullptr, 0, nullptr, nullptr, nullptr, &value, nullptr))
    return status;
  auto* bytes = static_cast<uint8_t*>(MemLock(value));
  if (!bytes) return STATUS_INVALID_HANDLE;
  attachment.object.ObjectId = object;
  void* at = bytes + TYPE_WORD_BYTES;
  OdsWrite(&at, ODS_FILE_OBJECT, &attachment.object, 1);
  MemUnlock(value);
  return NOERROR;
}

// Whether `db` holds an object of the file's recorded size under the file's object id.
bool HoldsFile(DBHANDLE db, const ODS_FILE_OBJECT_RECORD& object) {
  uint32_t size = 0;
  return object.ObjectId != NO_OBJECT && DbObjectSize(db, object.ObjectId, &size) == NOERROR &&
         size == object.FileSize;
}

// Copies the file's contents from `from` into `copies`' database: `copy` is the new object,
// or NO_OBJECT when `from` does not hold the whole file readable. 0, or why the copy was not
// made.
KRVSTATUS CopyContents(DBHANDLE from, const ODS_FILE_OBJECT_RECORD& object, CObjectCopies* copies, uint32_t* copy) {
  *copy = NO_OBJECT;
  if (!HoldsFile(from, object)) return NOERROR;
  CINAPMemoryHandle block;
  if (object.FileSize > 0) {
    if (DbObjectRead(from, object.ObjectId, 0, OBJECT_READ_ALL, &block.handle) != NOERROR) return NOERROR;
    block.owns = true;
    if (MemSize(block.handle) != object.FileSize) return NOERROR;
  }
  const void* bytes = block.handle ? MemLock(block.handle) : nullptr;
  if (object.FileSize > 0 && !bytes) return NOERROR;
  uint32_t made = NO_OBJECT;
  const STATUS status = DbObjectCreate(copies->Database(), bytes, object.FileSize, &made);
  if (bytes) MemUnlock(block.handle);
  if (status) return status;
  copies->Add(made);
  *copy = made;
  return NOERROR;
}

// Whether `db` holds the file's object whole and readable (its bytes pass their check).
bool ReadsWhole(DBHANDLE db, const ODS_FILE_OBJECT_RECORD& object) {
  if (!HoldsFile(db, object)) return false;
  if (object.FileSize == 0) return true;
  CINAPMemoryHandle block;
  if (DbObjectRead(db, object.ObjectId, 0, OBJECT_READ_ALL, &block.handle) != NOERROR) return false;
  block.owns = true;
  return MemSize(block.handle) == object.FileSize;
}

KRVSTATUS AppendKeptName(NOTEHANDLE note, const Attachment& attachment) {
  return ItemTextListAppend(note, SNAP_ITEM_ATTACHMENTS, attachment.name.GetText(),
                            static_cast<uint16_t>(attachment.name.GetLength()), 1);
}

}  // namespace

CObjectCopies::~CObjectCopies() {
  for (uint32_t object : m_objects) DbObjectDelete(m_db, object);
}

KRVSTATUS KeepAttachments(NOTEHANDLE note, DBHANDLE source, bool checkContents) {
  for (Attachment& attachment : Attachments(note)) {
    const bool kept = checkContents ? ReadsWhole(source, attachment.object) : HoldsFile(source, attachment.object);
    if (!kept) {
      if (KRVSTATUS status = SetObject(note, attachment, NO_OBJECT)) return status;
      continue;
    }
    if (KRVSTATUS status = AppendKeptName(note, attachment)) return status;
  }
  return NOERROR;
}

KRVSTATUS RestoreAttachments(NOTEHANDLE note, DBHANDLE log, DBHANDLE target, bool kept,
                             std::vector<CKRVString>* notRestored, CObjectCopies* carried) {
  for (Attachment& attachment : Attachments(note)) {
    if (kept && HoldsFile(log, attachment.object)) continue;  // the save carries it over
    uint32_t copy = NO_OBJECT;
    // An older snapshot names an object of the note's own database: it goes through the
    // snapshot database so that the save carries it back like a kept one.
    if (!kept) {
      if (KRVSTATUS status = CopyContents(target, attachment.object, carried, &copy)) return status;
    }
    if (copy != NO_OBJECT) {
      if (KRVSTATUS status = SetObject(note, attachment, copy)) return status;
      continue;
    }
    if (STATUS status = ItemDeleteByBlock(note, attachment.item)) return status;
    notRestored->push_back(attachment.name);
  }
  return NOERROR;
}

std::vector<uint32_t> AttachmentObjects(NOTEHANDLE note) {
  std::vector<uint32_t> objects;
  for (const Attachment& attachment : Attachments(note))
    if (attachment.object.ObjectId != NO_OBJECT) objects.push_back(attachment.object.ObjectId);
  return objects;
}
