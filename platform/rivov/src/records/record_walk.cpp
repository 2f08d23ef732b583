// Record headers. The second stored byte tells the header apart: 0xFF starts a word
// header, 0x00 a long header (only the signatures below have one), anything else is the
// length of a byte header. The action record 0xFFBE carries a long header although its
// signature has the high byte 0xFF.
#include "records/record_walk.h"

#include <algorithm>
#include <iterator>

#include "bytes/little_endian.h"
#include "rivov/ods.h"

namespace rivov {
namespace {

// Records with a 32-bit length and a signature below 0x0100: file header and segment,
// image segment and header, the picture records, transparent table, and 0x00F3.
constexpr uint8_t kLongHeaderSignatures[] = {0x60, 0x61, 0x7C, 0x7D, 0x95, 0x96, 0x97, 0x98, 0x99,
                                             0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xC5, 0xF3};

bool HasLongHeader(uint8_t signature) {
  return std::binary_search(std::begin(kLongHeaderSignatures), std::end(kLongHeaderSignatures), signature);
}

STATUS Checked(const uint8_t* bytes, uint32_t available, uint16_t signature, uint32_t header, uint32_t length,
               RecordView* record) {
  if (length < header) return STATUS_RECORD_TOO_SHORT;
  if (length > available) return STATUS_RECORD_PAST_END;
  *record = {bytes, signature, length};
  return NOERROR;
}

}  // namespace

STATUS ReadRecord(const uint8_t* bytes, uint32_t available, RecordView* record) {
  if (available < RECORD_BYTE_HEADER_SIZE) return STATUS_RECORD_PAST_END;
  const uint8_t low = bytes[0];
  const uint8_t second = bytes[1];
  if (second == 0xFF) {
    if (available < RECORD_WORD_HEADER_SIZE) return STATUS_RECORD_PAST_END;
    const uint16_t signature = static_cast<uint16_t>(0xFF00 | low);
    // A 0xFFBE whose 32-bit length cannot fit is the word-header view-map polygon of the
    // same signature (values are below 64 KB, so the long reading would run past).
    if (signature == RECSIG_ACTION && available >= RECORD_LONG_HEADER_SIZE && ReadU32(bytes + 2) <= available)
      return Checked(bytes, available, signature, RECORD_LONG_HEADER_SIZE, ReadU32(bytes + 2), record);
    return Checked(bytes, available, signature, RECORD_WORD_HEADER_SIZE, ReadU16(bytes + 2), record);
  }
  if (second == 0x00) {
    if (!HasLongHeader(low)) return STATUS_RECORD_TOO_SHORT;
    if (available < RECORD_LONG_HEADER_SIZE) return STATUS_RECORD_PAST_END;
    return Checked(bytes, available, low, RECORD_LONG_HEADER_SIZE, ReadU32(bytes + 2), record);
  }
  return Checked(bytes, available, low, RECORD_BYTE_HEADER_SIZE, second, record);
}

}  // namespace rivov
