// Java Unicode escapes: "\u" and four hexadecimal digits decoded into one UTF-16 unit, the
// way the Java sources of source archives are stored; "\uu" stands for a literal "\u".
#pragma once
#include <cstdint>

// Decodes `length` bytes of `text` (-1: up to its NUL) and the terminating NUL into 16-bit
// little-endian units at `out`. With `size` 0 (and `out` none) answers an upper bound of the
// bytes a decoding writes; otherwise the bytes written, or 0 when a backslash stands among
// the last three bytes or the output does not fit in `size` bytes.
uint32_t DecodeUnicodeEscapes(const char* text, int32_t length, uint8_t* out, uint32_t size);
