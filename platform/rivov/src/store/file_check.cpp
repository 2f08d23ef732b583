#include "store/file_check.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "rivov/db.h"
#include "rivov/status.h"
#include "store/schema.h"

namespace rivov {

namespace {

// The SQLite file header: its size and the offsets of the fields read here
// (all big-endian). These come from SQLite's documented file format.
constexpr size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
constexpr size_t kPageSizeOffset = 16;
constexpr size_t kChangeCounterOffset = 24;
constexpr size_t kPageCountOffset = 28;
constexpr size_t kApplicationIdOffset = 68;
constexpr size_t kValidForOffset = 92;

uint32_t ReadBigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint64_t FileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

}  // namespace

STATUS CheckDatabaseFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return STATUS_FILE_NOT_FOUND;
  if (!S_ISREG(info.st_mode)) return STATUS_DB_NOT_DATABASE;

  std::array<uint8_t, kHeaderSize> header{};
  std::ifstream file(path, std::ios::binary);
  if (!file) return STATUS_DB_IO;
  file.read(reinterpret_cast<char*>(header.data()), header.size());
  if (static_cast<size_t>(file.gcount()) < header.size()) return STATUS_DB_NOT_DATABASE;
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return STATUS_DB_NOT_DATABASE;
  if (ReadBigEndian32(&header[kApplicationIdOffset]) != kApplicationId) return STATUS_DB_NOT_DATABASE;

  // The page count is only trusted when SQLite marked it valid; a pending write-ahead
  // log may hold pages the main file does not have yet.
  uint32_t page_size = (uint32_t{header[kPageSizeOffset]} << 8) | header[kPageSizeOffset + 1];
  if (page_size == 1) page_size = 65536;
  uint32_t page_count = ReadBigEndian32(&header[kPageCountOffset]);
  bool count_valid = page_count != 0 &&
                     ReadBigEndian32(&header[kChangeCounterOffset]) == ReadBigEndian32(&header[kValidForOffset]);
  if (count_valid && FileSize(path + "-wal") == 0 &&
      static_cast<uint64_t>(info.st_size) < static_cast<uint64_t>(page_size) * page_count)
    return STATUS_DB_DAMAGED;
  return NOERROR;
}

}  // namespace rivov
