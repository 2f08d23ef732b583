// The view walk over the platform's collections.
#include "design/walks/ViewWalk.h"

#include <algorithm>

#include "core/items/LittleEndianWords.h"
#include "rivov/collection.h"
#include "rivov/memory.h"
#include "rivov/records.h"

namespace {

// Read-mask bits of each entry part, in the order the parts arrive, with their fixed sizes
// (0: the part's first word is its length).
struct EntryPart {
  uint32_t flag;
  uint32_t readMask;
  uint32_t size;
};
constexpr EntryPart kEntryParts[] = {
    {ENTRY_NOTEID, READ_MASK_NOTEID, 4},       {ENTRY_UNID, READ_MASK_NOTEUNID, 16},
    {ENTRY_NOTECLASS, READ_MASK_NOTECLASS, 2}, {ENTRY_INDENT, READ_MASK_INDENTLEVELS, 2},
    {ENTRY_SUMMARY, READ_MASK_SUMMARY, 0},
};

// Translates the walk's flags into the platform's read mask. Walk modes such as WALK_PAST_MATCHES
// have no row in the table, so they never reach the read.
uint32_t ReadMaskOf(uint32_t flags) {
  uint32_t mask = 0;
  for (const EntryPart& part : kEntryParts)
    if (flags & part.flag) mask |= part.readMask;
  return mask;
}

// The length of the entry at `entry`; false when its parts run past the buffer's end.
bool EntryLength(const uint8_t* entry, const uint8_t* end, uint32_t flags, uint32_t* length) {
  // Parts are stepped over in table order, which must match the order in the buffer. With
  // ENTRY_NOTECLASS and ENTRY_SUMMARY and a summary whose first word is 40, the length is 2 + 40 =
  // 42.
  const uint8_t* at = entry;
  for (const EntryPart& part : kEntryParts) {
    if (!(flags & part.flag)) continue;
    uint32_t size = part.size;
    if (size == 0) {
      uint16_t stated = 0;
      if (!ReadLittleWordAt(at, static_cast<size_t>(end - at), 0, &stated)) return false;
      // The stated length counts its own word too, so nothing is added for it.
      size = stated;
    }
    // Compares with the bytes left instead of advancing first, so `at` never moves beyond `end`.
    if (static_cast<uint32_t>(end - at) < size) return false;
    at += size;
  }
  *length = static_cast<uint32_t>(at - entry);
  return true;
}

// Hands every entry of one read buffer to the callback.
KRVSTATUS HandOut(DHANDLE buffer, uint32_t length, uint32_t entries, DBHANDLE database, uint32_t flags,
                  DesignEntryCallback callback, void* userData) {
  const auto* bytes = static_cast<const uint8_t*>(MemLock(buffer));
  if (!bytes) return STATUS_INVALID_HANDLE;
  const uint8_t* at = bytes;
  // The smaller of the reported length and the block's real size bounds the parsing.
  const uint8_t* end = bytes + std::min<uint32_t>(length, MemSize(buffer));
  KRVSTATUS status = 0;
  for (uint32_t i = 0; i < entries && status == 0; ++i) {
    uint32_t size = 0;
    // The entry is measured before it is handed out, so the callback only gets an entry whose
    // parts lie wholly inside the buffer.
    if (!EntryLength(at, end, flags, &size)) {
      status = STATUS_RECORD_PAST_END;
      break;
    }
    status = callback(database, flags, at, userData);
    at += size;
  }
  MemUnlock(buffer);
  return status;
}

// `userData` must point to a uint32_t here. It is left unchanged when the data cannot be locked or
// is too short, and the status is still 0.
KRVSTATUS StoreDocumentCount(HCOLLECTION collection, void* userData) {
  DHANDLE data = NULLHANDLE;
  if (KRVSTATUS status = CollectionDataGet(collection, &data)) return status;
  const auto* statistics = static_cast<const COLLECTIONDATA*>(MemLock(data));
  if (statistics && MemSize(data) >= sizeof(uint32_t)) *static_cast<uint32_t*>(userData) = statistics->DocCount;
  MemUnlock(data);
  MemFree(data);
  return 0;
}

KRVSTATUS ReadEntries(HCOLLECTION collection, COLLECTIONPOSITION* position, uint16_t navigator, uint32_t flags,
                      uint32_t count, DBHANDLE database, DesignEntryCallback callback, void* userData) {
  // The first read skips nothing, so the entry at the start position is included; later reads skip
  // one to step past the last entry already delivered.
  uint32_t skip = 0;
  for (;;) {
    DHANDLE buffer = NULLHANDLE;
    uint32_t length = 0, returned = 0;
    uint16_t signals = 0;
    if (KRVSTATUS status = CollectionRead(collection, position, navigator, skip, navigator, count, ReadMaskOf(flags),
                                          &buffer, &length, nullptr, &returned, &signals))
      return status;
    skip = 1;
    if (returned == 0 || !buffer) {
      if (buffer) MemFree(buffer);
      return 0;
    }
    const KRVSTATUS status = HandOut(buffer, length, returned, database, flags, callback, userData);
    MemFree(buffer);
    if (status) return status;
    // WALK_ALL_ENTRIES means no limit and is not counted down. Otherwise a count of 100 after a
    // batch of 60 leaves 40, and the min keeps the unsigned count from wrapping.
    if (count != WALK_ALL_ENTRIES) count -= std::min(count, returned);
    if (!(signals & SIGNAL_MORE_TO_DO) || count == 0) {
      CollectionUpdate(collection);
      return 0;
    }
  }
}

}  // namespace

KRVSTATUS WalkViewEntries(DBHANDLE database, NOTEID viewId, const char* startName, uint16_t navigator, uint32_t flags,
                          uint32_t count, DesignEntryCallback callback, void* userData) {
  HCOLLECTION collection = 0;
  if (KRVSTATUS status =
          CollectionOpen(database, database, viewId, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr))
    return status;
  KRVSTATUS status = 0;
  COLLECTIONPOSITION position{};
  if (flags & WALK_COUNT_ONLY) {
    status = StoreDocumentCount(collection, userData);
  } else if (startName) {
    uint32_t matches = 0;
    status = CollectionFindByName(collection, startName, 0, &position, &matches);
    // With a limit of 10 and 3 matching entries, 3 are read. With WALK_PAST_MATCHES the match only
    // sets the starting point and the limit stays 10.
    if (status == 0 && !(flags & WALK_PAST_MATCHES)) count = std::min(count, matches);
  }
  // A failed lookup of the start name falls through to the close and returns its own status, with
  // no entry read.
  if (status == 0 && !(flags & WALK_COUNT_ONLY))
    status = ReadEntries(collection, &position, navigator, flags, count, database, callback, userData);
  CollectionClose(collection);
  return status;
}
