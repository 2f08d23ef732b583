// Placement and layer positions: raw twips, inches (/ 1440) and centimetres (/ 567).
#include "writers/LayoutProperties.h"

#include <string>

#include "core/items/ItemInstances.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"

namespace {

// Twips in an inch and in a centimetre.
constexpr double TWIPS_PER_INCH = 1440;
constexpr double TWIPS_PER_CENTIMETRE = 567;

// Offsets in a layer position.
constexpr size_t LAYER_BACKGROUND_INDEX_AT = 12;
constexpr size_t LAYER_BACKGROUND_COLOUR_AT = 14;
// flopBGColor when the layer shows the background.
constexpr double LAYER_BACKGROUND_MARK = 99;

// A layer's four sizes: the item and the offset of its 16-bit value.
struct LayerSize {
  const char* item;
  size_t offset;
};
constexpr LayerSize kLayerSizes[] = {{"flopLeft", 0}, {"flopTop", 2}, {"flopWidth", 4}, {"flopHeight", 6}};
constexpr const char* kLayerBackgroundItems[] = {"flopBGColor", "flopBGColorRGB"};

// name, name_1 (inches), name_2 (centimetres), name_3 and name_4 (twips again).
KRVSTATUS WritePlacementSize(NOTEHANDLE note, const std::string& name, uint32_t twips) {
  ItemSetNumber(note, name.c_str(), twips);
  ItemSetNumber(note, (name + "_1").c_str(), twips / TWIPS_PER_INCH);
  ItemSetNumber(note, (name + "_2").c_str(), twips / TWIPS_PER_CENTIMETRE);
  ItemSetNumber(note, (name + "_3").c_str(), twips);
  return ItemSetNumber(note, (name + "_4").c_str(), twips);
}

}  // namespace

KRVSTATUS WriteTwipsLength(NOTEHANDLE note, const char* inchItem, const char* cmItem, double twips) {
  ItemSetNumber(note, inchItem, twips / TWIPS_PER_INCH);
  return ItemSetNumber(note, cmItem, twips / TWIPS_PER_CENTIMETRE);
}

KRVSTATUS WritePlacementProperties(NOTEHANDLE note, uint32_t width, uint32_t height) {
  WritePlacementSize(note, "fplaWidth", width);
  return WritePlacementSize(note, "fplaHeight", height);
}

KRVSTATUS WriteLayerPosition(NOTEHANDLE note, std::span<const uint8_t> position, uint32_t flags) {
  if (position.size() < LAYER_POSITION_BYTES) return MSG_ENTRY_NOT_FOUND;
  for (const LayerSize& size : kLayerSizes) {
    DeleteItemAll(note, size.item);
    DeleteItemAll(note, (std::string(size.item) + "1").c_str());
  }
  for (const char* item : kLayerBackgroundItems) DeleteItemAll(note, item);
  for (const LayerSize& size : kLayerSizes) {
    const uint16_t twips = ReadLittleWord(position.data() + size.offset);
    ItemSetNumber(note, size.item, twips / TWIPS_PER_INCH);
    ItemSetNumber(note, (std::string(size.item) + "1").c_str(), twips / TWIPS_PER_CENTIMETRE);
  }
  if (flags & LAYER_FLAG_BACKGROUND) {
    ItemSetNumber(note, "flopBGColor", LAYER_BACKGROUND_MARK);
  } else {
    ItemSetNumber(note, "flopBGColor", position[LAYER_BACKGROUND_INDEX_AT]);
    WriteColourProperty(note, "flopBGColorRGB", position.subspan(LAYER_BACKGROUND_COLOUR_AT));
  }
  return 0;
}
