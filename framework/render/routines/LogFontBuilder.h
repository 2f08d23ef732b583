// The font routine: a rich-text font id (face, attribute bits, colour, point size) and the
// document's face table become the Windows font description of a preview font.
#pragma once
#include <cstdint>

#include "wingdi.h"

class CKRVFontList;

// Pitch-and-family bytes of the standard faces and of a face without a table entry; the
// platform's standard faces 0, 1 and 4 are named by product messages.
enum : uint8_t {
  FONT_FAMILY_ROMAN = 18,
  FONT_FAMILY_SWISS = 34,
  FONT_FAMILY_TYPEWRITER = 49,
  FONT_FAMILY_ANY = 32,
};
// The point size of a document face missing from the table.
enum : uint8_t { FONT_FALLBACK_POINTS = 10 };

// Fills `font` for `fontId` at `dpiY` pixels per inch (the height is negative: a
// character height).
void BuildLogFont(uint32_t fontId, const CKRVFontList* fonts, int dpiY, LOGFONTW* font);
