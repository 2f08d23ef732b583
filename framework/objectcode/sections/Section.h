// CSection: one section of a compiled module in memory, as read from its segments and
// written back into a stream. This base is the single-segment form (the header and the
// sections kept undecoded); the multi-segment sections override reading and writing.
#pragma once
#include <cstdint>
#include <vector>

#include "objectcode/stream/ObjectCodeStatus.h"
#include "objectcode/stream/Segment.h"

class CSection {
 public:
  virtual ~CSection() = default;

  // What the section is: its segment type and the bytes before each piece's payload.
  virtual uint8_t GetType() const = 0;
  virtual uint32_t GetHeaderSize() const { return SEGMENT_HEADER_SIZE; }
  int32_t GetLength() const { return static_cast<int32_t>(m_data.size()); }
  const std::vector<uint8_t>& GetData() const { return m_data; }
  std::vector<uint8_t>& GetData() { return m_data; }

  // Takes a segment in; the single form copies its body as the data.
  virtual CObjectCodeStatus Read(const ObjectSegment& segment);
  // Appends the section's segments to `out`; answers the bytes written.
  virtual uint32_t Write(std::vector<uint8_t>& out) const;
  // Continues a running CRC-32 over the payload bytes.
  virtual uint32_t UpdateCrc(uint32_t crc) const;

  // Frees the data (the section reads as empty).
  virtual void Clear() { m_data.clear(); }

 protected:
  // Appends the type word and `length` word of one segment header.
  void WriteSegmentHeader(std::vector<uint8_t>& out, uint16_t length) const;

  std::vector<uint8_t> m_data;
};

// CHeader: the 300-byte module header (type 1).
class CHeader : public CSection {
 public:
  uint8_t GetType() const override { return 1; }
  // The header's 16-bit word at byte `at`, 0 past the header.
  uint16_t GetWord(uint32_t at) const;
  // Stores a word inside the header; false (nothing stored) past it.
  bool SetWord(uint32_t at, uint16_t value);
  uint32_t UpdateCrc(uint32_t crc) const override;
};

// CUnknownSection: a section kept as read, of the type it was read with (2, 10 or 11).
class CUnknownSection : public CSection {
 public:
  explicit CUnknownSection(uint8_t type) : m_type(type) {}
  uint8_t GetType() const override { return m_type; }

 private:
  uint8_t m_type;
};
