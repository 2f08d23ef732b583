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

std::string ToolShownText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  char escape[8];
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    const auto next = at + 1 < utf8.size() ? static_cast<unsigned char>(utf8[at + 1]) : 0;
    if (byte < 0x20 || byte == 0x7F) {
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F
      std::snprintf(escape, sizeof escape, "\\u00%02X", next);
      shown += escape;
      ++at;
    } else {
      shown += utf8[at];
    }
  }
  return shown;
}

std::string ToolOutputText(const char* lmbcs) {
  std::vector<uint8_t> bytes;
  TranslateText(lmbcs, static_cast<uint32_t>(strnlen(lmbcs, TEXT_NUL_TERMINATED - 1)), TRANSLATE_LMBCS_TO_UTF8, bytes);
  return ToolShownText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
