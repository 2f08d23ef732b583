// Translation of names through the platform's text calls.
#include "script/name_units.h"

#include "rivov/text.h"

namespace rivov::script {

std::u16string NameUnits(const std::string& text) {
  if (text.empty()) return {};
  // An LMBCS character takes at least one byte per UTF-16 unit; one more for the NUL.
  std::u16string units(text.size() + 1, u'\0');
  const uint32_t bytes = TextTranslate(TRANSLATE_LMBCS_TO_UTF16, text.data(), static_cast<uint32_t>(text.size()),
                                       units.data(), static_cast<uint32_t>(units.size() * 2));
  units.resize(bytes / 2);
  return units;
}

std::string NameText(const std::u16string& units) {
  if (units.empty()) return {};
  // A UTF-16 unit becomes at most three LMBCS bytes; one more for the NUL.
  std::string text(units.size() * 3 + 1, '\0');
  const uint32_t bytes = TextTranslate(TRANSLATE_UTF16_TO_LMBCS, units.data(), static_cast<uint32_t>(units.size() * 2),
                                       text.data(), static_cast<uint32_t>(text.size()));
  text.resize(bytes);
  return text;
}

std::string UpperName(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace rivov::script
