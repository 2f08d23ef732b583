// The platform's run-length coding of 8-bit bitmap rows: segments of control bytes that
// copy bytes, repeat one byte or repeat an 8-byte pattern of the pattern table. The decoder
// expands segment after segment into whole rows; every run stops at the end of its row.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Control bytes: the top two bits choose the form, the low six bits count.
enum : uint8_t {
  RLE_FORM_MASK = 0xC0,
  RLE_LITERAL = 0x00,       // copy the next (low bits) bytes
  RLE_PATTERN = 0x40,       // next byte: repeat count; the byte after: pattern index
  RLE_LONG_REPEAT = 0x80,   // (low bits) x 256 + next byte repeats of the byte after it
  RLE_SHORT_REPEAT = 0xC0,  // (low bits) repeats of the next byte
  RLE_COUNT_MASK = 0x3F,
};

// Pattern table entries: 8 pixels each, entries 24 bytes apart (stored layout).
constexpr uint32_t RLE_PATTERN_PIXELS = 8;
constexpr uint32_t RLE_PATTERN_STRIDE = 24;

class CKRVBitmapRowDecoder {
 public:
  // A row of `width` pixels, stored padded to a multiple of 4 bytes. `patterns` holds the
  // pattern table's entries (after its record header), `patternLength` bytes of them.
  CKRVBitmapRowDecoder(uint16_t width, const uint8_t* patterns, uint32_t patternLength);

  // Bytes of one padded row.
  uint32_t GetStride() const { return static_cast<uint32_t>(m_row.size()); }

  // Expands one segment's coded bytes, handing every completed row to `onRow` (the padded
  // row, valid during the call). False when the data ends inside a control or names a
  // pattern outside the table: what was complete before has been handed out.
  bool Expand(const uint8_t* data, uint32_t length, const std::function<void(const uint8_t* row)>& onRow);

 private:
  uint16_t m_width;
  const uint8_t* m_patterns;
  uint32_t m_patternLength;
  std::vector<uint8_t> m_row;
  uint32_t m_filled = 0;

  // Output of one run; the part past the row's end is dropped and the row completes.
  void Put(const uint8_t* bytes, uint32_t count, const std::function<void(const uint8_t*)>& onRow);
  void Repeat(uint8_t value, uint32_t count, const std::function<void(const uint8_t*)>& onRow);
  void RepeatPattern(const uint8_t* pattern, uint32_t times, const std::function<void(const uint8_t*)>& onRow);
  void CompleteRowIfFull(const std::function<void(const uint8_t*)>& onRow);
};
