// Character-set infos behind the text calls: how long a character is from its first bytes,
// and one ICU converter per thread and character set for decoding and encoding.
#pragma once
#include <unicode/ucnv.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/text.h"

struct CharSetInfo {
  uint16_t number = 0;        // CHARSET_* number, or CHARSET_NATIVE for the native set
  size_t index = 0;           // slot of this set in each thread's converter cache
  std::string converter;      // ICU converter name
  // Byte length of a character by its first byte; kByNextByte = look in `second`.
  std::array<uint8_t, 256> first{};
  std::array<uint8_t, 256> second_row{};  // first byte -> row of `second`
  std::vector<std::array<uint8_t, 256>> second;

  // Full length of the character at `p` (may exceed `remaining`: the character is cut).
  // No set continues a character with a NUL byte, so a NUL ends a damaged character:
  // a walk bounded only by the text's terminator never steps past it.
  uint32_t Length(const uint8_t* p, uint32_t remaining) const {
    uint32_t length = first[p[0]];
    if (length == kByNextByte) {
      if (remaining < 2) return 2;
      length = second[second_row[p[0]]][p[1]];
    }
    for (uint32_t i = 1; i < length && i < remaining; ++i)
      if (p[i] == 0) return i;
    return length;
  }

  static constexpr uint8_t kByNextByte = 0;
};

namespace rivov {

// The platform's LMBCS set, UTF-8, and the machine's native set (named in rivov.ini).
const CharSetInfo& LmbcsInfo();
const CharSetInfo& Utf8Info();
const CharSetInfo& NativeInfo();

// The calling thread's converter for `info`, reset and ready; nullptr when ICU has none.
UConverter* ThreadConverter(const CharSetInfo& info);

// Decodes whole characters of `text` into UTF-16 (a cut last character is dropped);
// false when no converter is available.
bool DecodeToUtf16(const CharSetInfo& info, const char* text, uint32_t bytes,
                   std::u16string* out);

// Encodes UTF-16 into `info`'s set; an unpaired surrogate at the end is dropped.
bool EncodeFromUtf16(const CharSetInfo& info, const char16_t* text, size_t units,
                     std::string* out);

// The code point of the character at `text` (U+FFFD when it cannot be decoded).
int32_t DecodeCodePoint(const CharSetInfo& info, const char* text, uint32_t length);

// Characters in `bytes` bytes; sets *cut when the last one is cut by the length.
uint32_t CountChars(const CharSetInfo& info, const uint8_t* text, uint32_t bytes, bool* cut);

// Bytes of the whole characters that fit in `bytes` bytes.
uint32_t WholeCharBytes(const CharSetInfo& info, const uint8_t* text, uint32_t bytes);

}  // namespace rivov
