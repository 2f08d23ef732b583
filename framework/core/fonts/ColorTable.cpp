// The colour table: screen colours (0x00BBGGRR) and the product messages naming them.
#include "core/fonts/ColorTable.h"

#include "core/messages/WideMessage.h"

namespace {

struct FontColor {
  COLORREF color;
  KRVSTATUS nameId;
};

// The position of an entry is the colour index itself: 0x0000FF, red in 0x00BBGGRR order, is entry
// 2, so FontColorIndex gives 2 for it.
constexpr FontColor kFontColors[FONT_COLOR_COUNT] = {
    {0x000000, 68043}, {0xFFFFFF, 68044}, {0x0000FF, 68045}, {0x00FF00, 68046}, {0xFF0000, 68047},
    {0xFF00FF, 68048}, {0x00FFFF, 68049}, {0xFFFF00, 68050}, {0x000080, 68051}, {0x008000, 68052},
    {0x800000, 68053}, {0x800080, 68054}, {0x008080, 68055}, {0x808000, 68056}, {0x808080, 68057},
    {0xC0C0C0, 68058}, {0x287F7F, 68060},
};

}  // namespace

uint8_t FontColorIndex(COLORREF color) {
  for (uint8_t index = 0; index < FONT_COLOR_COUNT; ++index) {
    if (kFontColors[index].color == color) return index;
  }
  // The same answer as a real match on entry 0, so a caller cannot tell black from a colour that
  // is not in the table.
  return 0;
}

COLORREF FontColorOfIndex(uint8_t index) { return index < FONT_COLOR_COUNT ? kFontColors[index].color : 0; }

// Going through the index means the lookup always lands on an entry.
void ColorName(COLORREF color, std::u16string* name) {
  *name = LoadMessageWide(kFontColors[FontColorIndex(color)].nameId);
}
