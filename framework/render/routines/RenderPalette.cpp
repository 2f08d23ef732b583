// The render palette is the platform's palette of colour indexes.
#include "render/routines/RenderPalette.h"

#include "rivov/ods.h"

COLORREF PaletteColor(uint8_t index) { return index < RENDER_PALETTE_SIZE ? ColorOfIndex(index) : 0; }
