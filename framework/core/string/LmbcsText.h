// Counting, cutting, searching, comparing and translating LMBCS text in the pieces the
// platform's character calls accept (at most 10000 characters or bytes per call).
#pragma once
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/status.h"
#include "rivov/text.h"

// Limits and sentinels of these functions; callers of other parts rely on the values.
enum : uint32_t {
  TEXT_PIECE_CHARS = 10000,         // characters (or bytes) given to one platform call
  TEXT_TRANSLATE_BUFFER = 40000,    // output bytes of one translated piece
  TEXT_NUL_TERMINATED = 0xFFFF,     // TranslateText length meaning "up to the NUL"
  FORMAT_TEXT_BUFFER = 4096,        // output buffer of FormatTextV
};

// TextCompare flags the framework uses.
enum : uint16_t { COMPARE_TEXT_EXACT = 0, COMPARE_TEXT_NOCASE = 3 };

// Counting. CountTextChars answers the status of the last platform count: non-zero means the
// byte length cuts the last character, which is then not counted. CharsToBytes answers the
// bytes of `chars` characters, never more than `textBytes`.
KRVSTATUS CountTextChars(const char* text, uint32_t textBytes, uint32_t* chars, const CHARSETINFO* info);
KRVSTATUS CharsToBytes(const char* text, uint32_t textBytes, uint32_t chars, uint32_t* bytes,
                       const CHARSETINFO* info);
// The bytes of the whole characters within the first `textBytes` bytes.
uint32_t WholeCharBytes(const char* text, uint32_t textBytes, const CHARSETINFO* info);

// The "remaining bytes" argument of a character call for the text from `at` to `end`.
inline uint16_t CharCallRemaining(const char* at, const char* end) {
  return static_cast<uint16_t>(end - at < 0xFFFF ? end - at : 0xFFFF);
}

// Searching: moves *position to the first occurrence at a character boundary within
// `remaining` bytes; 0, or STATUS_TEXT_NOT_FOUND. An empty pattern matches at once.
KRVSTATUS FindTextBytes(const char** position, uint32_t remaining, const char* pattern,
                        uint32_t patternBytes, const CHARSETINFO* info);

// Units of the next piece of UTF-16 text (at most maxUnits), never ending between the two
// halves of a surrogate pair; `units` need not be aligned.
uint32_t Utf16PieceUnits(const void* units, uint32_t count, uint32_t maxUnits);

// Translation with a TextTranslate mode; the bytes are appended to `output`, no NUL added.
void TranslateText(const void* text, uint32_t textBytes, uint16_t mode, std::vector<uint8_t>& output);

// Comparison in collating order: 0 equal; otherwise the platform's result or the difference
// of the characters left (negative when text 1 is a proper prefix of text 2).
int CompareText(const char* text1, uint32_t bytes1, const char* text2, uint32_t bytes2, uint16_t flags);
// Whether every byte is printable ASCII (0x20 to 0x7E): one character a byte.
bool IsPrintableAscii(const char* text, uint32_t bytes);
// Whether every byte is printable ASCII, a tab, a line feed or a carriage return: one
// character a byte, the same characters in UTF-16 (LMBCS takes its other control bytes as
// group bytes).
bool IsPlainAsciiText(const char* text, uint32_t bytes);
// The same for one unit of either width.
constexpr bool IsPlainAsciiUnit(char32_t unit) {
  return (unit >= 0x20 && unit <= 0x7E) || unit == '\t' || unit == '\n' || unit == '\r';
}
// An ASCII letter in lower or upper case; other bytes unchanged.
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Equality as CompareText with COMPARE_TEXT_EXACT or COMPARE_TEXT_NOCASE sees it. Texts of
// printable ASCII only (one character a byte) are answered without the platform: there the
// collation's equality is byte equality, or equality after folding the letters' case.
bool SameText(const char* text1, uint32_t bytes1, const char* text2, uint32_t bytes2, uint16_t flags);

// Formats like vsnprintf into FORMAT_TEXT_BUFFER bytes: the full output length, or -1.
int FormatTextV(char output[FORMAT_TEXT_BUFFER], const char* format, va_list arguments);
