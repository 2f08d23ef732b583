// PE: "MZ", e_lfanew (32-bit, little-endian) at 0x3C, "PE\0\0" there and the machine word
// after it (0x014C i386, 0x8664 x86-64). ELF: "\x7F" "ELF" and the class at byte 4
// (1 = 32-bit, 2 = 64-bit).
#include "win/library_header.h"

#include <fstream>
#include <vector>

namespace win {
namespace {

constexpr size_t kPeOffsetField = 0x3C;
constexpr uint16_t kMachineI386 = 0x014C;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr size_t kElfClassByte = 4;

uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::string PeWordSize(std::span<const uint8_t> header) {
  if (header.size() < kPeOffsetField + 4) return "";
  const uint32_t pe = Read32(header, kPeOffsetField);
  // The signature and the machine must both lie inside the bytes read.
  if (header.size() < 6 || pe > header.size() - 6) return "";
  if (header[pe] != 'P' || header[pe + 1] != 'E') return "";
  const uint16_t machine = static_cast<uint16_t>(header[pe + 4] | header[pe + 5] << 8);
  if (machine == kMachineI386) return "32";
  if (machine == kMachineAmd64) return "64";
  return "";
}

std::string ElfWordSize(std::span<const uint8_t> header) {
  if (header.size() <= kElfClassByte) return "";
  if (header[kElfClassByte] == 1) return "32";
  if (header[kElfClassByte] == 2) return "64";
  return "";
}

}  // namespace

std::string LibraryWordSize(std::span<const uint8_t> header) {
  if (header.size() >= 2 && header[0] == 'M' && header[1] == 'Z') return PeWordSize(header);
  if (header.size() >= 4 && header[0] == 0x7F && header[1] == 'E' && header[2] == 'L' && header[3] == 'F')
    return ElfWordSize(header);
  return "";
}

std::string LibraryFileWordSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::vector<uint8_t> header(kLibraryHeaderBytes);
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<size_t>(in.gcount()));
  return LibraryWordSize(header);
}

}  // namespace win
