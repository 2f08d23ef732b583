// The code font and the token colours of coloured code, from the user's variables in
// rivov.ini: a font per kind of code ("face name,hex font id") and a colour index per
// token category.
#pragma once
#include <cstdint>

#include "language/colour/ColorParser.h"

// The font id the kind's font variable names, its face mapped to a built-in face;
// CODE_DEFAULT_FONT when the kind has no variable or the variable is missing or malformed.
uint32_t CodeFontId(uint32_t kindFlags);

// The colour indexes of keywords, identifiers (and every other category), comments and
// directives.
struct CodeColors {
  uint8_t keyword;
  uint8_t identifier;
  uint8_t comment;
  uint8_t directive;
  // The base font id with its colour byte replaced by the category's colour.
  uint32_t FontFor(uint32_t baseFontId, int32_t category) const;
};
CodeColors ReadCodeColors();
