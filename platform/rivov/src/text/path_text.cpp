#include "text/path_text.h"

#include <algorithm>

#include "text/charset_info.h"

namespace rivov {
namespace {

// Printable ASCII reads the same in both sets, so most paths need no conversion.
bool IsPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool Convert(const CharSetInfo& from, const CharSetInfo& to, std::string_view text, std::string* out) {
  std::u16string wide;
  return DecodeToUtf16(from, text.data(), static_cast<uint32_t>(text.size()), &wide) &&
         EncodeFromUtf16(to, wide.data(), wide.size(), out);
}

}  // namespace

std::string NativePath(std::string_view platform_text) {
  if (IsPlainAscii(platform_text)) return std::string(platform_text);
  std::string native;
  return Convert(LmbcsInfo(), Utf8Info(), platform_text, &native) ? native : std::string();
}

std::string PlatformPath(std::string_view native) {
  if (IsPlainAscii(native)) return std::string(native);
  std::string text;
  return Convert(Utf8Info(), LmbcsInfo(), native, &text) ? text : std::string(native);
}

}  // namespace rivov
