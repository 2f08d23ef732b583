// Pieces in, pieces out, and the payload fed to the CRC in writing order.
#include "objectcode/sections/MultiSection.h"

#include <numeric>

#include "objectcode/stream/CheckedBytes.h"
#include "objectcode/stream/Crc32.h"
#include "richtext/buffer/RecordReader.h"

// Rebuilds a section from pieces that each name their 32-bit position, and writes it back as such
// pieces. Read appends to m_data and keeps the unpadded length of each logical segment in
// m_segments, so the two must change together. Write and UpdateCrc walk those lengths through
// ForEachRun, which leaves out the zero padding between windows. SetData grows the section under
// the same window rule.
CObjectCodeStatus CMultiSection::Read(const ObjectSegment& segment) {
  CKRVCheckedBytes body(segment.body, segment.length);
  uint16_t low = 0, number = 0;
  if (!body.Word(0, &low) || !body.Word(2, &number))
    return {ObjectCodeFault::kOutOfBounds, segment.offset + SEGMENT_HEADER_SIZE, 4};
  // The high word is the window and the low word the offset in it: number 1 with low 0x0FF8 gives
  // 0x10FF8.
  const uint32_t position = static_cast<uint32_t>(number) * SECTION_WINDOW + low;
  const uint32_t count = segment.length - 4u;
  const uint32_t end = static_cast<uint32_t>(m_data.size());
  const bool continues = GetType() == SECTION_TYPE_BYTE_CODE || m_segments.size() == number + 1u;
  const bool first = m_segments.empty();
  const uint32_t expected = first || continues ? end : RoundUpToWindow(end);
  if (position != expected)
    return {ObjectCodeFault::kPieceOutOfPlace, segment.offset, segment.length + SEGMENT_HEADER_SIZE};
  // Tested after the place check, which ties position to the data already held, so a stored
  // position cannot make this sum wrap.
  if (position + count > SECTION_SIZE_MAX) return {ObjectCodeFault::kSectionTooLarge, segment.offset, position + count};
  if (!first && continues) m_segments.back() += count;
  else m_segments.push_back(count);
  // Zero-fills up to the window when a new logical segment starts; a continuing piece already has
  // position equal to the end.
  m_data.resize(position, 0);
  m_data.insert(m_data.end(), segment.body + 4, segment.body + segment.length);
  return {};
}

uint32_t CMultiSection::Write(std::vector<uint8_t>& out) const {
  const size_t start = out.size();
  ForEachRun([&](uint32_t first, uint32_t count) {
    for (uint32_t done = 0; done < count;) {
      // A run of 0x2000 bytes goes out as pieces of 0xFF8, 0xFF8 and 0x10 bytes.
      const uint32_t chunk = count - done < MULTI_PIECE_MAX ? count - done : MULTI_PIECE_MAX;
      WriteSegmentHeader(out, static_cast<uint16_t>(chunk + 4));
      const size_t at = out.size();
      out.resize(at + 4);
      WriteLittleDword(out.data() + at, first + done);
      out.insert(out.end(), m_data.begin() + first + done, m_data.begin() + first + done + chunk);
      done += chunk;
    }
  });
  return static_cast<uint32_t>(out.size() - start);
}

uint32_t CMultiSection::UpdateCrc(uint32_t crc) const {
  ForEachRun([&](uint32_t first, uint32_t count) { crc = UpdateCrc32(crc, m_data.data() + first, count); });
  return crc;
}

void CMultiSection::Clear() {
  CSection::Clear();
  // A length left here would make the next first piece count as a continuation.
  m_segments.clear();
}

uint32_t CMultiSection::GetTotalLength() const { return std::accumulate(m_segments.begin(), m_segments.end(), 0u); }

bool CMultiSection::SetData(std::vector<uint8_t> data) {
  if (data.size() < m_data.size()) return false;
  const uint32_t added = static_cast<uint32_t>(data.size() - m_data.size());
  const uint32_t last = m_segments.empty() ? 0 : m_segments.back();
  // With 0xFF00 bytes in the last segment, 0xF8 more still fit, while 0x100 more open the next
  // window.
  if (GetType() == SECTION_TYPE_BYTE_CODE || added + last <= SECTION_WINDOW_ROOM) {
    m_data = std::move(data);
    if (m_segments.empty()) m_segments.push_back(added);
    else m_segments.back() += added;
    return true;
  }
  const size_t old = m_data.size();
  m_data.resize(RoundUpToWindow(static_cast<uint32_t>(old)), 0);
  m_data.insert(m_data.end(), data.begin() + static_cast<std::ptrdiff_t>(old), data.end());
  m_segments.push_back(added);
  return true;
}
