// CKRVRecordReader: the one checked reader of record bytes. Every read is measured against
// the bytes that remain; a read that would run past them reads nothing and marks the reader
// failed, so a damaged record is copied through unchanged instead of being read past.
#pragma once
#include <cstdint>

#include "core/items/LittleEndianWords.h"

class CKRVRecordReader {
 public:
  CKRVRecordReader(const void* bytes, uint32_t length)
      : m_bytes(static_cast<const uint8_t*>(bytes)), m_length(bytes ? length : 0) {}

  // A fixed part in memory form: the platform converts types up to 471, the own table's
  // length is copied raw above. `targetSize` is the memory form's size; a structure that
  // does not fit it, or the bytes left, fails.
  bool ReadOds(uint16_t type, void* target, uint32_t targetSize);
  template <class T>
  bool ReadOds(uint16_t type, T* target) {
    return ReadOds(type, target, sizeof(T));
  }
  // The next `length` bytes (advancing over them), or false with *part null.
  bool Take(uint32_t length, const uint8_t** part);
  // The next little-endian word (advancing over it), or false with *value 0.
  bool ReadWord(uint16_t* value);

  // Position.
  const uint8_t* GetCursor() const { return m_bytes + m_offset; }
  uint32_t GetOffset() const { return m_offset; }
  uint32_t GetRemaining() const { return m_length - m_offset; }
  bool Failed() const { return m_failed; }

 private:
  const uint8_t* m_bytes;
  uint32_t m_length;
  uint32_t m_offset = 0;
  bool m_failed = false;

  bool Fail() {
    m_failed = true;
    return false;
  }
};

