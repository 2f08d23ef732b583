// Colour values as text, and the palette's colour names.
#include "writers/ColourProperty.h"

#include <cstdio>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"

namespace {

// The framework's palette names: message 68096 + index for the platform's 240 indexes.
constexpr KRVSTATUS MSG_PALETTE_COLOUR_FIRST = 68096;
constexpr unsigned PALETTE_COLOUR_COUNT = 240;

}  // namespace

KRVSTATUS WriteColourProperty(NOTEHANDLE note, const char* itemName, std::span<const uint8_t> colour) {
  if (colour.size() < COLOUR_VALUE_BYTES) return MSG_ENTRY_NOT_FOUND;
  char text[32] = "none";
  if (!(ReadLittleWord(colour.data()) & COLOUR_FLAG_NONE))
    std::snprintf(text, sizeof text, "RGB: (%d,%d,%d)", colour[2], colour[3], colour[4]);
  WriteTextListItem(note, itemName, CKRVString(text));
  return 0;
}

CKRVString PaletteColourName(uint8_t index) {
  CKRVString name;
  if (index < PALETTE_COLOUR_COUNT) LoadMessageString(MSG_PALETTE_COLOUR_FIRST + index, &name);
  return name;
}
