// The platform's 17 font colours: each index with the screen colour that shows it and its
// display name. Stored font ids hold the index, so the order is fixed.
#pragma once
#include <cstdint>
#include <string>

#include "windef.h"

// Number of colour indexes of the platform's font ids; a larger index shows as black.
constexpr uint8_t FONT_COLOR_COUNT = 17;

// The index whose screen colour equals `color` exactly; 0 (black) for any other colour.
uint8_t FontColorIndex(COLORREF color);
// The screen colour of `index`; 0 (black) for an index above the table.
COLORREF FontColorOfIndex(uint8_t index);
// The display name of `color` (a product message); any colour outside the table is "Black".
void ColorName(COLORREF color, std::u16string* name);
