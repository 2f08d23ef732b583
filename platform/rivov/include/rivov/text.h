// Text services of the platform: character sets, character stepping and classes,
// counting, comparison and translation of LMBCS text (the platform's own character set)
// to and from the machine's native set, UTF-8 and UTF-16.
#pragma once
#include <stdint.h>

#include "status.h"
#include "types.h"

// Character sets: an info handle is passed to every character call. The LMBCS and native
// infos live as long as the process; a loaded info is given back with CharSetInfoRelease.
typedef struct CharSetInfo CHARSETINFO;

// Character-set numbers accepted by CharSetInfoLoad: 171 is what callers pass for UTF-8,
// the other two are the platform's own. No stored file holds them.
#define CHARSET_UTF8 171
#define CHARSET_LMBCS 1
#define CHARSET_NATIVE 2

// Per-call limits: a character call handles at most this many characters (or bytes);
// callers walk longer texts in pieces.
#define TEXT_MAX_CHARS_PER_CALL 10000
// CharNext's "remaining" argument meaning "no bound given by the caller".
#define CHAR_REMAINING_UNKNOWN 0xFFFF

// Statuses of the text services (the area's own range; STATUS_ARGUMENT_INVALID for a null
// pointer or an unknown number).
#define STATUS_TEXT_LAST_CHAR_CUT 4280      // the byte length cuts the last character
#define STATUS_TEXT_TOO_LONG 4281           // more characters or bytes than one call takes
#define STATUS_TEXT_NO_CHARSET 4282         // character set not available
#define STATUS_TEXT_PATTERN_NOT_FOUND 4283  // TextFind: the pattern does not occur

// TextCompare flags, as callers pass them (0 exact, 1 or 3 without case); bit 0x0002 is
// accepted and has no effect, 0x0004 is the platform's own.
#define TEXT_COMPARE_EXACT 0x0000
#define TEXT_COMPARE_NOCASE 0x0001
#define TEXT_COMPARE_CASE_WORD 0x0002
#define TEXT_COMPARE_NOACCENT 0x0004

// TextTranslate modes, the numbers callers pass. Lengths are in bytes; UTF-16 is char16_t
// in machine order.
#define TRANSLATE_NATIVE_TO_LMBCS 0
#define TRANSLATE_LMBCS_TO_NATIVE 1
#define TRANSLATE_UPPER 3
#define TRANSLATE_LOWER 4
#define TRANSLATE_REMOVE_ACCENTS 5
#define TRANSLATE_LMBCS_TO_UTF16 20
#define TRANSLATE_LMBCS_TO_UTF8 22
#define TRANSLATE_UTF16_TO_LMBCS 23
#define TRANSLATE_UTF8_TO_LMBCS 24

// Character-set infos.
RIVOV_API const CHARSETINFO* NativeCharSetInfo(void);
RIVOV_API const CHARSETINFO* SystemCharSetInfo(void);
RIVOV_API STATUS CharSetInfoLoad(uint16_t charset, const CHARSETINFO** info);
RIVOV_API void CharSetInfoRelease(const CHARSETINFO* info);

// Counting. TextCharCount counts the whole characters in `bytes` (<= 10000) bytes and
// answers STATUS_TEXT_LAST_CHAR_CUT when the length cuts the last one. TextByteCount answers
// the bytes of the first `chars` (<= 10000) characters, never more than `bytes`.
RIVOV_API STATUS TextCharCount(const CHARSETINFO* info, const char* text, uint32_t bytes,
                               uint32_t* chars);
RIVOV_API uint32_t TextByteCount(const CHARSETINFO* info, const char* text, uint32_t bytes,
                                 uint32_t chars);

// Walking. CharNext answers the byte length of the character at *text without moving the
// pointer (0 when nothing remains; a cut character answers the bytes that remain).
// CharPrev answers the length of the character that ends at `at`. CharCopy copies one whole
// character when it fits and answers the bytes copied. TextFind finds `pattern` at a
// character boundary and answers its byte offset.
RIVOV_API uint16_t CharNext(const char* const* text, uint16_t remaining, const CHARSETINFO* info);
RIVOV_API uint16_t CharPrev(const char* start, const char* at, const CHARSETINFO* info);
RIVOV_API uint16_t CharCopy(char* target, uint32_t target_size, const char* source,
                            uint32_t remaining, const CHARSETINFO* info);
RIVOV_API STATUS TextFind(const CHARSETINFO* info, const char* text, uint32_t bytes,
                          const char* pattern, uint32_t pattern_bytes, uint32_t* offset);

// Character classes of the character at `text` (at most `remaining` bytes are read):
// 0 when the character IS of the class, non-zero otherwise.
RIVOV_API int CharIsSpace(const char* text, uint16_t remaining, const CHARSETINFO* info);
RIVOV_API int CharIsDigit(const char* text, uint16_t remaining, const CHARSETINFO* info);
RIVOV_API int CharIsAlnum(const char* text, uint16_t remaining, const CHARSETINFO* info);
RIVOV_API int CharIsAlpha(const char* text, uint16_t remaining, const CHARSETINFO* info);

// Comparison of two LMBCS texts in collating order: 0 equal, < 0 or > 0.
RIVOV_API int TextCompare(const char* text1, uint32_t bytes1, const char* text2,
                          uint32_t bytes2, uint16_t flags);
// The collation key of an LMBCS text under TextCompare's flags, for sorting many texts
// with one conversion each: two keys compared bytewise (the shorter first when one is the
// start of the other) order as TextCompare orders their texts, except that without flags
// texts alike in letters, accents and case (canonically equal ones, for instance) may
// share a key, TextCompare telling them apart. Answers the key's length
// when it fits in `key_size` bytes; otherwise the room to call again with (what was
// written then is no key).
RIVOV_API uint32_t TextCollationKey(const char* text, uint32_t bytes, uint16_t flags, char* key,
                                    uint32_t key_size);
// The collation key of a text of printable ASCII only (bytes 0x20 to 0x7E) under
// TextCompare's flags, made without conversion: two such keys compared bytewise order as
// TextCompare orders their texts, only identical texts (or, ignoring case, texts alike but
// for it) sharing one; they do not compare with TextCollationKey's keys. Answers the key's
// length (the text's and one more, and the text's again when case counts) when it fits
// in `key_size` bytes, otherwise the room to call again with; 0 for a text of other bytes
// (what was written then is no key).
RIVOV_API uint32_t TextAsciiCollationKey(const char* text, uint32_t bytes, uint16_t flags, char* key,
                                         uint32_t key_size);

// Translation: answers the output length in bytes (0 on failure). The output holds whole
// characters only; a NUL (two for UTF-16) follows when it fits, not counted. The input is
// at most 10000 characters (UTF-16: 10000 units).
RIVOV_API uint32_t TextTranslate(uint16_t mode, const void* input, uint32_t input_bytes,
                                 void* output, uint32_t output_size);
