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

std::string ToolOutputText(const char* lmbcs) {
  std::vector<uint8_t> bytes;
  TranslateText(lmbcs, static_cast<uint32_t>(strnlen(lmbcs, TEXT_NUL_TERMINATED - 1)), TRANSLATE_LMBCS_TO_UTF8, bytes);
  return std::string(bytes.begin(), bytes.end());
}
