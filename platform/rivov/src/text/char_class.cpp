// Character classes: white space, digit, letter, letter or digit. The calls answer 0 when
// the character IS of the class, the platform's convention. Digits are ASCII digits (what
// number parsers accept); letters are every script's letters.
#include <unicode/uchar.h>

#include "charset_info.h"

namespace {

using ClassTest = bool (*)(int32_t c);

bool IsSpace(int32_t c) { return u_isWhitespace(c); }
bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }
bool IsAlpha(int32_t c) { return u_isalpha(c); }
bool IsAlnum(int32_t c) { return IsAlpha(c) || IsDigit(c); }

int Classify(const char* text, uint16_t remaining, const CHARSETINFO* info, ClassTest test) {
  if (!text || remaining == 0) return 1;
  const CharSetInfo& cs = info ? *info : rivov::LmbcsInfo();
  uint32_t length = cs.Length(reinterpret_cast<const uint8_t*>(text), remaining);
  if (length > remaining) return 1;
  return test(rivov::DecodeCodePoint(cs, text, length)) ? 0 : 1;
}

}  // namespace

RIVOV_API int CharIsSpace(const char* text, uint16_t remaining, const CHARSETINFO* info) {
  return Classify(text, remaining, info, IsSpace);
}

RIVOV_API int CharIsDigit(const char* text, uint16_t remaining, const CHARSETINFO* info) {
  return Classify(text, remaining, info, IsDigit);
}

RIVOV_API int CharIsAlnum(const char* text, uint16_t remaining, const CHARSETINFO* info) {
  return Classify(text, remaining, info, IsAlnum);
}

RIVOV_API int CharIsAlpha(const char* text, uint16_t remaining, const CHARSETINFO* info) {
  return Classify(text, remaining, info, IsAlpha);
}
