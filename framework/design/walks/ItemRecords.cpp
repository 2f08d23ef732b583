// Record enumeration of item values: the platform's walk, or the outline walk below.
#include "design/walks/ItemRecords.h"

#include "richtext/buffer/RecordReader.h"
#include "rivov/memory.h"
#include "rivov/records.h"
#include "rivov/status.h"

namespace {

// Outline data: header versions whose value starts with a header record, the word that
// begins every entry, and the fixed lengths the stored lengths are added to.
constexpr uint16_t kOutlineHeaderVersions[] = {257, 513, 769, 1281, 1537};
constexpr uint16_t kOutlineEntryWord = 72;
constexpr uint32_t kOutlineHeaderFixed = 74;
constexpr uint32_t kOutlineEntryFixed = 72;

bool IsOutlineHeader(uint16_t word) {
  for (uint16_t version : kOutlineHeaderVersions)
    if (word == version) return true;
  return false;
}

KRVSTATUS WalkOutline(const uint8_t* value, uint32_t totalLength, const ItemRecordCollector& collector) {
  uint32_t used = 2;  // the type word
  auto wordAt = [&](uint32_t offset) { return ReadLittleWord(value + offset); };
  if (totalLength >= used + 6 && IsOutlineHeader(wordAt(used))) {
    const uint32_t length = kOutlineHeaderFixed + 2u * wordAt(used + 4);
    if (length > totalLength - used) return STATUS_RECORD_PAST_END;
    if (KRVSTATUS status = collector.record(value + used, OUTLINE_RECORD_HEADER, length, collector.context))
      return status;
    used += length;
  }
  while (used < totalLength) {
    if (totalLength - used < 4 || wordAt(used) != kOutlineEntryWord) return 0;
    const uint32_t length = kOutlineEntryFixed + wordAt(used + 2);
    if (length > totalLength - used) return STATUS_RECORD_PAST_END;
    if (KRVSTATUS status = collector.record(value + used, OUTLINE_RECORD_ENTRY, length, collector.context))
      return status;
    used += length;
  }
  return 0;
}

// The platform's walk answers 16-bit statuses: the collector's own status is kept here and
// the walk is told only to stop.
struct PlatformWalk {
  const ItemRecordCollector& collector;
  KRVSTATUS status;
};

STATUS PassRecord(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
  auto* walk = static_cast<PlatformWalk*>(context);
  walk->status = walk->collector.record(record, signature, length, walk->collector.context);
  return walk->status ? STATUS_STOPPED : NOERROR;
}

}  // namespace

KRVSTATUS EnumerateItemRecords(uint32_t totalLength, DHANDLE value, uint32_t startOffset,
                               const ItemRecordCollector& collector) {
  if (collector.family != TYPE_OUTLINE) {
    PlatformWalk walk{collector, 0};
    const STATUS status = ItemValueScan(value, startOffset, totalLength, PassRecord, &walk);
    return walk.status ? walk.status : status;
  }
  const uint32_t size = MemSize(value);
  if (startOffset > size || totalLength > size - startOffset) return STATUS_RECORD_PAST_END;
  const auto* bytes = static_cast<const uint8_t*>(MemLock(value));
  if (!bytes) return STATUS_INVALID_HANDLE;
  const KRVSTATUS status = WalkOutline(bytes + startOffset, totalLength, collector);
  MemUnlock(value);
  return status;
}
