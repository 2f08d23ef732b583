// The 255-byte version record that every library and hook of the suite fills through its
// GetFileVersion export, and that the About box reads. Little-endian, packed; the layout
// is an interface between separately built modules and must not change.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "win/api.h"

#pragma pack(push, 1)
struct FileVersionRecord {
  uint32_t edition;      // offset 0
  uint32_t patch;        // offset 4
  uint32_t debugBuild;   // offset 8: non-zero marks a debug build
  uint16_t reserved;     // offset 12
  char product[80];      // offset 14: product display name, NUL-terminated
  char editionText[80];  // offset 94
  char notice[80];       // offset 174: the maker's legal notice
  uint8_t last;          // offset 254: always 0
};
#pragma pack(pop)
static_assert(sizeof(FileVersionRecord) == 255);
static_assert(offsetof(FileVersionRecord, product) == 14 && offsetof(FileVersionRecord, editionText) == 94 &&
              offsetof(FileVersionRecord, notice) == 174 && offsetof(FileVersionRecord, last) == 254);
static_assert(std::endian::native == std::endian::little, "the record is little-endian");

// The export every library offers; looked up as "_GetFileVersion@4", then "GetFileVersion".
typedef int (*GetFileVersionProc)(FileVersionRecord* record);

namespace win {

// Writes one text and its NUL (cut to 79 bytes); the rest of the field keeps its bytes.
inline void WriteVersionText(char (&field)[80], std::string_view text) {
  const size_t n = text.size() < sizeof field - 1 ? text.size() : sizeof field - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Fills the record as a library's GetFileVersion does: numbers, the three texts, byte 254.
inline void FillFileVersionRecord(FileVersionRecord* record, uint32_t edition, uint32_t patch, std::string_view product,
                                  std::string_view editionText, std::string_view notice) {
  record->edition = edition;
  record->patch = patch;
  record->debugBuild = 0;
  record->reserved = 0;
  WriteVersionText(record->product, product);
  WriteVersionText(record->editionText, editionText);
  WriteVersionText(record->notice, notice);
  record->last = 0;
}

}  // namespace win
