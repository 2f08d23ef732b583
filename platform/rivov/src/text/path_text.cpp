/*
 * Converts paths between the platform's LMBCS and UTF-8, by way of UTF-16, and finds control
 * characters in UTF-8 text.
 */
#include "text/path_text.h"

#include <algorithm>

#include "text/charset_info.h"

namespace rivov {
namespace {

// Printable ASCII reads the same in both sets, so most paths need no conversion.
bool IsPlainAscii(std::string_view text) {
  // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned; empty text
  // passes.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool Convert(const CharSetInfo& from, const CharSetInfo& to, std::string_view text, std::string* out) {
  std::u16string wide;
  return DecodeToUtf16(from, text.data(), static_cast<uint32_t>(text.size()), &wide) &&
         EncodeFromUtf16(to, wide.data(), wide.size(), out);
}

// UTF-8 lead and range of the C1 controls, U+0080 to U+009F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1First = 0x80, kC1Last = 0x9F;

}  // namespace

std::string NativePath(std::string_view platform_text) {
  if (IsPlainAscii(platform_text)) return std::string(platform_text);
  std::string native;
  // A failed conversion gives an empty string, while PlatformPath falls back to its input
  // unchanged.
  return Convert(LmbcsInfo(), Utf8Info(), platform_text, &native) ? native : std::string();
}

std::string PlatformPath(std::string_view native) {
  if (IsPlainAscii(native)) return std::string(native);
  std::string text;
  return Convert(Utf8Info(), LmbcsInfo(), native, &text) ? text : std::string(native);
}

bool HoldsControlCharacter(std::string_view native) {
  for (size_t at = 0; at < native.size(); ++at) {
    const auto byte = static_cast<unsigned char>(native[at]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // The lead byte has to match too, since 0x80 to 0x9F also continue other characters: C2 85
    // (U+0085) is caught, E2 82 AC (the euro sign) passes.
    if (byte == kC1Lead && at + 1 < native.size()) {
      const auto next = static_cast<unsigned char>(native[at + 1]);
      if (next >= kC1First && next <= kC1Last) return true;
    }
  }
  return false;
}

}  // namespace rivov
