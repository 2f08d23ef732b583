// The single-segment form of reading, writing and feeding the CRC.
#include "objectcode/sections/Section.h"

#include <algorithm>

#include "objectcode/stream/CheckedBytes.h"
#include "objectcode/stream/Crc32.h"
#include "richtext/buffer/RecordReader.h"

// Keeps a section as one block of bytes: Read replaces the data, so a second segment would
// overwrite the first, and Write puts a single header before it. The header class adds word access
// that is checked against the data's size.
CObjectCodeStatus CSection::Read(const ObjectSegment& segment) {
  m_data.assign(segment.body, segment.body + segment.length);
  return {};
}

void CSection::WriteSegmentHeader(std::vector<uint8_t>& out, uint16_t length) const {
  const size_t at = out.size();
  out.resize(at + SEGMENT_HEADER_SIZE);
  WriteLittleWord(out.data() + at, GetType());
  WriteLittleWord(out.data() + at + 2, length);
}

uint32_t CSection::Write(std::vector<uint8_t>& out) const {
  WriteSegmentHeader(out, static_cast<uint16_t>(m_data.size()));
  out.insert(out.end(), m_data.begin(), m_data.end());
  return SEGMENT_HEADER_SIZE + static_cast<uint32_t>(m_data.size());
}

uint32_t CSection::UpdateCrc(uint32_t crc) const { return UpdateCrc32(crc, m_data.data(), m_data.size()); }

uint16_t CHeader::GetWord(uint32_t at) const {
  uint16_t value = 0;
  CKRVCheckedBytes(m_data.data(), static_cast<uint32_t>(m_data.size())).Word(at, &value);
  return value;
}

bool CHeader::SetWord(uint32_t at, uint16_t value) {
  // The 64-bit sum keeps a huge `at` from wrapping; in 300 bytes, 298 is the last offset accepted.
  if (uint64_t{at} + 2 > m_data.size()) return false;
  WriteLittleWord(m_data.data() + at, value);
  return true;
}

uint32_t CHeader::UpdateCrc(uint32_t crc) const {
  // Bytes past the first 300 are written back but do not enter the CRC.
  return UpdateCrc32(crc, m_data.data(), std::min<size_t>(m_data.size(), OBJECT_HEADER_SIZE));
}
