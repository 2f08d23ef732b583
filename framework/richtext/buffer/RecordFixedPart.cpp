// Reading a record's fixed part into its memory form.
#include "richtext/buffer/RecordFixedPart.h"

#include <cstring>

#include "richtext/buffer/OdsLengths.h"

namespace {

// Copies the fixed part of `type` (raw `rawLength` bytes when the type is 0) into `fixed`.
bool ReadFixed(CKRVRecordReader& reader, uint16_t type, uint16_t rawLength, uint8_t* fixed, uint16_t capacity,
               uint16_t* length) {
  if (type != 0) {
    *length = OdsStructureLength(type);
    return reader.ReadOds(type, fixed, capacity);
  }
  *length = rawLength;
  const uint8_t* bytes = nullptr;
  if (rawLength > capacity || !reader.Take(rawLength, &bytes)) return false;
  if (rawLength > 0) std::memcpy(fixed, bytes, rawLength);  // an empty take may give no pointer
  return true;
}

}  // namespace

RecordFixedPart::RecordFixedPart(std::span<const uint8_t> record, uint16_t odsType, uint16_t rawLength)
    : m_record(record.data()),
      m_recordLength(static_cast<uint16_t>(record.size())),
      m_cursor(m_record, m_recordLength) {
  uint16_t length = 0;
  m_read = ReadFixed(m_cursor, odsType, rawLength, m_fixed, FIXED_PART_MAX, &length);
  m_length = m_read ? length : 0;
}

uint16_t RecordFixedPart::Word(uint16_t offset) const {
  if (offset + 2u > m_length) return 0;
  uint16_t value;
  std::memcpy(&value, m_fixed + offset, sizeof value);
  return value;
}

uint32_t RecordFixedPart::Dword(uint16_t offset) const {
  if (offset + 4u > m_length) return 0;
  uint32_t value;
  std::memcpy(&value, m_fixed + offset, sizeof value);
  return value;
}
