/*
 * Arguments are translated from UTF-8 to LMBCS and accepted only when translating them back gives
 * the same bytes; one refused argument refuses the whole list. Output goes the other way: LMBCS
 * becomes UTF-8, which is then checked and escaped sequence by sequence before it reaches the
 * terminal.
 */
#include "core/tools/ToolText.h"

#include <cstdio>
#include <cstring>

#include "core/string/LmbcsText.h"

std::optional<std::string> ToolArgumentText(const char* utf8) {
  const size_t size = std::strlen(utf8);
  if (size >= TEXT_NUL_TERMINATED) return std::nullopt;  // past what one translation call takes
  const uint32_t length = static_cast<uint32_t>(size);
  std::vector<uint8_t> lmbcs, back;
  TranslateText(utf8, length, TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  TranslateText(lmbcs.data(), static_cast<uint32_t>(lmbcs.size()), TRANSLATE_LMBCS_TO_UTF8, back);
  // A different length or byte means the translation dropped or replaced something, so the LMBCS
  // would name something other than what was typed.
  if (back.size() != length || std::memcmp(back.data(), utf8, length) != 0) return std::nullopt;
  return std::string(lmbcs.begin(), lmbcs.end());
}

std::optional<std::vector<std::string>> ToolArguments(const char* tool, int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int at = 0; at < argc; ++at) {
    std::optional<std::string> text = at == 0 ? std::string(argv[0]) : ToolArgumentText(argv[at]);
    if (!text) {
      std::fprintf(stderr, "%s: argument %d is not valid UTF-8\n", tool, at);
      return std::nullopt;
    }
    arguments.push_back(std::move(*text));
  }
  return arguments;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts `text`, 0 when none does.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // C0 and C1 could start only overlong forms and F5 upward would pass U+10FFFF, so they yield 0,
  // as does a stray continuation byte 80..BF.
  const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t at = 1; at < length; ++at)
    if ((byte(at) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
      (lead == 0xF4 && byte(1) > 0x8F))
    return 0;
  return length;
}

}  // namespace

std::string ToolShownText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  char escape[8];
  while (!utf8.empty()) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const size_t length = Utf8SequenceLength(utf8);
    const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(utf8[1]) <= 0x9F;  // U+0080..U+009F
    if (length == 0 || lead < 0x20 || lead == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", lead);  // a control character or a byte that is not UTF-8
      shown += escape;
      // Only the bad byte is skipped, so E2 41 prints as \xE2 followed by a readable A.
      utf8.remove_prefix(1);
    } else if (c1) {
      // After the lead C2 the second byte equals the code point: C2 85 is U+0085.
      std::snprintf(escape, sizeof escape, "\\u00%02X", static_cast<unsigned char>(utf8[1]));
      shown += escape;
      utf8.remove_prefix(2);
    } else {
      shown.append(utf8.substr(0, length));
      utf8.remove_prefix(length);
    }
  }
  return shown;
}

std::string ToolOutputText(const char* lmbcs) {
  std::vector<uint8_t> bytes;
  // The bound keeps the length below TEXT_NUL_TERMINATED; longer text is cut there.
  TranslateText(lmbcs, static_cast<uint32_t>(strnlen(lmbcs, TEXT_NUL_TERMINATED - 1)), TRANSLATE_LMBCS_TO_UTF8, bytes);
  return ToolShownText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
