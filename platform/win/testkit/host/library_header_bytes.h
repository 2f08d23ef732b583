// Library headers as the header probe reads them, for tests: a PE image's first bytes with
// its machine word, and an ELF image's identification bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A PE image of `size` bytes with the given machine, its "PE" at `peOffset` unless that
// lies past the bytes.
inline std::vector<uint8_t> PeHeader(uint16_t machine, uint32_t peOffset = 0x80, size_t size = 0x200) {
  std::vector<uint8_t> bytes(size);
  bytes[0] = 'M', bytes[1] = 'Z';
  for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<uint8_t>(peOffset >> (8 * i));
  if (peOffset + 6 <= size) {
    bytes[peOffset] = 'P', bytes[peOffset + 1] = 'E';
    bytes[peOffset + 4] = static_cast<uint8_t>(machine), bytes[peOffset + 5] = static_cast<uint8_t>(machine >> 8);
  }
  return bytes;
}

// An ELF image of the given class (1: 32-bit, 2: 64-bit).
inline std::vector<uint8_t> ElfHeader(uint8_t elfClass) { return {0x7F, 'E', 'L', 'F', elfClass, 1, 1, 0}; }
