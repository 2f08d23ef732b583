#include "core/settings/IniValueCodec.h"

#include <cstdio>

namespace {

// Bytes written as themselves: printable ASCII from the apostrophe up. A value that begins
// with an apostrophe escapes it, as the profile reader drops quotes around a whole value.
bool WrittenPlain(unsigned char byte, bool first) {
  return byte >= 0x27 && byte <= 0x7F && !(first && byte == '\'');
}

int HexDigit(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
  return -1;
}

// An escape "&" kind, one or two hexadecimal digits, ";" at `at`: its units (0 when there
// is none) and its byte.
size_t ParseEscape(const char16_t* at, char16_t kind, unsigned char* byte) {
  if (at[0] != u'&' || at[1] != kind) return 0;
  int value = 0;
  size_t digits = 0;
  for (; digits < 2 && HexDigit(at[2 + digits]) >= 0; ++digits) value = value * 16 + HexDigit(at[2 + digits]);
  if (digits == 0 || at[2 + digits] != u';') return 0;
  *byte = static_cast<unsigned char>(value);
  return 3 + digits;
}

}  // namespace

std::u16string EncodeIniValue(const std::string& value) {
  std::u16string written;
  for (size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    if (WrittenPlain(byte, i == 0)) {
      if (written.size() + 1 > INI_VALUE_MAX_UNITS) break;
      written += static_cast<char16_t>(byte);
    } else {
      if (written.size() + INI_ESCAPE_UNITS > INI_VALUE_MAX_UNITS) break;
      char escape[INI_ESCAPE_UNITS + 1];
      std::snprintf(escape, sizeof escape, "&$%02x;", byte);
      written.append(escape, escape + INI_ESCAPE_UNITS);
    }
  }
  return written;
}

DecodedIniValue DecodeIniValue(const char16_t* written) {
  DecodedIniValue decoded;
  for (const char16_t* at = written; *at && decoded.bytes.size() < INI_DECODED_MAX_BYTES;) {
    unsigned char byte = 0;
    if (size_t units = ParseEscape(at, u'#', &byte)) {
      decoded.native = true;
      at += units;
    } else if ((units = ParseEscape(at, u'$', &byte))) {
      at += units;
    } else {
      byte = static_cast<unsigned char>(*at & 0xFF);
      ++at;
    }
    decoded.bytes += static_cast<char>(byte);
  }
  return decoded;
}
