// UTF-16 <-> LMBCS through the platform's translation, in pieces.
#include "core/string/WideText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/string/LmbcsText.h"

namespace {

// Carries text between LMBCS and UTF-16. Three of the four conversions first look for plain ASCII,
// which needs only a change of unit width; other text goes through the platform's translation.
// ToWideString and FromWideString hand the whole text to TranslateText and collect bytes, while
// TextToWide and FromWideText cut their own pieces so that no character is split. FromWideText has
// no ASCII shortcut.
std::u16string UnitsUpToNul(const std::vector<uint8_t>& bytes) {
  std::u16string wide(bytes.size() / 2, u'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  return wide;
}

CKRVString FromLmbcsBytes(const std::vector<uint8_t>& bytes) {
  return CKRVString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Plain ASCII text is the same characters in LMBCS and UTF-16, one unit a byte.
std::u16string AsciiWide(const char* text, size_t length) { return std::u16string(text, text + length); }

// A NUL is not a plain unit, so text holding one is left to the translation, as is text with a
// unit above 0x7E.
bool IsPlainAsciiWide(const std::u16string& wide) {
  return std::all_of(wide.begin(), wide.end(), IsPlainAsciiUnit);
}

}  // namespace

std::u16string ToWideString(const CKRVString& text) {
  const size_t length = text.GetLength();
  if (IsPlainAsciiText(text.GetText(), static_cast<uint32_t>(length))) return AsciiWide(text.GetText(), length);
  std::vector<uint8_t> bytes;
  TranslateText(text.GetText(), static_cast<uint32_t>(text.GetLength()), TRANSLATE_LMBCS_TO_UTF16, bytes);
  // Two zero bytes make one UTF-16 NUL for UnitsUpToNul to stop at: 6 translated bytes become 8,
  // and the 4 units are cut back to 3.
  bytes.push_back(0);
  bytes.push_back(0);
  return UnitsUpToNul(bytes);
}

const std::u16string& TextToWide(std::u16string& wide, const char* text, int32_t byteLength) {
  wide.clear();
  if (!text) return wide;
  const uint32_t length = byteLength < 0 ? static_cast<uint32_t>(std::strlen(text)) : static_cast<uint32_t>(byteLength);
  const uint32_t upToNul = static_cast<uint32_t>(std::find(text, text + length, '\0') - text);
  // If the bytes before the first NUL are plain, each is a whole character, so that NUL stands at
  // a character boundary and really ends the text.
  if (IsPlainAsciiText(text, upToNul)) return wide.assign(text, text + upToNul);  // as AsciiWide
  const CHARSETINFO* lmbcs = NativeCharSetInfo();
  // Characters up to the NUL or the length.
  uint32_t chars = 0, textBytes = 0;
  // A NUL is looked for only where a character starts, not among the later bytes of a longer
  // character.
  while (textBytes < length && text[textBytes] != '\0') {
    const char* at = text + textBytes;
    // CharNext takes a 16-bit count; without the cap, 65536 bytes left would be passed as 0.
    uint16_t step = CharNext(&at, static_cast<uint16_t>(std::min<uint32_t>(length - textBytes, 0xFFFF)), lmbcs);
    if (step == 0) break;
    textBytes += step;
    ++chars;
  }
  std::vector<char16_t> buffer(2 * static_cast<size_t>(std::min<uint32_t>(chars, TEXT_PIECE_CHARS)));
  const char* piece = text;
  uint32_t remainingBytes = textBytes;
  while (chars > 0) {
    uint32_t pieceChars = std::min<uint32_t>(chars, TEXT_PIECE_CHARS);
    // The cut falls after whole characters, and the last piece takes all bytes left: 25000
    // characters go as 10000, 10000 and 5000.
    uint32_t pieceBytes = chars > TEXT_PIECE_CHARS ? TextByteCount(lmbcs, piece, remainingBytes, pieceChars) : remainingBytes;
    if (pieceBytes == 0) break;
    uint32_t written = TextTranslate(TRANSLATE_LMBCS_TO_UTF16, piece, pieceBytes, buffer.data(), 2 * pieceChars);
    wide.append(buffer.data(), std::min<uint32_t>(written, 2 * pieceChars) / 2);
    piece += pieceBytes;
    remainingBytes -= pieceBytes;
    chars -= pieceChars;
  }
  return wide;
}

std::u16string TextToWideString(const char* text, int32_t byteLength) {
  std::u16string wide;
  TextToWide(wide, text, byteLength);
  return wide;
}

CKRVString FromWideString(const std::u16string& wide) {
  if (wide.empty()) return CKRVString();
  if (IsPlainAsciiWide(wide)) {
    // Kept per thread, so calls need no lock and can reuse the allocation.
    thread_local std::string narrow;
    narrow.assign(wide.begin(), wide.end());
    return CKRVString(narrow.data(), narrow.size());
  }
  std::vector<uint8_t> bytes;
  TranslateText(wide.data(), static_cast<uint32_t>(wide.size() * 2), TRANSLATE_UTF16_TO_LMBCS, bytes);
  return FromLmbcsBytes(bytes);
}

CKRVString FromWideText(const char16_t* wide) {
  if (!wide || wide[0] == u'\0') return CKRVString();
  uint32_t units = static_cast<uint32_t>(std::char_traits<char16_t>::length(wide));
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> buffer(WIDE_TEXT_OUTPUT_BYTES);
  while (units > 0) {
    // A piece is at most 8000 units, and shorter where the cut would part a surrogate pair.
    uint32_t pieceUnits = Utf16PieceUnits(wide, units, WIDE_TEXT_PIECE_BYTES / 2);
    uint32_t written = TextTranslate(TRANSLATE_UTF16_TO_LMBCS, wide, static_cast<uint32_t>(2 * pieceUnits),
                                     buffer.data(), WIDE_TEXT_OUTPUT_BYTES);
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + std::min<uint32_t>(written, WIDE_TEXT_OUTPUT_BYTES));
    wide += pieceUnits;
    units -= pieceUnits;
  }
  return FromLmbcsBytes(bytes);
}
