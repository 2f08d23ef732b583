// CKRVCheckedBytes: the one bounds-checked reader of object-code bytes, over a value or a
// section's data. Every read is measured before it is made; a read that does not fit reads
// nothing, answers false and keeps the offset and size that were wrong.
#pragma once
#include <cstdint>

#include "objectcode/stream/ObjectCodeStatus.h"

class CKRVCheckedBytes {
 public:
  CKRVCheckedBytes(const uint8_t* bytes, uint32_t length) : m_bytes(bytes), m_length(bytes ? length : 0) {}

  // Reads at `offset`; false (value 0, span null) when the bytes do not lie inside.
  bool Word(uint32_t offset, uint16_t* value);
  bool Dword(uint32_t offset, uint32_t* value);
  bool Span(uint32_t offset, uint32_t size, const uint8_t** span);

  uint32_t GetLength() const { return m_length; }
  // The last read that did not fit, as kOutOfBounds (ok while every read fitted).
  const CObjectCodeStatus& GetStatus() const { return m_status; }

 private:
  const uint8_t* m_bytes;
  uint32_t m_length;
  CObjectCodeStatus m_status;
};
