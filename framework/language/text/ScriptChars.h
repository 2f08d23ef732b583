// Character steps and classes of LMBCS source text for the language tools: the platform's
// character calls, with printable ASCII answered inline (its bytes are one-byte characters
// of every class the calls would give them), since source text is mostly ASCII.
#pragma once
#include <cstdint>

#include "rivov/text.h"

class CScriptChars {
 public:
  // The text to walk, `length` bytes before its terminating NUL.
  CScriptChars(const char* text, int32_t length) : m_text(text), m_length(length), m_info(NativeCharSetInfo()) {}

  // Byte length of the character at `at` (at least 1 inside the text, never past its end).
  int32_t Step(int32_t at) const {
    if (at >= m_length) return 0;
    if (IsAsciiPrintable(at)) return 1;
    const char* p = m_text + at;
    const uint16_t length = CharNext(&p, Remaining(at), m_info);
    return length ? length : 1;
  }

  // Classes of the character at `at`; false at or past the end of the text.
  bool IsLetter(int32_t at) const { return Test(at, &CharIsAlpha, AsciiLetter); }
  bool IsDigit(int32_t at) const { return Test(at, &CharIsDigit, AsciiDigit); }
  bool IsLetterOrDigit(int32_t at) const { return Test(at, &CharIsAlnum, AsciiLetterOrDigit); }
  bool IsSpace(int32_t at) const { return Test(at, &CharIsSpace, AsciiSpace); }

  // The byte at `at`, or 0 at or past the end.
  char Byte(int32_t at) const { return at < m_length ? m_text[at] : '\0'; }
  int32_t Length() const { return m_length; }

 private:
  using PlatformTest = int (*)(const char*, uint16_t, const CHARSETINFO*);

  static bool AsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
  static bool AsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
  static bool AsciiLetterOrDigit(unsigned char c) { return AsciiLetter(c) || AsciiDigit(c); }
  static bool AsciiSpace(unsigned char c) { return c == ' '; }

  bool IsAsciiPrintable(int32_t at) const {
    const auto c = static_cast<unsigned char>(m_text[at]);
    return c >= 0x20 && c < 0x7F;
  }
  uint16_t Remaining(int32_t at) const {
    return static_cast<uint16_t>(m_length - at < 0xFFFF ? m_length - at : 0xFFFF);
  }
  bool Test(int32_t at, PlatformTest platform, bool (*ascii)(unsigned char)) const {
    if (at >= m_length) return false;
    if (IsAsciiPrintable(at)) return ascii(static_cast<unsigned char>(m_text[at]));
    return platform(m_text + at, Remaining(at), m_info) == 0;
  }

  const char* m_text;
  int32_t m_length;
  const CHARSETINFO* m_info;
};
