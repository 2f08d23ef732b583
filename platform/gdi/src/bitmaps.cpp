// Bitmaps: compatible and monochrome bitmaps, bitmaps from DIBs and from untrusted bytes,
// resource bitmaps through the window layer's finder, and saving as PNG.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "devicecontext.h"
#include "dib.h"
#include "gdisurface.h"

using namespace gdi;

namespace {

std::atomic<GdiBitmapResourceFinder> resourceFinder{nullptr};

// The pixels every bitmap keeps: 32-bit at the screen's resolution.
QImage SurfacePixels(QImage image) {
  if (image.format() != QImage::Format_RGB32) image = image.convertToFormat(QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}

HBITMAP NewBitmap(QImage pixels, bool monochrome) {
  return static_cast<HBITMAP>(Register(std::make_unique<Bitmap>(std::move(pixels), monochrome)));
}

HBITMAP Adopt(QImage image, bool monochrome) {
  if (image.isNull()) return nullptr;
  return NewBitmap(SurfacePixels(std::move(image)), monochrome);
}

// A packed DIB's pixels, and whether it is monochrome; a null image when it is unusable.
QImage PackedDibPixels(const BYTE* bytes, size_t length, bool* monochrome) {
  if (!bytes || length < sizeof(BITMAPINFOHEADER)) return QImage();
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  const size_t headerLength = DibHeaderLength(header, length, DIB_RGB_COLORS);
  if (headerLength == 0) return QImage();
  *monochrome = header.biBitCount == 1;
  // The header is copied so that it is aligned; the table and rows are read in place.
  std::vector<BYTE> info(bytes, bytes + headerLength);
  const QImage image = DibToImage(reinterpret_cast<const BITMAPINFO*>(info.data()), headerLength,
                                  bytes + headerLength, length - headerLength, DIB_RGB_COLORS, nullptr);
  return image.isNull() ? image : SurfacePixels(image);
}

// Resource bitmaps are converted once per resource: every load hands out a bitmap of its
// own that shares the converted pixels until it is drawn on (the image then copies). A
// resource is known by where its bytes lie; the bytes are kept and compared, since a
// module unloaded and another loaded may put other bytes at the same place.
struct ConvertedResource {
  std::vector<BYTE> bytes;
  QImage pixels;
  bool monochrome = false;
};

HBITMAP LoadConvertedResource(const BYTE* bytes, size_t length) {
  static std::mutex lock;
  static std::map<const BYTE*, ConvertedResource> converted;
  std::lock_guard guard(lock);
  ConvertedResource& entry = converted[bytes];
  if (entry.bytes.size() != length || !std::equal(entry.bytes.begin(), entry.bytes.end(), bytes)) {
    entry.bytes.assign(bytes, bytes + length);
    entry.pixels = PackedDibPixels(bytes, length, &entry.monochrome);
  }
  return entry.pixels.isNull() ? nullptr : NewBitmap(entry.pixels, entry.monochrome);
}

// Rows of a device-dependent bitmap are padded to 16 bits.
size_t DeviceRowBytes(int width, UINT bitsPerPixel) { return (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2; }

QImage MonochromeRows(int width, int height, const BYTE* bits) {
  QImage image = NewSurfaceImage(width, height);
  if (image.isNull() || !bits) return image;
  const size_t stride = DeviceRowBytes(width, 1);
  for (int y = 0; y < height; ++y) {
    const BYTE* row = bits + stride * static_cast<size_t>(y);
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  }
  return image;
}

QImage ColourRows(int width, int height, UINT bitsPerPixel, const BYTE* bits) {
  QImage image = NewSurfaceImage(width, height);
  if (image.isNull() || !bits) return image;
  const size_t stride = DeviceRowBytes(width, bitsPerPixel);
  const size_t step = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    const BYTE* row = bits + stride * static_cast<size_t>(y);
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) out[x] = qRgb(row[step * x + 2], row[step * x + 1], row[step * x]);
  }
  return image;
}

bool SaneSize(int width, int height) {
  return width > 0 && height > 0 && width <= 32768 && height <= 32768 && qint64(width) * height <= (qint64(1) << 26);
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width == 0 || height == 0) return Adopt(NewSurfaceImage(1, 1), true);
  if (!SaneSize(width, height) || planes != 1) return nullptr;
  const BYTE* rows = static_cast<const BYTE*>(bits);
  switch (bitsPerPixel) {
    case 1: return Adopt(MonochromeRows(width, height, rows), true);
    case 24:
    case 32: return Adopt(ColourRows(width, height, bitsPerPixel, rows), false);
    default: return nullptr;
  }
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return nullptr;
  if (width == 0 || height == 0) return Adopt(NewSurfaceImage(1, 1), true);
  if (!SaneSize(width, height)) return nullptr;
  // Like the DC's surface: a memory DC still holding its 1x1 bitmap makes monochrome ones.
  return Adopt(NewSurfaceImage(width, height), dc->monochrome());
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  DeviceContext* dc = hdc ? LookupDC(hdc) : nullptr;
  if (!header) return nullptr;
  const int width = header->biWidth;
  const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (!(init & CBM_INIT)) {
    if (!SaneSize(width, height)) return nullptr;
    return Adopt(NewSurfaceImage(width, height), false);
  }
  const Palette* palette = dc ? dc->state().palette : static_cast<Palette*>(Stock(DEFAULT_PALETTE));
  return Adopt(DibToImage(info, kUnknownLength, bits, kUnknownLength, usage, palette), false);
}

HBITMAP GdiCreateBitmapFromPackedDib(const BYTE* bytes, size_t length) {
  bool monochrome = false;
  const QImage pixels = PackedDibPixels(bytes, length, &monochrome);
  return pixels.isNull() ? nullptr : NewBitmap(pixels, monochrome);
}

HBITMAP GdiCreateBitmapFromImageBytes(const BYTE* bytes, size_t length) {
  return Adopt(DecodeImageBytes(bytes, length, nullptr), false);
}

BOOL GdiSaveBitmapPng(HBITMAP handle, const char* path) {
  Bitmap* bitmap = LookupBitmap(handle);
  if (!bitmap || !path) return FALSE;
  return bitmap->image.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
}

void GdiSetBitmapResourceFinder(GdiBitmapResourceFinder finder) { resourceFinder.store(finder); }

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  const GdiBitmapResourceFinder finder = resourceFinder.load();
  if (!finder) return nullptr;
  size_t length = 0;
  const BYTE* bytes = finder(instance, name, &length);
  return bytes ? LoadConvertedResource(bytes, length) : nullptr;
}
