// CMultiSection: a section stored as pieces that each carry their 32-bit position in the
// section's data. The data holds logical segments, each starting at a 64 KiB boundary
// (16-bit offsets address one window); the byte code is always one logical segment.
#pragma once
#include <cstdint>
#include <vector>

#include "objectcode/sections/Section.h"

// Piece layout: the largest payload written in one segment, the window of 16-bit offsets,
// the room a new logical segment may fill before the writer starts the next window, and
// the largest section accepted from a stored value (64 windows, beyond any real module).
enum : uint32_t {
  MULTI_PIECE_MAX = 0xFF8,
  MULTI_PIECE_HEADER_SIZE = 8,
  SECTION_WINDOW = 0x10000,
  SECTION_WINDOW_ROOM = 0xFFF8,
  SECTION_SIZE_MAX = 64 * SECTION_WINDOW,
};

// Section types whose pieces never start a new logical segment.
enum : uint8_t { SECTION_TYPE_BYTE_CODE = 4 };

class CMultiSection : public CSection {
 public:
  uint32_t GetHeaderSize() const override { return MULTI_PIECE_HEADER_SIZE; }

  // Reading: a piece must continue the section where its previous piece ended, or start
  // the next logical segment at the next window; anything else is kPieceOutOfPlace.
  CObjectCodeStatus Read(const ObjectSegment& segment) override;
  // Writing in pieces of at most MULTI_PIECE_MAX bytes, each with its cursor.
  uint32_t Write(std::vector<uint8_t>& out) const override;
  uint32_t UpdateCrc(uint32_t crc) const override;
  void Clear() override;

  // The logical segments.
  uint32_t GetTotalLength() const;
  uint32_t GetSegmentCount() const { return static_cast<uint32_t>(m_segments.size()); }
  const std::vector<uint32_t>& GetSegments() const { return m_segments; }

  // Replaces the data by `data`, whose first GetLength() bytes are the current data; the
  // bytes added start a new logical segment at the next window when the last one has no
  // room for them (never in the byte code). False, with nothing changed, for shorter data.
  bool SetData(std::vector<uint8_t> data);

 protected:
  // Calls `visit(first, count)` for each logical segment's bytes, in writing order.
  template <typename Visit>
  void ForEachRun(Visit visit) const;

 private:
  std::vector<uint32_t> m_segments;
};

// The next window boundary at or after `offset`.
inline uint32_t RoundUpToWindow(uint32_t offset) { return (offset + SECTION_WINDOW - 1) & ~(SECTION_WINDOW - 1); }

template <typename Visit>
void CMultiSection::ForEachRun(Visit visit) const {
  const uint32_t total = static_cast<uint32_t>(m_data.size());
  uint32_t cursor = 0;
  for (size_t index = 0; cursor < total;) {
    const uint32_t length = m_segments.empty() ? total : m_segments[index];
    const uint32_t count = length < total - cursor ? length : total - cursor;
    visit(cursor, count);
    cursor += count;
    if (++index >= m_segments.size()) break;
    cursor = RoundUpToWindow(cursor);
  }
}
