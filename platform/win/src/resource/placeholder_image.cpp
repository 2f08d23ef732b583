// Placeholder artwork for images compiled in without a file: every cell of a strip is a
// framed square in a colour of its own on the mask colour, so sizes and cell roles show.
#include "win/resources.h"

namespace win::res {
namespace {

// Eight well-separated colours (0xRRGGBB), cycled over the cells.
constexpr uint32_t kCellColours[] = {0x1F77B4, 0xFF7F0E, 0x2CA02C, 0xD62728, 0x9467BD, 0x8C564B, 0xE377C2, 0x7F7F7F};

uint32_t Opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

uint32_t FromColorref(COLORREF c) { return Opaque((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); }

}  // namespace

std::vector<uint32_t> PlaceholderPixels(const ImageTemplate& image) {
  if (!image.data.empty() || image.width <= 0 || image.height <= 0) return {};
  const int cell = image.cellWidth > 0 ? image.cellWidth : image.width;
  const uint32_t background = image.masked ? FromColorref(image.maskColor) : Opaque(0xFFFFFF);
  std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), background);
  for (int x = 0; x < image.width; ++x) {
    const int index = x / cell;
    const int cx = x % cell;
    uint32_t colour = Opaque(kCellColours[index % std::size(kCellColours)]);
    if (image.masked && colour == background) colour ^= 0x00010101u;  // never the mask colour
    for (int y = 0; y < image.height; ++y) {
      // A one-pixel margin keeps cells apart; the frame is drawn, the inside lighter.
      const bool margin = cx == 0 || cx == cell - 1 || y == 0 || y == image.height - 1;
      if (margin) continue;
      const bool frame = cx == 1 || cx == cell - 2 || y == 1 || y == image.height - 2;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          frame ? colour : (colour | 0x00404040u);
    }
  }
  return pixels;
}

}  // namespace win::res
