// LMBCS text in platform-sized pieces: every loop hands the platform at most one piece and
// carries the position to the next.
#include "core/string/LmbcsText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

KRVSTATUS CountTextChars(const char* text, uint32_t textBytes, uint32_t* chars, const CHARSETINFO* info) {
  *chars = 0;
  KRVSTATUS status = NOERROR;
  while (textBytes > 0) {
    uint32_t pieceChars = 0;
    // The piece is limited in bytes, and as a character takes at least one byte it cannot hold
    // more than TEXT_PIECE_CHARS characters.
    status = TextCharCount(info, text, std::min<uint32_t>(textBytes, TEXT_PIECE_CHARS), &pieceChars);
    if (pieceChars == 0) return status;
    *chars += pieceChars;
    // A character cut by the piece's end is counted with the next piece.
    uint32_t pieceBytes = TextByteCount(info, text, textBytes, pieceChars);
    // Without progress the loop would never end, so a zero length stops it here just as a zero
    // count does above.
    if (pieceBytes == 0) return status;
    text += pieceBytes;
    textBytes -= pieceBytes;
  }
  // Only the last piece's status survives. An error from a character cut between two pieces is
  // overwritten by the next round, while one cut at the end of the text is reported.
  return status;
}

KRVSTATUS CharsToBytes(const char* text, uint32_t textBytes, uint32_t chars, uint32_t* bytes,
                       const CHARSETINFO* info) {
  *bytes = 0;
  // Stops at whichever runs out first, the characters asked for or the text.
  while (chars > 0 && *bytes < textBytes) {
    uint32_t pieceChars = std::min<uint32_t>(chars, TEXT_PIECE_CHARS);
    uint32_t pieceBytes = TextByteCount(info, text + *bytes, textBytes - *bytes, pieceChars);
    if (pieceBytes == 0) break;
    *bytes += pieceBytes;
    chars -= pieceChars;
  }
  // Running out of text is no error here; callers judge the result by the byte count, where 0
  // means no progress.
  return NOERROR;
}

uint32_t WholeCharBytes(const char* text, uint32_t textBytes, const CHARSETINFO* info) {
  if (IsPlainAsciiText(text, textBytes)) return textBytes;  // one character a byte
  uint32_t chars = 0;
  // A clean count means that the text ends on a whole character. Otherwise the count covers the
  // characters before the cut one, and their bytes are the answer: ten bytes ending in the first
  // half of a two-byte character give nine.
  if (CountTextChars(text, textBytes, &chars, info) == NOERROR) return textBytes;
  uint32_t bytes = 0;
  CharsToBytes(text, textBytes, chars, &bytes, info);
  return bytes;
}

KRVSTATUS FindTextBytes(const char** position, uint32_t remaining, const char* pattern,
                        uint32_t patternBytes, const CHARSETINFO* info) {
  // Also keeps `last` below from pointing before the start of the text.
  if (remaining < patternBytes) return STATUS_TEXT_NOT_FOUND;
  const char* candidate = *position;
  const char* const end = candidate + remaining;
  // The last place where the pattern still fits: with 10 bytes left and a pattern of 3, offset 7.
  const char* const last = end - patternBytes;
  while (candidate <= last) {
    if (std::memcmp(candidate, pattern, patternBytes) == 0) {
      *position = candidate;
      return NOERROR;
    }
    // Moves by whole characters, so a pattern cannot match from the middle of one. The caller's
    // position changes only when a match is found.
    uint16_t step = CharNext(&candidate, CharCallRemaining(candidate, end), info);
    if (step == 0) break;
    candidate += step;
  }
  return STATUS_TEXT_NOT_FOUND;
}

uint32_t Utf16PieceUnits(const void* units, uint32_t count, uint32_t maxUnits) {
  uint32_t piece = std::min(count, maxUnits);
  // A piece that ends the text is left as it is, and a piece of one unit is never shortened to
  // nothing, which keeps the loop in TranslateUtf16 moving.
  if (piece < count && piece > 1) {
    char16_t lastUnit;
    // Copied byte by byte because the input need not be aligned for 16-bit access.
    std::memcpy(&lastUnit, static_cast<const char*>(units) + 2 * (piece - 1), 2);
    // A high surrogate at the end goes to the next piece together with its partner: of 10 units
    // with a limit of 4, a piece whose fourth unit is 0xD83D has 3.
    if (lastUnit >= 0xD800 && lastUnit <= 0xDBFF) --piece;
  }
  return piece;
}

namespace {

// Printable ASCII of at most one piece: its bytes are its characters, counted or not.
bool IsOneAsciiPiece(const char* text, uint32_t bytes) { return bytes <= TEXT_PIECE_CHARS && IsPrintableAscii(text, bytes); }

// The character set in which a translation mode's input is counted.
struct TranslationInput {
  const CHARSETINFO* info = nullptr;
  // Set only when this object loaded the character set itself; the destructor releases that one
  // and leaves the shared ones alone.
  bool loaded = false;

  explicit TranslationInput(uint16_t mode) {
    switch (mode) {
      case TRANSLATE_NATIVE_TO_LMBCS:
        info = SystemCharSetInfo();
        break;
      case TRANSLATE_LMBCS_TO_NATIVE:
      case TRANSLATE_UPPER:
      case TRANSLATE_LOWER:
      case TRANSLATE_REMOVE_ACCENTS:
      case TRANSLATE_LMBCS_TO_UTF16:
      case TRANSLATE_LMBCS_TO_UTF8:
        info = NativeCharSetInfo();
        break;
      case TRANSLATE_UTF8_TO_LMBCS:
        loaded = CharSetInfoLoad(CHARSET_UTF8, &info) == NOERROR;
        if (!loaded) info = nullptr;
        break;
      default:
        break;
    }
  }
  ~TranslationInput() {
    if (loaded) CharSetInfoRelease(info);
  }
  // A copy would release the same loaded character set a second time.
  TranslationInput(const TranslationInput&) = delete;
  TranslationInput& operator=(const TranslationInput&) = delete;
};

void AppendTranslatedPiece(uint16_t mode, const char* piece, uint32_t pieceBytes, std::vector<uint8_t>& output) {
  uint8_t buffer[TEXT_TRANSLATE_BUFFER];
  uint32_t written = TextTranslate(mode, piece, pieceBytes, buffer, sizeof buffer);
  output.insert(output.end(), buffer, buffer + std::min<uint32_t>(written, sizeof buffer));
}

void TranslateUtf16(const char* text, uint32_t textBytes, uint16_t mode, std::vector<uint8_t>& output) {
  // An odd last byte is not a full unit and is ignored.
  uint32_t units = textBytes / 2;
  while (units > 0) {
    uint32_t pieceUnits = Utf16PieceUnits(text, units, TEXT_PIECE_CHARS);
    AppendTranslatedPiece(mode, text, 2 * pieceUnits, output);
    text += 2 * pieceUnits;
    units -= pieceUnits;
  }
}

}  // namespace

// Appends to the output without clearing it, so a caller that reuses a vector must empty it first.
void TranslateText(const void* input, uint32_t textBytes, uint16_t mode, std::vector<uint8_t>& output) {
  const char* text = static_cast<const char*>(input);
  TranslationInput counting(mode);
  if (textBytes == TEXT_NUL_TERMINATED) textBytes = static_cast<uint32_t>(strnlen(text, TEXT_NUL_TERMINATED));
  // UTF-16 is split by units and surrogate pairs, so it needs no character count from a character
  // set.
  if (mode == TRANSLATE_UTF16_TO_LMBCS) return TranslateUtf16(text, textBytes, mode, output);

  uint32_t chars = 0;
  // Counting first limits the work to whole characters; a character cut off at the end is not
  // handed to the translation.
  CountTextChars(text, textBytes, &chars, counting.info);
  while (chars > 0) {
    uint32_t pieceChars = std::min<uint32_t>(chars, TEXT_PIECE_CHARS);
    uint32_t pieceBytes = 0;
    CharsToBytes(text, textBytes, pieceChars, &pieceBytes, counting.info);
    if (pieceBytes == 0) break;
    AppendTranslatedPiece(mode, text, pieceBytes, output);
    text += pieceBytes;
    textBytes -= pieceBytes;
    chars -= pieceChars;
  }
}

// Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7E.
// An empty text passes, so callers that care test the length themselves.
bool IsPrintableAscii(const char* text, uint32_t bytes) {
  return std::all_of(text, text + bytes, [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool IsPlainAsciiText(const char* text, uint32_t bytes) {
  // The cast keeps high bytes from turning negative, and so into large units, on the way to the
  // test.
  return std::all_of(text, text + bytes, [](char c) { return IsPlainAsciiUnit(static_cast<unsigned char>(c)); });
}

bool SameText(const char* text1, uint32_t bytes1, const char* text2, uint32_t bytes2, uint16_t flags) {
  const bool known = flags == COMPARE_TEXT_EXACT || flags == COMPARE_TEXT_NOCASE;
  // The shortcut below holds only for the two known flags and printable ASCII on both sides;
  // anything else is left to the full comparison.
  if (!known || !IsPrintableAscii(text1, bytes1) || !IsPrintableAscii(text2, bytes2))
    return CompareText(text1, bytes1, text2, bytes2, flags) == 0;
  if (bytes1 != bytes2) return false;
  if (flags == COMPARE_TEXT_EXACT) return std::memcmp(text1, text2, bytes1) == 0;
  return std::equal(text1, text1 + bytes1, text2, [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

int CompareText(const char* text1, uint32_t bytes1, const char* text2, uint32_t bytes2, uint16_t flags) {
  // Short printable texts need no counting. An empty text goes on to the code below, where its
  // character count is 0.
  if (bytes1 > 0 && bytes2 > 0 && IsOneAsciiPiece(text1, bytes1) && IsOneAsciiPiece(text2, bytes2))
    return TextCompare(text1, bytes1, text2, bytes2, flags);
  const CHARSETINFO* lmbcs = NativeCharSetInfo();
  uint32_t chars1 = 0, chars2 = 0;
  CountTextChars(text1, bytes1, &chars1, lmbcs);
  CountTextChars(text2, bytes2, &chars2, lmbcs);
  while (chars1 > 0 && chars2 > 0) {
    uint32_t take1 = std::min<uint32_t>(chars1, TEXT_PIECE_CHARS);
    uint32_t take2 = std::min<uint32_t>(chars2, TEXT_PIECE_CHARS);
    uint32_t pieceBytes1 = 0, pieceBytes2 = 0;
    CharsToBytes(text1, bytes1, take1, &pieceBytes1, lmbcs);
    CharsToBytes(text2, bytes2, take2, &pieceBytes2, lmbcs);
    // Both sides advance by characters, not bytes, so that pieces at the same character position
    // are compared; the first difference decides.
    int result = TextCompare(text1, pieceBytes1, text2, pieceBytes2, flags);
    if (result != 0) return result;
    text1 += pieceBytes1, bytes1 -= pieceBytes1, chars1 -= take1;
    text2 += pieceBytes2, bytes2 -= pieceBytes2, chars2 -= take2;
  }
  // Reached when no compared piece differed; the side with characters left is the greater, so
  // "abc" against an empty text gives 3.
  return static_cast<int>(static_cast<uint16_t>(chars1)) - static_cast<int>(static_cast<uint16_t>(chars2));
}

int FormatTextV(char output[FORMAT_TEXT_BUFFER], const char* format, va_list arguments) {
  int length = std::vsnprintf(output, FORMAT_TEXT_BUFFER, format, arguments);
  output[FORMAT_TEXT_BUFFER - 1] = '\0';
  // vsnprintf reports the length the whole text would have, so a result of FORMAT_TEXT_BUFFER or
  // more tells the caller that the output was cut.
  return length < 0 ? -1 : length;
}
