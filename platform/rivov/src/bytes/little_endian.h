// Little-endian words in stored bytes: the one place the platform turns two or four
// stored bytes into a host value and back. Callers check that the bytes are there first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rivov {

// Readers of the stored form (value type words, counts, lengths, record headers).
inline uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* at) { return ReadU16(at) | static_cast<uint32_t>(ReadU16(at + 2)) << 16; }

// Writers of the stored form: a word added at the end, or put over bytes already there.
inline void AppendU16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}
inline void PutU16(std::vector<uint8_t>* out, size_t at, uint16_t value) {
  (*out)[at] = static_cast<uint8_t>(value);
  (*out)[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace rivov
