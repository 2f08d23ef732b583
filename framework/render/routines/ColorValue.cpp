/*
 * Converts colours between COLORREF and the stored value and derives lighter or darker shades, one
 * component at a time in integer arithmetic.
 */
#include "render/routines/ColorValue.h"

namespace {

// Rounds down: 192 gives 192 + 63 / 2 = 223, and 255 stays 255.
uint8_t Halfway(uint8_t c) { return static_cast<uint8_t>(c + (255 - c) / 2); }
// 192 at 950 gives 182; above 1000 per mille the result may no longer fit a byte.
uint8_t Scaled(uint8_t c, int perMille) { return static_cast<uint8_t>(c * perMille / 1000); }

}  // namespace

KRVColorValue ColorValueFromColorRef(COLORREF color) {
  KRVColorValue value;
  value.flags = COLOR_VALUE_FROM_RGB;
  value.red = GetRValue(color);
  value.green = GetGValue(color);
  value.blue = GetBValue(color);
  return value;
}

COLORREF ColorValueToColorRef(const KRVColorValue& value) { return RGB(value.red, value.green, value.blue); }

bool IsNoPenColor(const KRVColorValue& value) { return value.red == 255 && value.green == 255 && value.blue == 255; }

// The mask ignores the top byte of the COLORREF.
bool IsWhite(COLORREF color) { return (color & 0xFFFFFF) == 0xFFFFFF; }

COLORREF HalfwayToWhite(COLORREF color) {
  return RGB(Halfway(GetRValue(color)), Halfway(GetGValue(color)), Halfway(GetBValue(color)));
}

COLORREF ScaleColor(COLORREF color, int perMille) {
  return RGB(Scaled(GetRValue(color), perMille), Scaled(GetGValue(color), perMille), Scaled(GetBValue(color), perMille));
}
