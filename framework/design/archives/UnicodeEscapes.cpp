// Unicode escapes decoded position by position; room is checked before every write, so a
// decoding that exactly fills its buffer succeeds.
#include "design/archives/UnicodeEscapes.h"

#include <cstring>

namespace {

int HexDigit(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// Two hexadecimal digits at `at`, read up to the first non-digit and never past `end`.
uint8_t HexPair(const uint8_t* text, uint32_t at, uint32_t end) {
  uint32_t value = 0;
  for (uint32_t i = at; i < at + 2 && i < end; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return static_cast<uint8_t>(value);
}

uint32_t MeasureEscapes(const uint8_t* text, uint32_t length) {
  uint32_t bytes = 0;
  for (uint32_t i = 0; i <= length && text[i] != 0xFF; ++i) {
    if (text[i] == '\\' && i < length && text[i + 1] == 'u') ++i;
    bytes += 2;
  }
  return bytes;
}

}  // namespace

uint32_t DecodeUnicodeEscapes(const char* input, int32_t length, uint8_t* out, uint32_t size) {
  const auto* text = reinterpret_cast<const uint8_t*>(input);
  const uint32_t end = length < 0 ? static_cast<uint32_t>(std::strlen(input)) : static_cast<uint32_t>(length);
  if (size == 0 || !out) return MeasureEscapes(text, end);
  uint32_t written = 0;
  bool literal = false;  // the backslash at the position is written as a character
  auto put = [&](uint16_t unit) {
    if (written + 2 > size) return false;
    out[written] = static_cast<uint8_t>(unit);
    out[written + 1] = static_cast<uint8_t>(unit >> 8);
    written += 2;
    return true;
  };
  for (uint32_t i = 0; i <= end && text[i] != 0xFF;) {
    if (text[i] == '\\' && !literal) {
      if (i + 4 > end) return 0;
      if (text[i + 1] == 'u' && text[i + 2] != 'u') {
        if (!put(static_cast<uint16_t>(HexPair(text, i + 2, end) << 8 | HexPair(text, i + 4, end)))) return 0;
        i += 6;
      } else {
        literal = true;  // "\uu" or a plain backslash
      }
      continue;
    }
    literal = false;
    const bool escapedU = text[i] == 'u' && i > 0 && text[i - 1] == '\\';
    if (!escapedU && !put(text[i])) return 0;
    ++i;
  }
  return written;
}
