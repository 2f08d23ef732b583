// A screen font choice (the font dialog's description and a colour) and its conversions to
// and from the platform's font form: a 4-byte font id and an entry of the font table.
#pragma once
#include <cstdint>

#include "rivov/ods.h"
#include "windef.h"
#include "wingdi.h"

// A font as the font dialog gives it, with its colour (0x00BBGGRR).
struct FontRecord {
  LOGFONTW LogFont;
  COLORREF Color;
};

// The platform's font id, byte by byte as stored in rich text (attribute bits FONT_ATTRIB_*).
struct RivovFontId {
  uint8_t face;
  uint8_t attributes;
  uint8_t color;
  uint8_t points;
};
static_assert(sizeof(RivovFontId) == 4);

// One face of the platform's font table.
using FontFaceEntry = ODS_FONT_FACE_ENTRY;

// The default choice: "Helv" (a product message), 12 pixels high, normal weight, black.
void InitFontRecord(FontRecord* font);

// The point size of a LOGFONTW height on the screen: positive heights are points already,
// 0 is 10, a negative (character) height is converted with the screen's resolution.
int PointsFromFontHeight(LONG height);

// Screen font to platform font: fills the face entry's family and name and the id's
// attributes, colour index and size; the face numbers are left alone.
void FontToRivovFont(const LOGFONTW& font, COLORREF color, FontFaceEntry* face, RivovFontId* id);

// Platform font to screen font: fills height, weight, italic, underline, strike-out, pitch
// and family and face name, and the colour; the other LOGFONTW fields are left alone.
void RivovFontToLogFont(const FontFaceEntry& face, RivovFontId id, LOGFONTW* font, COLORREF* color);
