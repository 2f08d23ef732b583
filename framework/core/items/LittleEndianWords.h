// The framework's one reader and writer of the little-endian words that stored values,
// summaries and records hold: unchecked forms for callers that measured the bytes first, and
// the checked read every other caller uses.
#pragma once
#include <cstddef>
#include <cstdint>

// The 16-bit word at `at`, for a caller that has checked two bytes remain.
inline uint16_t ReadLittleWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
inline void WriteLittleWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
inline uint32_t ReadLittleDword(const uint8_t* at) {
  return ReadLittleWord(at) | static_cast<uint32_t>(ReadLittleWord(at + 2)) << 16;
}
inline void WriteLittleDword(uint8_t* at, uint32_t value) {
  WriteLittleWord(at, static_cast<uint16_t>(value));
  WriteLittleWord(at + 2, static_cast<uint16_t>(value >> 16));
}

// The 16-bit word at `offset` of `length` bytes; false, with *value 0, when it does not fit.
inline bool ReadLittleWordAt(const uint8_t* bytes, size_t length, size_t offset, uint16_t* value) {
  *value = 0;
  if (!bytes || offset > length || length - offset < sizeof(uint16_t)) return false;
  *value = ReadLittleWord(bytes + offset);
  return true;
}
