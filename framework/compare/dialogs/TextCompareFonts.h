// The four fonts of the text compare dialog (normal, difference, right side only, left
// side only), their defaults, and their value "VarixUIFonts" in section "Varix" of the
// suite's settings file (the character set is not stored).
#pragma once
#include "core/fonts/FontRecord.h"

// Font records in stored order.
enum : int {
  TEXT_FONT_NORMAL = 0,
  TEXT_FONT_DIFFERENCE = 1,
  TEXT_FONT_RIGHT_ONLY = 2,
  TEXT_FONT_LEFT_ONLY = 3,
  TEXT_FONT_COUNT = 4,
};

constexpr char COMPARE_UI_FONTS_KEY[] = "VarixUIFonts";
// A stored value must be shorter than this; a longer one is not written.
constexpr size_t UI_FONTS_VALUE_LIMIT = 256;

using TextCompareFonts = FontRecord[TEXT_FONT_COUNT];

// The default of one record: the framework's default font in the record's colour.
void DefaultTextCompareFont(int record, FontRecord* font);
void DefaultTextCompareFonts(TextCompareFonts& fonts);

// Defaults, then the stored fonts when the value holds exactly four.
void LoadTextCompareFonts(TextCompareFonts& fonts);
// Writes the four fonts when their text is short enough; the previous value stays otherwise.
void SaveTextCompareFonts(const TextCompareFonts& fonts);
// Empties the stored value (the next save writes the fonts again).
void ForgetTextCompareFonts();
