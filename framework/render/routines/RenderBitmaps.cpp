// Bitmaps of the previews: the library's own bitmap resources, and 8-bit palette pixels
// with optional transparent colours (drawn as a mask, then the image over it).
#include <cstring>
#include <memory>
#include <vector>

#include "afxwin.h"
#include "gdisurface.h"
#include "render/routines/GdiSelection.h"
#include "render/routines/RenderContext.h"

namespace {

// A DIB header with a full 8-bit colour table, rows top-down.
struct PaletteDib {
  // The colour table must directly follow the header: together they have the layout of a
  // BITMAPINFO, and the drawing code casts this struct to one.
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// Rows of a DIB are padded to 4 bytes.
int DibStride(int width) { return (width + 3) & ~3; }

// Stored colours are red, green, blue, while an RGBQUAD starts with blue.
RGBQUAD Quad(const uint8_t* rgb) { return RGBQUAD{rgb[2], rgb[1], rgb[0], 0}; }

// Transparent colours are matched by value, not by index, so several palette entries of the same
// colour all become transparent.
bool IsTransparent(const RGBQUAD& color, int count, const uint8_t* transparent) {
  for (int i = 0; i < count; ++i) {
    const RGBQUAD other = Quad(transparent + 3 * i);
    if (other.rgbRed == color.rgbRed && other.rgbGreen == color.rgbGreen && other.rgbBlue == color.rgbBlue) return true;
  }
  return false;
}

// The logical palette of the colours, selected and realised while it lives.
class ScopedLogicalPalette {
 public:
  ScopedLogicalPalette(HDC dc, const PaletteDib& dib, int count) : m_dc(dc) {
    // LOGPALETTE is a variable-length structure, so it is built in a byte buffer with room for its
    // entries, at least one even when the count is 0.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (count > 0 ? count : 1));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    // The version number that GDI expects in a LOGPALETTE.
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i)
      logical->palPalEntry[i] = {dib.colors[i].rgbRed, dib.colors[i].rgbGreen, dib.colors[i].rgbBlue, 0};
    m_palette = CreatePalette(logical);
    // If no palette could be created the context is left as it was, and the destructor then has
    // nothing to undo.
    m_previous = m_palette ? SelectPalette(dc, m_palette, FALSE) : nullptr;
    if (m_palette) RealizePalette(dc);
  }
  ~ScopedLogicalPalette() {
    if (!m_palette) return;
    // The previous palette is selected again first, because a palette must not be deleted while a
    // context uses it.
    SelectPalette(m_dc, m_previous, FALSE);
    DeleteObject(m_palette);
  }
  ScopedLogicalPalette(const ScopedLogicalPalette&) = delete;
  ScopedLogicalPalette& operator=(const ScopedLogicalPalette&) = delete;

 private:
  HDC m_dc;
  HPALETTE m_palette = nullptr;
  HPALETTE m_previous = nullptr;
};

}  // namespace

void CKRVRenderContext::DrawResourceBitmap(int x, int y, uint16_t resourceId, uint32_t flags) {
  HBITMAP bitmap = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));
  if (!bitmap) return;
  BITMAP size{};
  GetObjectW(bitmap, sizeof size, &size);
  // With this flag, x and y name the bottom right corner, so the size is subtracted to get the top
  // left one.
  if (flags & RESOURCE_BITMAP_FROM_BOTTOM_RIGHT) {
    x -= size.bmWidth;
    y -= size.bmHeight;
  }
  HDC memory = CreateCompatibleDC(m_dc);
  {
    CKRVGdiSelection selected(memory, bitmap, NULL_BRUSH);
    BitBlt(m_dc, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  }
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void CKRVRenderContext::DrawPaletteBitmap(int x, int y, int width, int height, int colorCount, const uint8_t* colors,
                                          const uint8_t* pixels, size_t pixelBytes, int transparentCount,
                                          const uint8_t* transparentColors) {
  if (width <= 0 || height <= 0 || !pixels) return;
  // Only rows that the pixel data holds in full are drawn: 45 bytes at width 10 give 4 rows, even
  // if the height says 8. This keeps the row copy below inside the source.
  const size_t rows = pixelBytes / static_cast<size_t>(width) < static_cast<size_t>(height)
                          ? pixelBytes / static_cast<size_t>(width)
                          : static_cast<size_t>(height);
  if (rows == 0) return;
  // The count is held to 0 through 256, the size of the colour table; without colours it is 0 and
  // the table stays black.
  const int count = colors ? (colorCount < 0 ? 0 : colorCount > 256 ? 256 : colorCount) : 0;
  auto dib = std::make_unique<PaletteDib>();
  std::memset(dib.get(), 0, sizeof(PaletteDib));
  dib->header.biSize = sizeof(BITMAPINFOHEADER);
  dib->header.biWidth = width;
  // A negative height marks the rows as top-down, the order in which the source holds them.
  dib->header.biHeight = -static_cast<LONG>(rows);
  dib->header.biPlanes = 1;
  dib->header.biBitCount = 8;
  dib->header.biCompression = BI_RGB;
  dib->header.biClrUsed = 256;
  for (int i = 0; i < count; ++i) dib->colors[i] = Quad(colors + 3 * i);

  const int stride = DibStride(width);
  std::vector<uint8_t> bits(static_cast<size_t>(stride) * rows, 0);
  // Source rows are packed and DIB rows padded, so they are copied one by one: at width 10, row 1
  // starts at source byte 10 but at DIB byte 12. The padding stays zero.
  for (size_t row = 0; row < rows; ++row) std::memcpy(&bits[row * stride], pixels + row * width, width);

  // Lives until the function returns, so the palette stays selected for both the plain and the
  // masked drawing.
  ScopedLogicalPalette palette(m_dc, *dib, count);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.get());
  const int drawnRows = static_cast<int>(rows);
  if (transparentCount <= 0 || !transparentColors) {
    StretchDIBits(m_dc, x, y, width, drawnRows, 0, 0, width, drawnRows, bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  // The mask: transparent pixels white (keeping the background under SRCAND), others black.
  auto mask = std::make_unique<PaletteDib>(*dib);
  for (int i = 0; i < 256; ++i) {
    // Entries past the count are unused black; the index test keeps them opaque even if black is a
    // transparent colour.
    const bool clear = i < count && IsTransparent(dib->colors[i], transparentCount, transparentColors);
    const BYTE value = clear ? 255 : 0;
    mask->colors[i] = RGBQUAD{value, value, value, 0};
    // Transparent entries turn black in the image so that the final OR adds nothing there. This
    // has to follow the comparison above, which needs the original colour.
    if (clear) dib->colors[i] = RGBQUAD{0, 0, 0, 0};
  }
  // The mask pass clears the area under opaque pixels, and the image is then ORed in. A background
  // byte 0x40 under an opaque 0x90 becomes 0, then 0x90; under a transparent pixel it stays 0x40
  // through both passes. Swapping the passes would erase the image.
  StretchDIBits(m_dc, x, y, width, drawnRows, 0, 0, width, drawnRows, bits.data(),
                reinterpret_cast<const BITMAPINFO*>(mask.get()), DIB_RGB_COLORS, SRCAND);
  StretchDIBits(m_dc, x, y, width, drawnRows, 0, 0, width, drawnRows, bits.data(), info, DIB_RGB_COLORS, SRCPAINT);
}
