// The word size of a library from the first bytes of its file: a PE image ("MZ", the
// offset of "PE" at 0x3C, then the machine) or an ELF image (its class byte).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "win/api.h"

namespace win {

// How many bytes of the file the probe reads.
inline constexpr size_t kLibraryHeaderBytes = 4096;

// "32" or "64"; "" for bytes that are neither image (short, damaged or another machine).
WIN_EXPORT std::string LibraryWordSize(std::span<const uint8_t> header);
// The same for a file, reading its first kLibraryHeaderBytes; "" when it cannot be read.
WIN_EXPORT std::string LibraryFileWordSize(const std::string& path);

}  // namespace win
