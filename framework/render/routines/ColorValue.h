// The platform's 6-byte colour value as the render routines use it: flags, red, green,
// blue and a fourth byte, with the conversions to and from COLORREF and the shading rules
// of bevels, 3-D frames and button faces.
#pragma once
#include <cstdint>

#include "windef.h"

// Memory form of a stored colour value; records hold it in this order.
#pragma pack(push, 1)
struct KRVColorValue {
  uint16_t flags = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t extra = 0;
};
#pragma pack(pop)

// Flags of a value made from a COLORREF.
enum : uint16_t { COLOR_VALUE_FROM_RGB = 1 };

// Conversions: {flags 1, red, green, blue, 0} and back to red | green << 8 | blue << 16.
KRVColorValue ColorValueFromColorRef(COLORREF color);
COLORREF ColorValueToColorRef(const KRVColorValue& value);
// A value whose three components are 255 counts as no colour for pens.
bool IsNoPenColor(const KRVColorValue& value);
bool IsWhite(COLORREF color);

// Shading: each component taken halfway to white (c + (255 - c) / 2), or scaled down to
// `percent` per mille of itself, truncated (950 is 95 %, 658 is 65.8 %).
COLORREF HalfwayToWhite(COLORREF color);
COLORREF ScaleColor(COLORREF color, int perMille);
