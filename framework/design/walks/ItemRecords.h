// Enumerating the records of a record-structured item value held in platform memory: rich
// text and the items walked like it go through the platform's record walk; outline data,
// whose records have no signatures of their own, is walked here.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Called once per record: its bytes (header first), its kind (the signature for records
// walked by the platform; the outline kinds below otherwise) and its length. A non-zero
// answer ends the walk and is returned by it.
typedef KRVSTATUS (*ItemRecordCallback)(const uint8_t* record, uint16_t kind, uint32_t length, void* context);

// Who receives the records: the item's data type decides how the value is walked.
struct ItemRecordCollector {
  uint16_t family;
  ItemRecordCallback record;
  void* context;
};

// Kinds given to the records of outline data (item data type 26); values of the record
// classes, kept in memory only.
enum : uint16_t { OUTLINE_RECORD_HEADER = 0x0050, OUTLINE_RECORD_ENTRY = 0x0051 };

// Walks the value of `totalLength` bytes (its type word included) at `startOffset` in the
// memory block `value`. Rich text: the platform's walk, whose type word must read 1 (the
// caller patches it). Outline data: a header record when the first word names one, then
// entries while the bytes last; the walk ends quietly at a word that begins no entry, and
// with STATUS_RECORD_PAST_END at a record running past the value.
KRVSTATUS EnumerateItemRecords(uint32_t totalLength, DHANDLE value, uint32_t startOffset,
                               const ItemRecordCollector& collector);
