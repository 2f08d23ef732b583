// Counting and walking LMBCS (or other) text character by character: counts, steps,
// copies and searches that never split a multi-byte character.
#include <cstring>

#include "charset_info.h"

namespace {

// Steps through text by asking the character set for the byte length of the character at the
// current position, so character starts are found only by walking forward from a known one; a null
// set means LMBCS. That length can exceed the bytes left when the last character is incomplete.
// TextByteCount then stops before the fragment, while CharNext, CharPrev, CharCopy and TextFind
// cut the step to the bytes left. No state is kept between calls.
const CharSetInfo& InfoOrLmbcs(const CHARSETINFO* info) {
  return info ? *info : rivov::LmbcsInfo();
}

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

}  // namespace

RIVOV_API STATUS TextCharCount(const CHARSETINFO* info, const char* text, uint32_t bytes,
                               uint32_t* chars) {
  if (!chars || (!text && bytes)) return STATUS_ARGUMENT_INVALID;
  *chars = 0;
  if (bytes > TEXT_MAX_CHARS_PER_CALL) return STATUS_TEXT_TOO_LONG;
  bool cut = false;
  *chars = rivov::CountChars(InfoOrLmbcs(info), Bytes(text), bytes, &cut);
  // The count is stored either way, so a caller that gets the cut status still has a number in
  // *chars.
  return cut ? STATUS_TEXT_LAST_CHAR_CUT : NOERROR;
}

RIVOV_API uint32_t TextByteCount(const CHARSETINFO* info, const char* text, uint32_t bytes,
                                 uint32_t chars) {
  if (!text) return 0;
  if (chars > TEXT_MAX_CHARS_PER_CALL) chars = TEXT_MAX_CHARS_PER_CALL;
  const CharSetInfo& cs = InfoOrLmbcs(info);
  uint32_t at = 0;
  for (uint32_t n = 0; n < chars && at < bytes; ++n) {
    uint32_t length = cs.Length(Bytes(text) + at, bytes - at);
    // An incomplete last character is left out: with 5 bytes, `at` at 4 and a length of 2, the
    // answer is 4.
    if (length > bytes - at) break;
    at += length;
  }
  return at;
}

RIVOV_API uint16_t CharNext(const char* const* text, uint16_t remaining,
                            const CHARSETINFO* info) {
  if (!text || !*text || remaining == 0) return 0;
  uint32_t length = InfoOrLmbcs(info).Length(Bytes(*text), remaining);
  return static_cast<uint16_t>(length < remaining ? length : remaining);
}

// Multi-byte sets cannot be walked backwards safely, so the walk starts at `start`.
RIVOV_API uint16_t CharPrev(const char* start, const char* at, const CHARSETINFO* info) {
  if (!start || !at || at <= start) return 0;
  const CharSetInfo& cs = InfoOrLmbcs(info);
  const uint32_t end = static_cast<uint32_t>(at - start);
  uint32_t pos = 0;
  uint32_t previous = 0;
  // `previous` trails one character behind `pos`. For characters of 1, 2 and 1 bytes and `end` 4
  // it takes 0, 1 and 3, and the answer is 1.
  while (pos < end) {
    previous = pos;
    uint32_t length = cs.Length(Bytes(start) + pos, end - pos);
    pos += length < end - pos ? length : end - pos;
  }
  return static_cast<uint16_t>(end - previous);
}

RIVOV_API uint16_t CharCopy(char* target, uint32_t target_size, const char* source,
                            uint32_t remaining, const CHARSETINFO* info) {
  if (!target || !source || remaining == 0) return 0;
  uint32_t length = InfoOrLmbcs(info).Length(Bytes(source), remaining);
  if (length > remaining) length = remaining;
  // A character is copied whole or not at all, so 0 also means that the target is too small.
  if (length > target_size) return 0;
  std::memcpy(target, source, length);
  return static_cast<uint16_t>(length);
}

RIVOV_API STATUS TextFind(const CHARSETINFO* info, const char* text, uint32_t bytes,
                          const char* pattern, uint32_t pattern_bytes, uint32_t* offset) {
  if (!offset || (!text && bytes) || (!pattern && pattern_bytes)) return STATUS_ARGUMENT_INVALID;
  if (pattern_bytes == 0) {
    *offset = 0;
    return NOERROR;
  }
  const CharSetInfo& cs = InfoOrLmbcs(info);
  // Matches are tried only at character starts, so bytes inside a character never begin one. The
  // step below stops at `bytes`, which keeps `bytes - at` from wrapping.
  for (uint32_t at = 0; pattern_bytes <= bytes - at;) {
    if (std::memcmp(text + at, pattern, pattern_bytes) == 0) {
      *offset = at;
      return NOERROR;
    }
    if (at == bytes) break;
    uint32_t length = cs.Length(Bytes(text) + at, bytes - at);
    at += length < bytes - at ? length : bytes - at;
  }
  return STATUS_TEXT_PATTERN_NOT_FOUND;
}
