// The colour writer: a stored colour value as the text of one analysis item, and the
// palette and standard-face names the font and layer writers show.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The platform's stored colour value: flags word, red, green, blue and one unused byte.
enum : size_t { COLOUR_VALUE_BYTES = 6 };
enum : uint16_t { COLOUR_FLAG_NONE = 0x0004 };

// "none" for a value marked as no colour, else "RGB: (r,g,b)"; MSG_ENTRY_NOT_FOUND, with
// nothing written, when fewer than COLOUR_VALUE_BYTES bytes are given.
KRVSTATUS WriteColourProperty(NOTEHANDLE note, const char* itemName, std::span<const uint8_t> colour);

// The palette name of colour index 0 to 239 (a framework message); empty above.
CKRVString PaletteColourName(uint8_t index);
