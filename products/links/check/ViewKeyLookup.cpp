#include "check/ViewKeyLookup.h"

#include <cstring>
#include <vector>

#include "core/items/LittleEndianWords.h"
#include "rivov/collection.h"
#include "rivov/memory.h"
#include "rivov/status.h"

namespace {

// A key record of one text key: total length, key count, name length, value length, the
// value's type word (text), then the key's bytes; at most COLLECTION_KEY_MAX bytes.
constexpr size_t kKeyRecordHeader = 10;
constexpr uint16_t kTextType = 1280;
// Find flags: the first match; read signals and navigators as the collection reader takes them.
constexpr uint16_t kFindFirstMatch = 0x20;

std::vector<uint8_t> KeyRecord(const CKRVString& key) {
  const size_t keyLength = static_cast<size_t>(key.GetLength());
  std::vector<uint8_t> record(kKeyRecordHeader + keyLength);
  WriteLittleWord(record.data(), static_cast<uint16_t>(keyLength + kKeyRecordHeader));
  WriteLittleWord(record.data() + 2, 1);
  WriteLittleWord(record.data() + 4, 0);
  WriteLittleWord(record.data() + 6, static_cast<uint16_t>(keyLength + 2));
  WriteLittleWord(record.data() + 8, kTextType);
  std::memcpy(record.data() + kKeyRecordHeader, key.GetText(), keyLength);
  return record;
}

// Reads the note ids from `position` on; the status of the last read.
KRVSTATUS ReadFromMatch(HCOLLECTION collection, COLLECTIONPOSITION* position, NOTEID* noteId) {
  uint16_t signal = 0;
  uint16_t skipNavigator = NAVIGATE_CURRENT;
  do {
    DHANDLE buffer = 0;
    uint32_t length = 0;
    uint32_t returned = 0;
    const KRVSTATUS status = CollectionRead(collection, position, skipNavigator, 0, NAVIGATE_NEXT, COLLECTION_ALL,
                                            READ_MASK_NOTEID, &buffer, &length, nullptr, &returned, &signal);
    if (status != 0) return status;
    if (buffer) {
      const auto* ids = static_cast<const uint8_t*>(MemLock(buffer));
      if (ids && returned > 0 && MemSize(buffer) >= sizeof(NOTEID) && noteId) std::memcpy(noteId, ids, sizeof(NOTEID));
      MemUnlock(buffer);
      MemFree(buffer);
    }
    skipNavigator = NAVIGATE_NEXT;
  } while (signal & SIGNAL_MORE_TO_DO);
  return 0;
}

}  // namespace

KRVSTATUS FindDocumentByViewKey(DBHANDLE database, NOTEID viewNoteId, const CKRVString& key, NOTEID* noteId) {
  if (kKeyRecordHeader + static_cast<size_t>(key.GetLength()) > COLLECTION_KEY_MAX) return STATUS_NOT_FOUND;
  HCOLLECTION collection = 0;
  KRVSTATUS status =
      CollectionOpen(database, database, viewNoteId, 0, 0, &collection, nullptr, nullptr, nullptr, nullptr);
  if (status != 0) return status;
  const std::vector<uint8_t> record = KeyRecord(key);
  COLLECTIONPOSITION position{};
  uint32_t matches = 0;
  status = CollectionFindByKey(collection, record.data(), kFindFirstMatch, &position, &matches);
  if (status == 0) status = ReadFromMatch(collection, &position, noteId);
  CollectionClose(collection);
  return status;
}
