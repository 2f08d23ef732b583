// Expansion of run-length coded bitmap segments, checked against the coded bytes, the
// pattern table and the row.
#include "render/objects/BitmapRunLength.h"

#include <algorithm>
#include <cstring>

// The buffer is rounded up to four bytes: width 5 gives (5 + 3) & ~3 = 8. A null pattern table
// counts as length 0, so Expand refuses every pattern control.
CKRVBitmapRowDecoder::CKRVBitmapRowDecoder(uint16_t width, const uint8_t* patterns, uint32_t patternLength)
    : m_width(width),
      m_patterns(patterns),
      m_patternLength(patterns ? patternLength : 0),
      m_row((static_cast<uint32_t>(width) + 3u) & ~3u, 0) {}

void CKRVBitmapRowDecoder::CompleteRowIfFull(const std::function<void(const uint8_t*)>& onRow) {
  if (m_width == 0 || m_filled < m_width) return;
  onRow(m_row.data());
  // The one buffer serves every row, so a row must be used or copied inside onRow.
  std::fill(m_row.begin(), m_row.end(), 0);
  m_filled = 0;
}

void CKRVBitmapRowDecoder::Put(const uint8_t* bytes, uint32_t count, const std::function<void(const uint8_t*)>& onRow) {
  // A full row is reset at once, so m_filled stays below a nonzero width here. Width 10 with 7
  // filled takes 3 bytes of a run of 8 and drops 5.
  const uint32_t taken = std::min<uint32_t>(count, m_width - m_filled);
  std::memcpy(m_row.data() + m_filled, bytes, taken);
  m_filled += taken;
  CompleteRowIfFull(onRow);
}

void CKRVBitmapRowDecoder::Repeat(uint8_t value, uint32_t count, const std::function<void(const uint8_t*)>& onRow) {
  const uint32_t taken = std::min<uint32_t>(count, m_width - m_filled);
  std::memset(m_row.data() + m_filled, value, taken);
  m_filled += taken;
  CompleteRowIfFull(onRow);
}

void CKRVBitmapRowDecoder::RepeatPattern(const uint8_t* pattern, uint32_t times,
                                         const std::function<void(const uint8_t*)>& onRow) {
  for (uint32_t i = 0; i < times && m_width != 0; ++i) {
    // This is asked before Put, which sets m_filled back to 0 when the row completes. At width 20
    // the third pattern finds 4 pixels left, stores 4 and ends the run.
    const bool ends = m_width - m_filled <= RLE_PATTERN_PIXELS;
    Put(pattern, RLE_PATTERN_PIXELS, onRow);
    if (ends) return;  // the run stops with its row
  }
}

bool CKRVBitmapRowDecoder::Expand(const uint8_t* data, uint32_t length,
                                  const std::function<void(const uint8_t* row)>& onRow) {
  if (!data) return length == 0;
  // m_row and m_filled outlive the call, so the next segment continues a row left partial by this
  // one.
  uint32_t at = 0;
  while (at < length) {
    const uint8_t control = data[at++];
    const uint32_t low = control & RLE_COUNT_MASK;
    const uint32_t left = length - at;
    switch (control & RLE_FORM_MASK) {
      case RLE_LITERAL:
        if (left < low) return false;
        Put(data + at, low, onRow);
        at += low;
        break;
      case RLE_PATTERN: {
        if (left < 2) return false;
        const uint32_t times = data[at], index = data[at + 1];
        at += 2;
        const uint64_t offset = static_cast<uint64_t>(index) * RLE_PATTERN_STRIDE;
        // Index 2 starts at byte 48 and needs 56 table bytes: the 8 pixels must fit, not the whole
        // stride.
        if (offset + RLE_PATTERN_PIXELS > m_patternLength) return false;
        RepeatPattern(m_patterns + offset, times, onRow);
        break;
      }
      case RLE_LONG_REPEAT:
        if (left < 2) return false;
        // Bytes 0x81, 5, 7 give 1 x 256 + 5 = 261 repeats of 7.
        Repeat(data[at + 1], low * 256 + data[at], onRow);
        at += 2;
        break;
      default:  // RLE_SHORT_REPEAT
        if (left < 1) return false;
        Repeat(data[at], low, onRow);
        at += 1;
        break;
    }
  }
  return true;
}
