// Code page to character set, from the system default locale.
#include "core/fonts/SystemCharSet.h"

#include "wingdi.h"
#include "winnls.h"

namespace {

struct CodePageCharSet {
  unsigned codePage;
  uint8_t charSet;
};

// Windows code pages and the GDI character sets of the same script.
constexpr CodePageCharSet kCharSets[] = {
    {874, 222},  {932, 128},  {936, 134},  {949, 129},  {950, 136},  {1250, 238},
    {1251, 204}, {1253, 161}, {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186},
};

}  // namespace

uint8_t GetSystemCharSet() {
  WCHAR text[8] = {};
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, text, 8) <= 0) return DEFAULT_CHARSET;
  unsigned codePage = 0;
  for (const WCHAR* digit = text; *digit >= u'0' && *digit <= u'9'; ++digit) codePage = codePage * 10 + (*digit - u'0');
  for (const CodePageCharSet& entry : kCharSets) {
    if (entry.codePage == codePage) return entry.charSet;
  }
  return DEFAULT_CHARSET;
}
