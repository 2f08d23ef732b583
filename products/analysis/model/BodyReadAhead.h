// Reading ahead in a form body from a part maker's position: the records after the one the
// part started at, the position following each record taken. Reading stops at the body's end
// and never leaves the position before the record it started from.
#pragma once
#include <iterator>

#include "model/BodyParts.h"
#include "records/OdsRecordReaders.h"

// What a visitor answers for a record: go on after it, stop on it, or stop before it (the
// record stays for the walk).
enum class ReadAheadStep { GO_ON, STOP_HERE, STOP_BEFORE };

template <class Visit>
void ReadAhead(const BodyPosition& position, Visit visit) {
  CompositeRecordList& records = position.Records();
  for (auto at = std::next(*position.at); at != records.end(); ++at) {
    const ReadAheadStep step = visit(**at);
    if (step == ReadAheadStep::STOP_BEFORE) return;
    *position.at = at;
    if (step == ReadAheadStep::STOP_HERE) return;
  }
}

// The record after the position when it is of `kind`, the position moved onto it; else null,
// the position unmoved.
inline const CKRVCDRecord* TakeNextOfKind(const BodyPosition& position, int16_t kind) {
  const CKRVCDRecord* taken = nullptr;
  ReadAhead(position, [&](const CKRVCDRecord& record) {
    if (record.GetKind() != kind) return ReadAheadStep::STOP_BEFORE;
    taken = &record;
    return ReadAheadStep::STOP_HERE;
  });
  return taken;
}

inline std::span<const uint8_t> SpanOf(const CKRVCDRecord* record) {
  return record ? RecordSpan(*record) : std::span<const uint8_t>();
}
