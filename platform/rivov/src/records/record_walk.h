// Reading record headers and walking the records of a byte range, with every length
// checked against the bytes that are there. Used by ItemValueScan and by the builders
// that copy records from one value into another.
#pragma once
#include <cstdint>

#include "rivov/records.h"

namespace rivov {

struct RecordView {
  const uint8_t* bytes;  // the record, header first
  uint16_t signature;    // 0x00nn or 0xFFnn
  uint32_t length;       // header included, pad byte excluded
};

// The record at `bytes`, of which `available` bytes belong to the value: 0 and the
// record, or 4320 / 4321 for a record that does not fit.
STATUS ReadRecord(const uint8_t* bytes, uint32_t available, RecordView* record);

// Calls `visit(record)` for each record of `bytes[0, size)` in order; a non-zero answer
// ends the walk and is returned; a damaged record ends it with its status.
template <class Visit>
STATUS WalkRecords(const uint8_t* bytes, uint32_t size, Visit&& visit) {
  uint32_t offset = 0;
  while (offset < size) {
    RecordView record;
    if (STATUS status = ReadRecord(bytes + offset, size - offset, &record)) return status;
    if (STATUS status = visit(record)) return status;
    offset += record.length + (record.length & 1);
  }
  return NOERROR;
}

}  // namespace rivov
