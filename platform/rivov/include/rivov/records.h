// Record walking: the records of a record-structured item value (rich text, and queries,
// actions and view maps walked as rich text) visited in order with their signature and
// length, stopping with a status at the first record that does not fit the value.
#pragma once
#include "types.h"

// Statuses of damaged record-structured values (4320-4329). Never stored.
#define STATUS_RECORD_PAST_END 4320
#define STATUS_RECORD_TOO_SHORT 4321
#define STATUS_VALUE_NOT_COMPOSITE 4322

// Called once per record: its bytes (header first), its signature (0x00nn for records
// without a 16-bit length word, 0xFFnn otherwise) and its length, header included.
// A non-zero answer ends the walk and is returned by it.
typedef STATUS (*ITEMVALUESCANPROC)(const uint8_t* record, uint16_t signature, uint32_t length, void* context);

// Walks the value of `length` bytes at `offset` in the memory block `value`; the value
// begins with its data-type word, which must be TYPE_COMPOSITE (else 4322). Records of
// odd length are followed by a pad byte. A record whose header or length runs past the
// value ends the walk with 4320 (4321 when its length is below its header's size), after
// every record before it was visited.
RIVOV_API STATUS ItemValueScan(DHANDLE value, uint32_t offset, uint32_t length, ITEMVALUESCANPROC callback,
                               void* context);
