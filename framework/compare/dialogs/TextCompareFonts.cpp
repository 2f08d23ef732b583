// The text compare dialog's fonts in the settings file, in the form of the report fonts.
#include "compare/dialogs/TextCompareFonts.h"

#include <string>

#include "compare/options/CompareOptions.h"
#include "compare/options/FontSettings.h"
#include "core/settings/SuiteSettings.h"

namespace {

// Colours of the records in stored order (0x00BBGGRR): black, red, blue, green.
constexpr COLORREF DEFAULT_COLORS[TEXT_FONT_COUNT] = {0x000000, 0x0000FF, 0xFF0000, 0x008000};

}  // namespace

// The record number indexes the colour table unchecked, so it must be 0 to 3; record 1, for
// example, gets 0x0000FF, red.
void DefaultTextCompareFont(int record, FontRecord* font) {
  InitFontRecord(font);
  font->Color = DEFAULT_COLORS[record];
}

void DefaultTextCompareFonts(TextCompareFonts& fonts) {
  for (int record = 0; record < TEXT_FONT_COUNT; ++record) DefaultTextCompareFont(record, &fonts[record]);
}

void LoadTextCompareFonts(TextCompareFonts& fonts) {
  // Defaults go in first so that both early returns leave four complete fonts.
  DefaultTextCompareFonts(fonts);
  CKRVString value;
  if (!ReadIniString(COMPARE_SETTINGS_SECTION, COMPARE_UI_FONTS_KEY, &value)) return;
  // The stored fonts are parsed into temporaries, so a value ReadFontSettings refuses leaves the
  // defaults untouched.
  FontFaceEntry faces[TEXT_FONT_COUNT] = {};
  RivovFontId ids[TEXT_FONT_COUNT] = {};
  if (!ReadFontSettings(value, TEXT_FONT_COUNT, faces, ids)) return;
  for (int record = 0; record < TEXT_FONT_COUNT; ++record)
    RivovFontToLogFont(faces[record], ids[record], &fonts[record].LogFont, &fonts[record].Color);
}

void SaveTextCompareFonts(const TextCompareFonts& fonts) {
  std::string text;
  for (const FontRecord& font : fonts) {
    FontFaceEntry face{};
    RivovFontId id{};
    FontToRivovFont(font.LogFont, font.Color, &face, &id);
    text += FontSettingText(face, id);
  }
  // The limit applies to the four texts together: 255 bytes are still written, 256 are not, and
  // the caller is not told.
  if (text.size() < UI_FONTS_VALUE_LIMIT) WriteIniString(COMPARE_SETTINGS_SECTION, COMPARE_UI_FONTS_KEY, CKRVString(text.c_str()));
}

// Only the settings file changes; font arrays already loaded keep their fonts.
void ForgetTextCompareFonts() { WriteIniString(COMPARE_SETTINGS_SECTION, COMPARE_UI_FONTS_KEY, CKRVString("")); }
