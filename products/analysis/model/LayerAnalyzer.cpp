// The layer analyzer: one "CLYR00" document per layer of a form body, with its top, left,
// width and height in their units, z-index, background colour, image and repeat, and its
// HTML attributes.
#include <bit>
#include <cstddef>
#include <span>
#include <string>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "items/FormatMessageText.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "rivov/item.h"
#include "writers/CodeProperties.h"
#include "writers/ColourProperty.h"
#include "writers/LayoutProperties.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr PartDocumentKind kLayerDocument{52, "CLYR00", 18};

// A length value as the layer's records store it (12 bytes): flags, a 64-bit floating-point
// value and its unit. Where the lengths stand in the positioning and box-size records, and
// the z-index and repeat mode beside them. Stored records depend on these offsets.
enum : uint16_t {
  LENGTH_VALUE_SIZE = 12,
  LENGTH_FLAGS = 0,
  LENGTH_VALUE = 2,
  LENGTH_UNIT = 10,
  POSITION_Z_INDEX = 4,
  POSITION_TOP = 8,
  POSITION_LEFT = 20,
  POSITION_LENGTH = POSITION_LEFT + LENGTH_VALUE_SIZE,
  BOX_WIDTH = 2,
  BOX_HEIGHT = 14,
  BOX_LENGTH = BOX_HEIGHT + LENGTH_VALUE_SIZE,
  REPEAT_MODE = 2,
  REPEAT_LENGTH = 44,
};
enum : uint16_t { LENGTH_AUTO = 0x1, LENGTH_INHERIT = 0x2 };
enum : uint8_t { UNIT_TWIPS = 1 };
constexpr const char* kUnits[] = {"UNKNOWN", "TWIPS", "PIXELS", "PERCENT", "EMS", "EXS", "CHARS"};
constexpr const char* kRepeats[] = {"UNKNOWN", "ONCE", "VERT", "HORIZ", "BOTH", "SIZE", "CENTER"};

// A colour record: the colour value after its header word.
constexpr size_t kColourAt = 2;

// The name of a code in a seven-entry table; "Unknown" past it.
CKRVString CodeName(std::span<const char* const> names, uint8_t code) {
  if (code < names.size()) return CKRVString(names[code]);
  CKRVString unknown;
  LoadMessageString(MSG_QORD_UNKNOWN, &unknown);
  return unknown;
}

double LittleDouble(const RecordFixedPart& part, uint16_t offset) {
  const uint64_t low = part.Dword(offset);
  const uint64_t high = part.Dword(static_cast<uint16_t>(offset + sizeof(uint32_t)));
  return std::bit_cast<double>(low | high << 32);
}

// One length as its value, its value again (in centimetres for twips) and its unit, or only
// the unit for an automatic or inherited length. A part too short for it writes nothing.
void WriteLength(NOTEHANDLE note, const char* item, const RecordFixedPart& part, uint16_t offset) {
  const std::string name(item);
  const std::string second = name + "1", units = name + "Units";
  for (const std::string& each : {name, second, units}) DeleteItemAll(note, each.c_str());
  if (!part.IsRead()) return;
  const uint16_t flags = part.Word(offset + LENGTH_FLAGS);
  if (flags & (LENGTH_AUTO | LENGTH_INHERIT)) {
    WriteTextListItem(note, units.c_str(), CKRVString(flags & LENGTH_AUTO ? "AUTO" : "INHERIT"));
    return;
  }
  const double value = LittleDouble(part, offset + LENGTH_VALUE);
  const uint8_t unit = part.Byte(offset + LENGTH_UNIT);
  if (unit == UNIT_TWIPS) {
    WriteTwipsLength(note, name.c_str(), second.c_str(), value);
  } else {
    ItemSetNumber(note, name.c_str(), value);
    ItemSetNumber(note, second.c_str(), value);
  }
  WriteTextListItem(note, units.c_str(), CodeName(kUnits, unit));
}

void WriteBackgroundImage(CQORDNode* node, NOTEHANDLE note, const LayerParts& parts) {
  if (!parts.backgroundImage) return;
  FieldCrossReference xref;
  WriteImageResourceReference(node, note, "flyrBGImage", *parts.backgroundImage, &xref);
  if (!parts.backgroundRepeat.empty()) {
    const RecordFixedPart repeat(parts.backgroundRepeat, 0, REPEAT_LENGTH);
    if (repeat.IsRead()) WriteTextListItem(note, "flyrBGImageRepeat", CodeName(kRepeats, repeat.Byte(REPEAT_MODE)));
  }
  WriteFieldCrossReference(xref, note);
}

void WriteLayerItems(CQORDNode* node, NOTEHANDLE note, int32_t sequence, const LayerParts& parts) {
  CKRVString name;
  FormatMessageText(MSG_QORD_LAYER, &name, static_cast<int>(sequence + 1));
  WriteTextListItem(note, QORD_ITEM_NAME, name);
  const RecordFixedPart position(parts.position, 0, POSITION_LENGTH);
  const RecordFixedPart box(parts.boxSize, 0, BOX_LENGTH);
  WriteLength(note, "flyrTop", position, POSITION_TOP);
  WriteLength(note, "flyrLeft", position, POSITION_LEFT);
  WriteLength(note, "flyrWidth", box, BOX_WIDTH);
  WriteLength(note, "flyrHeight", box, BOX_HEIGHT);
  ItemSetNumber(note, "flyrZindex", static_cast<int32_t>(position.Dword(POSITION_Z_INDEX)));
  DeleteItemAll(note, "flyrBGRGB");
  if (parts.colour.size() > kColourAt) WriteColourProperty(note, "flyrBGRGB", parts.colour.subspan(kColourAt));
  WriteBackgroundImage(node, note, parts);
  if (!parts.htmlAttributes.empty()) WriteHtmlAttributes(parts.htmlAttributes, note, nullptr);
}

}  // namespace

KRVSTATUS CQORDLayer::Analyze(int32_t sequence, ORIGINATORID* originator, const LayerParts& parts) {
  return WritePartDocument(
      this, kLayerDocument, sequence, [&](NOTEHANDLE note) { WriteLayerItems(this, note, sequence, parts); },
      originator);
}
