// The escaping of setting values in the suite's ini file: every byte of an LMBCS value that
// is not plain printable ASCII is written as "&$xx;", so the file holds ASCII only and a
// value reads back byte for byte. A reader also takes "&#xx;", a byte of the machine's
// native character set, which makes the whole value native text.
#pragma once
#include <cstddef>
#include <string>

// Encoding limits, in UTF-16 units of the written value (without its NUL); the format of
// an escape ("&$" two lower-case hexadecimal digits ";") is fixed by files already written.
constexpr size_t INI_VALUE_MAX_UNITS = 65534;
constexpr size_t INI_ESCAPE_UNITS = 5;

// Decoding limit: bytes produced from one value.
constexpr size_t INI_DECODED_MAX_BYTES = 65534;

// The written form of an LMBCS value; a byte whose form does not fit ends the value there.
std::u16string EncodeIniValue(const std::string& value);

// The bytes of a written value, and whether it holds a native-set escape.
struct DecodedIniValue {
  std::string bytes;
  bool native = false;
};
DecodedIniValue DecodeIniValue(const char16_t* written);
