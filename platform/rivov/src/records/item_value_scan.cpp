// ItemValueScan: the platform's record walk over an item value held in a memory block.
#include "bytes/little_endian.h"
#include "records/record_walk.h"
#include "rivov/memory.h"
#include "rivov/records.h"
#include "rivov/status.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kRecordStatuses[] = {
    {STATUS_RECORD_PAST_END, "A rich-text record runs past the end of its item value"},
    {STATUS_RECORD_TOO_SHORT, "A rich-text record is shorter than its own header"},
    {STATUS_VALUE_NOT_COMPOSITE, "The item value is not rich text"},
};
RIVOV_STATUS_TABLE(kRecordStatuses);

// The length includes the leading type word, so a value of 10 bytes has 8 bytes of records to
// walk. Testing for less than 2 first keeps ReadU16 inside the value and length - 2 from wrapping.
STATUS WalkValue(const uint8_t* value, uint32_t length, ITEMVALUESCANPROC callback, void* context) {
  if (length < 2 || rivov::ReadU16(value) != TYPE_COMPOSITE) return STATUS_VALUE_NOT_COMPOSITE;
  return rivov::WalkRecords(value + 2, length - 2, [&](const rivov::RecordView& record) {
    return callback(record.bytes, record.signature, record.length, context);
  });
}

}  // namespace

RIVOV_API STATUS ItemValueScan(DHANDLE value, uint32_t offset, uint32_t length, ITEMVALUESCANPROC callback,
                               void* context) {
  if (callback == nullptr) return STATUS_ARGUMENT_INVALID;
  const uint32_t size = MemSize(value);
  auto* block = static_cast<const uint8_t*>(MemLock(value));
  if (block == nullptr) return STATUS_INVALID_HANDLE;
  // The order matters: once offset is known not to exceed size, size - offset cannot wrap. With
  // size 100 and offset 90, a length of 20 exceeds the remaining 10 and is refused. Both outcomes
  // reach MemUnlock, and the block stays locked while the callback runs.
  const STATUS status = offset > size || length > size - offset
                            ? STATUS_ARGUMENT_INVALID
                            : WalkValue(block + offset, length, callback, context);
  MemUnlock(value);
  return status;
}
