// Reading device-independent bitmaps and encoded images into 32-bit images.
#include "dib.h"

#include <QBuffer>
#include <QImageReader>
#include <cstring>

namespace gdi {
namespace {

// Size limits: a side of at most 32768 pixels and at most 64 million pixels in all.
constexpr qint64 kMaxSide = 32768;
// This is 67,108,864 pixels, so an image 32768 wide may have 2048 rows but not 2049.
constexpr qint64 kMaxPixels = qint64(1) << 26;
// Decoders may allocate at most this many megabytes for one image.
constexpr int kDecodeLimitMegabytes = 256;

// What ReadLayout works out from a header. ColourTable and PixelAt rely on its numbers without
// checking them again, so it must only be used after ReadLayout has returned true.
struct DibLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  int bitCount = 0;
  size_t colours = 0;       // colour table entries
  size_t tableOffset = 0;   // from the header start
  size_t headerLength = 0;  // header, masks and colour table
  size_t stride = 0;
  DWORD masks[3] = {0, 0, 0};
};

// Copies the bytes because masks and pixels may sit at addresses that are not aligned for a DWORD.
DWORD ReadDword(const BYTE* bytes) {
  DWORD value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Fills the layout from the header and refuses what the other functions here cannot read. On false
// the layout may be half filled and must be dropped.
bool ReadLayout(const BITMAPINFOHEADER& header, size_t available, UINT usage, DibLayout& layout) {
  // The length test comes first, so no header field is read from a buffer shorter than the header.
  if (available < sizeof(BITMAPINFOHEADER) || header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > available)
    return false;
  // Widened before the sign changes, since the lowest 32-bit height has no positive counterpart in
  // 32 bits.
  const qint64 height = header.biHeight < 0 ? -static_cast<qint64>(header.biHeight) : header.biHeight;
  if (header.biWidth <= 0 || header.biWidth > kMaxSide || height <= 0 || height > kMaxSide) return false;
  if (qint64(header.biWidth) * height > kMaxPixels || header.biPlanes != 1) return false;
  layout.width = header.biWidth;
  layout.height = static_cast<int>(height);
  layout.topDown = header.biHeight < 0;
  layout.bitCount = header.biBitCount;
  switch (header.biBitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
  }
  const bool bitfields = header.biCompression == BI_BITFIELDS;
  if (header.biCompression != BI_RGB && !(bitfields && (header.biBitCount == 16 || header.biBitCount == 32)))
    return false;
  layout.tableOffset = header.biSize;
  // With a plain 40-byte header the masks take bytes 40 to 51, so the colour table offset moves to
  // 52. In the longer headers below, biSize already covers the masks and the offset stays.
  if (bitfields && header.biSize == sizeof(BITMAPINFOHEADER)) {
    // The three colour masks follow a plain header.
    if (available < header.biSize + 12) return false;
    const BYTE* masks = reinterpret_cast<const BYTE*>(&header) + header.biSize;
    for (int i = 0; i < 3; ++i) layout.masks[i] = ReadDword(masks + 4 * i);
    layout.tableOffset += 12;
  } else if (bitfields) {
    // A longer header holds the masks itself, right after the plain fields.
    if (header.biSize < sizeof(BITMAPINFOHEADER) + 12) return false;
    const BYTE* masks = reinterpret_cast<const BYTE*>(&header) + sizeof(BITMAPINFOHEADER);
    for (int i = 0; i < 3; ++i) layout.masks[i] = ReadDword(masks + 4 * i);
  } else if (header.biBitCount == 16) {
    // Without masks of its own, a 16-bit pixel has five bits per channel, red highest.
    layout.masks[0] = 0x7C00, layout.masks[1] = 0x03E0, layout.masks[2] = 0x001F;
  } else {
    // Only 32-bit pixels use these masks; PixelAt reads 24-bit pixels byte by byte and smaller
    // ones through the table.
    layout.masks[0] = 0xFF0000, layout.masks[1] = 0x00FF00, layout.masks[2] = 0x0000FF;
  }
  if (header.biBitCount <= 8) {
    const size_t full = size_t(1) << header.biBitCount;
    // A zero biClrUsed stands for the full table, and more entries than a pixel can index are
    // refused.
    if (header.biClrUsed > full) return false;
    layout.colours = header.biClrUsed ? header.biClrUsed : full;
  }
  const size_t entrySize = usage == DIB_PAL_COLORS ? sizeof(WORD) : sizeof(RGBQUAD);
  // An 8-bit DIB with a 40-byte header and a full table takes 40 + 256 * 4 = 1064 bytes, or 552
  // when the entries are palette indexes.
  layout.headerLength = layout.tableOffset + layout.colours * entrySize;
  if (layout.headerLength > available) return false;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives
  // 16 bytes.
  layout.stride = (static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
  return true;
}

std::vector<QRgb> ColourTable(const BYTE* table, const DibLayout& layout, UINT usage, const Palette* palette) {
  // Sized for every value a pixel can hold, not for the entries present. A 4-bit DIB with 3
  // colours gets 16 entries, the last 13 black, so PixelAt needs no bounds check.
  std::vector<QRgb> colours(size_t(1) << (layout.bitCount <= 8 ? layout.bitCount : 0), qRgb(0, 0, 0));
  for (size_t i = 0; i < layout.colours && i < colours.size(); ++i) {
    if (usage == DIB_PAL_COLORS) {
      WORD index;
      std::memcpy(&index, table + 2 * i, sizeof index);
      colours[i] = ToQColor(PALETTEINDEX(index), palette).rgb();
    } else {
      const BYTE* quad = table + 4 * i;
      colours[i] = qRgb(quad[2], quad[1], quad[0]);
    }
  }
  return colours;
}

// One colour channel of a packed pixel, scaled to 8 bits.
int Channel(DWORD pixel, DWORD mask) {
  // An empty mask would keep the shift loop below from ending.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const DWORD maximum = mask >> shift;
  // With mask 0x03E0 the shift is 5 and the maximum 31, so a channel value of 16 becomes 16 * 255
  // / 31 = 131.
  return static_cast<int>(((pixel & mask) >> shift) * 255 / maximum);
}

QRgb PixelAt(const BYTE* row, int x, const DibLayout& layout, const std::vector<QRgb>& colours) {
  switch (layout.bitCount) {
    // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. With 4 bits, an even x
    // takes the high half of its byte.
    case 1: return colours[(row[x / 8] >> (7 - x % 8)) & 1];
    case 4: return colours[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F];
    case 8: return colours[row[x]];
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: {
      const DWORD pixel = layout.bitCount == 16 ? DWORD(row[2 * x] | row[2 * x + 1] << 8) : ReadDword(row + 4 * x);
      return qRgb(Channel(pixel, layout.masks[0]), Channel(pixel, layout.masks[1]), Channel(pixel, layout.masks[2]));
    }
  }
}

}  // namespace

size_t DibHeaderLength(const BITMAPINFOHEADER& header, size_t available, UINT usage) {
  DibLayout layout;
  // A usable header is at least 40 bytes long, so 0 can only mean failure.
  return ReadLayout(header, available, usage, layout) ? layout.headerLength : 0;
}

QImage DibToImage(const BITMAPINFO* info, size_t infoLength, const void* bits, size_t bitsLength, UINT usage,
                  const Palette* palette) {
  DibLayout layout;
  if (!info || !bits || !ReadLayout(info->bmiHeader, infoLength, usage, layout)) return QImage();
  // Checked once for all rows, so the loop below can read without tests; kUnknownLength passes it.
  if (layout.stride * static_cast<size_t>(layout.height) > bitsLength) return QImage();
  const BYTE* table = reinterpret_cast<const BYTE*>(info) + layout.tableOffset;
  const std::vector<QRgb> colours = ColourTable(table, layout, usage, palette);
  QImage image = NewSurfaceImage(layout.width, layout.height);
  if (image.isNull()) return image;
  const BYTE* rows = static_cast<const BYTE*>(bits);
  for (int r = 0; r < layout.height; ++r) {
    const BYTE* row = rows + static_cast<size_t>(r) * layout.stride;
    // Bottom-up DIBs store the lowest row first: with 10 rows, stored row 0 goes to image row 9.
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(layout.topDown ? r : layout.height - 1 - r));
    for (int x = 0; x < layout.width; ++x) out[x] = PixelAt(row, x, layout, colours);
  }
  return image;
}

QImage DecodeImageBytes(const BYTE* bytes, size_t length, QByteArray* format) {
  if (!bytes || length == 0 || length > size_t(std::numeric_limits<int>::max())) return QImage();
  // The array borrows the caller's bytes without copying, which holds because decoding ends before
  // the return.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // This limit is static in QImageReader, so it applies to every reader in the process.
  QImageReader::setAllocationLimit(kDecodeLimitMegabytes);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QByteArray found = reader.format();
  static const QByteArray kKnown[] = {"png", "gif", "jpeg", "jpg", "bmp"};
  // Qt may have plugins for more formats; those are refused before any pixels are decoded.
  if (!std::count(std::begin(kKnown), std::end(kKnown), found)) return QImage();
  QImage image = reader.read();
  if (image.isNull()) return image;
  // Set only after a successful read, so a failed call leaves the caller's value alone.
  if (format) *format = found == "jpg" ? QByteArray("jpeg") : found;
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace gdi
