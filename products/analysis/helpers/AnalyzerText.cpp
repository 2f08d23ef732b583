// Numbers from texts, names ignoring case, number items and UTF-8 texts.
#include "helpers/AnalyzerText.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/string/LmbcsText.h"
#include "rivov/item.h"
#include "rivov/text.h"
#include "rivov/time.h"

// Leading blanks are skipped here and the number itself is left to strtod. "  1.5kg" is copied as
// "1.5kg" and gives 1.5; a text with no number at its start gives 0.
double ParseDouble(const CKRVString& text) {
  // Through UTF-16 so that wide white space is skipped as the C library's wide conversion would.
  std::vector<uint8_t> units;
  TranslateText(text.GetText(), static_cast<uint32_t>(text.GetLength()), TRANSLATE_LMBCS_TO_UTF16, units);
  std::string ascii;
  bool started = false;
  // Each unit is two bytes, low byte first; the bound drops an odd last byte instead of reading
  // past the end.
  for (size_t i = 0; i + 1 < units.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(units[i] | (units[i + 1] << 8));
    const bool space = unit < 0x80 ? std::isspace(unit) != 0 : unit == u'\u3000' || unit == u'\u00A0';
    if (!started && space) continue;
    if (unit >= 0x80) break;
    // From here on white space is copied too, so "1 2" reaches strtod whole and gives 1, not 12.
    started = true;
    ascii.push_back(static_cast<char>(unit));
  }
  // The decimal point is "." whatever the process locale says.
  const std::string point = std::localeconv()->decimal_point;
  // strtod expects the locale's own point: under a comma locale "1.5" has to become "1,5", or it
  // would stop after the 1.
  if (point != ".")
    for (char& c : ascii)
      if (c == '.') c = point[0];
  return std::strtod(ascii.c_str(), nullptr);
}

int NameEqualsIgnoreCase(const CKRVString& name, const char* text) {
  return CompareText(name.GetText(), static_cast<uint32_t>(name.GetLength()), text,
                     static_cast<uint32_t>(std::strlen(text)), COMPARE_TEXT_NOCASE);
}

KRVSTATUS WriteNumberItem(NOTEHANDLE note, const char* name, double number) {
  return ItemSetNumber(note, name, number);
}

KRVSTATUS WriteStoredTimeItem(NOTEHANDLE note, const char* name, const TIMEDATE& time) {
  TIMEDATE value = time;
  // The replacement is made in the copy, so the caller's stored structure keeps its zero bytes.
  if (time.Innards[0] == 0 && time.Innards[1] == 0) TimeConstantSet(TIME_CONSTANT_NONE, &value);
  return ItemSetTime(note, name, &value);
}

std::string ToUtf8String(const CKRVString& text) {
  std::vector<uint8_t> bytes;
  TranslateText(text.GetText(), static_cast<uint32_t>(text.GetLength()), TRANSLATE_LMBCS_TO_UTF8, bytes);
  return std::string(bytes.begin(), bytes.end());
}
