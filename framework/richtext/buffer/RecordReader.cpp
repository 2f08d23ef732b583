// The checked record reader.
#include "richtext/buffer/RecordReader.h"

#include <cstring>

#include "richtext/buffer/OdsLengths.h"
#include "rivov/ods.h"

// Reads a record front to back: each read checks the bytes left before moving m_offset, so a
// failed read keeps the position, while m_failed stays set.
bool CKRVRecordReader::ReadOds(uint16_t type, void* target, uint32_t targetSize) {
  const uint16_t length = OdsStructureLength(type);
  // A length of 0, as for a type the own table does not list, fails before target is touched.
  if (length == 0 || length > targetSize || length > GetRemaining()) return Fail();
  const void* source = GetCursor();
  if (type <= ODS_LAST_PLATFORM_TYPE)
    OdsRead(&source, type, target, 1);
  else
    std::memcpy(target, source, length);
  m_offset += length;
  return true;
}

bool CKRVRecordReader::ReadWord(uint16_t* value) {
  if (!ReadLittleWordAt(GetCursor(), GetRemaining(), 0, value)) return Fail();
  m_offset += sizeof *value;
  return true;
}

bool CKRVRecordReader::Take(uint32_t length, const uint8_t** part) {
  *part = nullptr;
  if (length > GetRemaining()) return Fail();
  *part = GetCursor();
  m_offset += length;
  return true;
}

