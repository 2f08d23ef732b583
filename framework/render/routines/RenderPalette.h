// The 240-colour palette that every render routine draws with: a rich-text colour index
// (the colour byte of a font id, the colour words of records) selects a COLORREF here.
#pragma once
#include <cstdint>

#include "windef.h"

// Palette limits: indexes of 240 and above draw black; 255 asks for no pen or no fill.
// The values are the platform's palette, which stored colour indexes depend on.
enum : uint8_t { RENDER_PALETTE_SIZE = 240, RENDER_COLOR_NONE = 255 };

// The COLORREF of a colour index (red in the low byte); black from 240 on.
COLORREF PaletteColor(uint8_t index);
