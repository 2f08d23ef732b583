// Walks the text one LMBCS character at a time; printable ASCII bytes are decided without
// a platform call, every other character through the platform's character calls.
#include "compare/diff/NormalizeWhitespace.h"

#include "compare/diff/LineDiff.h"
#include "core/string/LmbcsText.h"

namespace {

struct TextChar {
  uint16_t bytes;
  bool space;
};

TextChar NextChar(const char* at, const char* end) {
  const auto byte = static_cast<unsigned char>(*at);
  if (byte >= 0x20 && byte < 0x7F) return {1, byte == ' '};
  const uint16_t remaining = CharCallRemaining(at, end);
  uint16_t bytes = CharNext(&at, remaining, NativeCharSetInfo());
  if (bytes == 0 || bytes > remaining) bytes = remaining;
  return {bytes, CharIsSpace(at, remaining, NativeCharSetInfo()) == 0};
}

}  // namespace

void AppendNormalizedText(const char* text, size_t length, int mode, std::string& out) {
  const char* const end = text + length;
  if (mode != WHITESPACE_TRIM && mode != WHITESPACE_COLLAPSE) {
    out.append(text, length);
    return;
  }
  const size_t start = out.size();
  size_t kept = start;  // end of the last character that is not white space
  bool blankPending = false;
  for (const char* at = text; at < end;) {
    const TextChar c = NextChar(at, end);
    if (c.space) {
      if (mode == WHITESPACE_TRIM) {
        if (kept > start) out.append(at, c.bytes);
      } else {
        blankPending = kept > start;
      }
    } else {
      if (blankPending) out.push_back(' ');
      blankPending = false;
      out.append(at, c.bytes);
      kept = out.size();
    }
    at += c.bytes;
  }
  out.resize(kept);
}

void NormalizeWhitespace(CKRVString& text, int mode) {
  if (text.IsEmpty() || (mode != WHITESPACE_TRIM && mode != WHITESPACE_COLLAPSE)) return;
  std::string normalised;
  AppendNormalizedText(text.GetText(), text.GetLength(), mode, normalised);
  text.Assign(normalised.data(), normalised.size());
}
