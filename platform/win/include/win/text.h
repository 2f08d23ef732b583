// UTF-8 / UTF-16 helpers and path conversion shared by every service of the substitute.
// "Wide" text is UTF-16 in char16_t; paths reach the file system as UTF-8 with "/".
#pragma once
#include <string>
#include <string_view>

#include "win/api.h"

namespace win {

// Conversions; malformed input becomes U+FFFD, never an error.
WIN_EXPORT std::string ToUtf8(std::u16string_view text);
WIN_EXPORT std::u16string ToUtf16(std::string_view utf8);

// Length of a NUL-terminated UTF-16 text; 0 for a null pointer.
WIN_EXPORT size_t WideLength(const char16_t* text);
inline std::u16string_view WideView(const char16_t* text) { return {text ? text : u"", WideLength(text)}; }

// A Windows-style path ("\" or "/" separators) as a path of this machine.
WIN_EXPORT std::string NativePath(std::u16string_view path);
WIN_EXPORT std::string NativePath(std::string_view path);

// ASCII-only case folding, as Windows compares names of keys, sections and modules.
WIN_EXPORT bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
WIN_EXPORT std::u16string LowerAscii(std::u16string_view text);

}  // namespace win
