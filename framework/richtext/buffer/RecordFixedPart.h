// RecordFixedPart: a record's fixed part read once into its memory form (the platform's
// structure reader up to type 471, the own length table's raw copy above it, or a stated raw
// length), with the checked cursor standing after it. Printers and analyzers read a record's
// fields through it; a field outside the part reads as 0.
#pragma once
#include <cstdint>
#include <span>

#include "richtext/buffer/RecordReader.h"

class RecordFixedPart {
 public:
  // `odsType` through the checked reader; a type of 0 copies `rawLength` bytes raw.
  RecordFixedPart(std::span<const uint8_t> record, uint16_t odsType, uint16_t rawLength = 0);

  // The part as read.
  bool IsRead() const { return m_read; }
  uint16_t GetLength() const { return m_length; }
  // Record bytes after the fixed part (0 when it was not read).
  uint16_t GetVariableLength() const { return m_read ? m_recordLength - m_length : 0; }
  const uint8_t* GetBytes() const { return m_fixed; }

  // Fields at their offsets in the memory form.
  uint8_t Byte(uint16_t offset) const { return offset < m_length ? m_fixed[offset] : 0; }
  uint16_t Word(uint16_t offset) const;
  uint32_t Dword(uint16_t offset) const;

  // The record's own bytes, for header lines of a fixed part that could not be read.
  const uint8_t* GetRecordBytes() const { return m_record; }
  uint16_t GetRecordLength() const { return m_recordLength; }

  // The variable part, from the end of the fixed part on.
  CKRVRecordReader& Cursor() { return m_cursor; }

  // The longest fixed part a record family reads (the view-map dataset's 278 bytes).
  enum : uint16_t { FIXED_PART_MAX = 512 };

 private:
  const uint8_t* m_record;
  uint16_t m_recordLength;
  CKRVRecordReader m_cursor;
  uint8_t m_fixed[FIXED_PART_MAX] = {};
  uint16_t m_length = 0;
  bool m_read = false;
};
