// Border records: thirteen widths as they are, the colour, and the style and flag names.
#include "writers/BorderProperties.h"

#include <vector>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "core/messages/FrameworkMessageIds.h"
#include "rivov/item.h"
#include "writers/ColourProperty.h"

namespace {

// Offsets of the record's 16-bit values.
constexpr size_t BORDER_STYLE_AT = 8;
constexpr size_t BORDER_FLAGS_AT = 22;
constexpr size_t BORDER_COLOUR_AT = 42;

// The widths written as numbers, with their offsets.
struct BorderWidth {
  const char* item;
  size_t offset;
};
constexpr BorderWidth kBorderWidths[] = {
    {"fbdrBorderWidthTop", 10},  {"fbdrBorderWidthLeft", 12},  {"fbdrBorderWidthBottom", 14},
    {"fbdrBorderWidthRight", 16}, {"fbdrDropShadowWidth", 24}, {"fbdrInnerWidthTop", 26},
    {"fbdrInnerWidthLeft", 28},  {"fbdrInnerWidthBottom", 30}, {"fbdrInnerWidthRight", 32},
    {"fbdrOuterWidthTop", 34},   {"fbdrOuterWidthLeft", 36},   {"fbdrOuterWidthBottom", 38},
    {"fbdrOuterWidthRight", 40}};

// Style names by value (the record's style word indexes them directly).
constexpr const char* kBorderStyles[] = {"NONE",   "SOLID",  "DOUBLE", "INSET",   "OUTSET", "RIDGE",
                                         "GROOVE", "DOTTED", "DASHED", "PICTURE", "GRAPHIC"};
constexpr uint16_t BORDER_FLAG_DROP_SHADOW = 0x0001;

}  // namespace

KRVSTATUS WriteBorderProperties(NOTEHANDLE note, std::span<const uint8_t> border) {
  if (border.size() < BORDER_RECORD_BYTES) return MSG_ENTRY_NOT_FOUND;
  const uint8_t* bytes = border.data();
  for (const BorderWidth& width : kBorderWidths) ItemSetNumber(note, width.item, ReadLittleWord(bytes + width.offset));
  WriteColourProperty(note, "fbdrBorderColor", border.subspan(BORDER_COLOUR_AT));
  std::vector<CKRVString> styles;
  const uint16_t style = ReadLittleWord(bytes + BORDER_STYLE_AT);
  if (style < std::size(kBorderStyles)) styles.emplace_back(kBorderStyles[style]);
  if (ReadLittleWord(bytes + BORDER_FLAGS_AT) & BORDER_FLAG_DROP_SHADOW) styles.emplace_back("DROP_SHADOW");
  WriteTextListFromList(note, "fbdrBorderStyles", styles);
  return 0;
}
