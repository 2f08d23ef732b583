// Little-endian words in stored bytes: the one place the platform's readers turn two or
// four stored bytes into a host value. Callers check that the bytes are there first.
#pragma once
#include <cstdint>

namespace rivov {

// Readers of the stored form (value type words, counts, lengths, record headers).
inline uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* at) { return ReadU16(at) | static_cast<uint32_t>(ReadU16(at + 2)) << 16; }

}  // namespace rivov
