#include "common/SnapshotUnidView.h"

#include <cstring>
#include <map>
#include <mutex>

#include "common/SnapshotDatabase.h"
#include "core/items/LittleEndianWords.h"
#include "core/string/LmbcsText.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/records.h"
#include "rivov/status.h"
#include "rivov/view.h"

namespace {

// What is read of an entry, and how many entries one read returns after the first match.
constexpr uint32_t ENTRY_READ_MASK = READ_MASK_NOTEID | READ_MASK_SUMMARY;
constexpr uint32_t ENTRIES_PER_READ = 64;

// The view's note id per snapshot database (by its database id), found once per process.
std::mutex g_viewsLock;
std::map<uint64_t, NOTEID> g_views;

uint64_t DatabaseKey(DBHANDLE log) {
  DBID id{};
  DbIdGet(log, &id);
  return (uint64_t{id.Innards[1]} << 32) | id.Innards[0];
}

KRVSTATUS FindView(DBHANDLE log, uint64_t key, NOTEID* view) {
  {
    std::lock_guard guard(g_viewsLock);
    auto found = g_views.find(key);
    if (found != g_views.end()) {
      *view = found->second;
      return NOERROR;
    }
  }
  if (STATUS status = DesignNoteFind(log, SNAPSHOT_VIEW_BY_UNID, NOTE_CLASS_VIEW, view)) return status;
  std::lock_guard guard(g_viewsLock);
  g_views[key] = *view;
  return NOERROR;
}

void ForgetView(uint64_t key) {
  std::lock_guard guard(g_viewsLock);
  g_views.erase(key);
}

// One read of entries from the top-level entry `first` (1-based) on, passed to `take` as
// (note id, summary) pairs until it answers false.
template <typename Take>
KRVSTATUS ReadEntries(HCOLLECTION collection, uint32_t first, uint32_t count, Take take, uint32_t* returned) {
  COLLECTIONPOSITION position{};
  position.Tumbler[0] = first;
  DHANDLE buffer = NULLHANDLE;
  uint32_t length = 0;
  *returned = 0;
  if (STATUS status = CollectionRead(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, count, ENTRY_READ_MASK,
                                     &buffer, &length, nullptr, returned, nullptr))
    return status;
  if (!buffer) return NOERROR;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(buffer));
  const size_t size = std::min<size_t>(length, MemSize(buffer));
  KRVSTATUS status = NOERROR;
  size_t at = 0;
  for (uint32_t entry = 0; entry < *returned; ++entry) {
    NOTEID id = 0;
    uint16_t summaryLength = 0;
    if (size - at < sizeof id || !ReadLittleWordAt(bytes, size, at + sizeof id, &summaryLength) ||
        size - at - sizeof id < summaryLength) {
      status = STATUS_RECORD_PAST_END;
      break;
    }
    std::memcpy(&id, bytes + at, sizeof id);
    if (!take(id, bytes + at + sizeof id)) break;
    at += sizeof id + summaryLength;
  }
  MemUnlock(buffer);
  MemFree(buffer);
  return status;
}

// The universal id of a summary compared with `unid` in the view's collation.
int CompareUnid(const void* summary, const CKRVString& unid) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, SNAP_ITEM_UNID, &type, &value, &length) || type != TYPE_TEXT) length = 0;
  return CompareText(static_cast<const char*>(value), length, unid, static_cast<uint32_t>(unid.GetLength()),
                     COMPARE_TEXT_NOCASE);
}

KRVSTATUS TopLevelCount(HCOLLECTION collection, uint32_t* count) {
  DHANDLE data = NULLHANDLE;
  if (STATUS status = CollectionDataGet(collection, &data)) return status;
  const auto* statistics = static_cast<const COLLECTIONDATA*>(MemLock(data));
  *count = statistics && MemSize(data) >= sizeof *statistics ? statistics->TopLevelCount : 0;
  MemUnlock(data);
  MemFree(data);
  return NOERROR;
}

// The first top-level entry (1-based) whose universal id is not below `unid`.
KRVSTATUS LowerBound(HCOLLECTION collection, const CKRVString& unid, uint32_t* first) {
  uint32_t low = 1, high = 0;
  if (KRVSTATUS status = TopLevelCount(collection, &high)) return status;
  ++high;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    int order = 0;
    uint32_t returned = 0;
    const auto compare = [&](NOTEID, const void* summary) {
      order = CompareUnid(summary, unid);
      return false;
    };
    if (KRVSTATUS status = ReadEntries(collection, middle, 1, compare, &returned)) return status;
    if (order < 0) low = middle + 1;
    else high = middle;
  }
  *first = low;
  return NOERROR;
}

KRVSTATUS VisitFrom(HCOLLECTION collection, uint32_t first, const CKRVString& unid, SnapshotEntryProc visit,
                    void* context) {
  for (bool more = true; more; first += ENTRIES_PER_READ) {
    uint32_t returned = 0;
    const auto take = [&](NOTEID id, const void* summary) {
      more = CompareUnid(summary, unid) == 0;
      if (more) visit(id, summary, context);
      return more;
    };
    if (KRVSTATUS status = ReadEntries(collection, first, ENTRIES_PER_READ, take, &returned)) return status;
    more = more && returned == ENTRIES_PER_READ;
  }
  return NOERROR;
}

// The view's collection; a remembered view that no longer opens is looked up again once,
// and one that cannot be opened counts as missing.
KRVSTATUS OpenView(DBHANDLE log, HCOLLECTION* collection) {
  const uint64_t key = DatabaseKey(log);
  for (int attempt = 0; attempt < 2; ++attempt) {
    NOTEID view = 0;
    if (KRVSTATUS status = FindView(log, key, &view)) return status;
    if (CollectionOpen(log, log, view, 0, NULLHANDLE, collection, nullptr, nullptr, nullptr, nullptr) == NOERROR)
      return NOERROR;
    ForgetView(key);
  }
  return STATUS_NOT_FOUND;
}

}  // namespace

KRVSTATUS VisitSnapshotsOfUnid(DBHANDLE log, const CKRVString& unid, SnapshotEntryProc visit, void* context) {
  HCOLLECTION collection = 0;
  if (KRVSTATUS status = OpenView(log, &collection)) return status;
  uint32_t first = 0;
  KRVSTATUS status = LowerBound(collection, unid, &first);
  if (status == NOERROR) status = VisitFrom(collection, first, unid, visit, context);
  CollectionClose(collection);
  return status;
}
