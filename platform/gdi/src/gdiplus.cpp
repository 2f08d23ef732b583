// Images and graphics of the second-generation drawing library: start-up bookkeeping,
// decoding from streams, sizes and raw formats, and drawing onto device contexts.
#include "gdiplus.h"

#include <mutex>
#include <set>
#include <vector>

#include "devicecontext.h"
#include "dib.h"
#include "handletable.h"

namespace Gdiplus {

// Keeps decoded images and drawing targets in handle tables and draws the one onto the other. The
// flat Gdip functions look up each image or graphics pointer in the table of its type, so one that
// is not there gives InvalidParameter. Loading, creating graphics and drawing also need a live
// start-up token, while disposing, cloning and reading sizes or formats do not. The three draw
// calls meet in DrawPart, which clips the source and paints through the DC. The Image and Graphics
// classes wrap the flat functions and dispose of their handles when destroyed.
struct GpImage {
  QImage pixels;
  GUID format;
};

// Only the DC's handle is kept, so each draw looks it up again and gives InvalidParameter once
// LookupDC no longer finds it.
struct GpGraphics {
  HDC hdc;
};

}  // namespace Gdiplus

// Raw format identifiers; the values are this library's own and never stored.
const GUID ImageFormatUndefined = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x00}};
const GUID ImageFormatMemoryBMP = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x01}};
const GUID ImageFormatBMP = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x02}};
const GUID ImageFormatJPEG = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x03}};
const GUID ImageFormatPNG = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x04}};
const GUID ImageFormatGIF = {0x4B5A1C00, 0x6E21, 0x4D0F, {0x9A, 0x3C, 0x52, 0x11, 0x7E, 0x40, 0x00, 0x05}};

using namespace Gdiplus;
using gdi::TableOf;

namespace {

// Start-up tokens handed out and not yet shut down.
struct Users {
  std::mutex lock;
  std::set<ULONG_PTR> tokens;
  // Counting from 1 keeps 0 from being the first token.
  ULONG_PTR next = 1;
};

// The object is never deleted, so calls made while the process exits still find a live mutex and
// set.
Users& StartedUsers() {
  static auto* users = new Users;
  return *users;
}

// Takes the lock itself, so it must not be called with users.lock held: std::mutex is not
// recursive.
bool Started() {
  Users& users = StartedUsers();
  std::lock_guard<std::mutex> guard(users.lock);
  return !users.tokens.empty();
}

// Streams are read to their end, at most this many bytes.
constexpr size_t kMaxStreamBytes = size_t(256) << 20;
constexpr ULONG kReadChunk = 64 * 1024;

// Appends to bytes chunk by chunk. True means that the end of the stream was seen; a failed read
// or a full buffer gives false, with the data so far left in bytes.
bool ReadAll(IStream* stream, std::vector<BYTE>& bytes) {
  while (bytes.size() < kMaxStreamBytes) {
    const size_t start = bytes.size();
    bytes.resize(start + kReadChunk);
    ULONG read = 0;
    const HRESULT result = stream->Read(bytes.data() + start, kReadChunk, &read);
    // Cuts the buffer back to what arrived. The reported count is capped at the chunk, so an
    // overlarge one cannot extend the data.
    bytes.resize(start + std::min<ULONG>(read, kReadChunk));
    if (result < 0) return false;
    // A short read counts as the end: a stream of 100,000 bytes gives 65,536, then 34,464, and
    // stops. A length that is an exact multiple of the chunk takes one more read, which brings 0
    // bytes.
    if (read < kReadChunk) return true;
  }
  // Reached after 4096 full chunks, which add up to the limit.
  return false;
}

// The match is exact and case-sensitive. Any other name gives ImageFormatUndefined, which does not
// stop the image from loading.
GUID FormatId(const QByteArray& format) {
  if (format == "png") return ImageFormatPNG;
  if (format == "gif") return ImageFormatGIF;
  if (format == "jpeg") return ImageFormatJPEG;
  if (format == "bmp") return ImageFormatBMP;
  return ImageFormatUndefined;
}

GpImage* FindImage(GpImage* image) { return TableOf<GpImage>().Find(image); }
GpGraphics* FindGraphics(GpGraphics* graphics) { return TableOf<GpGraphics>().Find(graphics); }

// Pixels per source unit; the screen units count as pixels.
double PixelsPerUnit(GpUnit unit) {
  switch (unit) {
    case UnitInch: return 96.0;
    // 150 document units, half an inch, come to 48 pixels.
    case UnitDocument: return 96.0 / 300.0;
    case UnitMillimeter: return 96.0 / 25.4;
    default: return 1.0;
  }
}

// Draws part of an image into the target rectangle (logical units of the DC).
GpStatus DrawPart(GpGraphics* graphics, GpImage* image, const QRect& target, const QRect& source) {
  if (!Started()) return GdiplusNotInitialized;
  GpGraphics* g = FindGraphics(graphics);
  GpImage* picture = FindImage(image);
  if (!g || !picture) return InvalidParameter;
  gdi::DeviceContext* dc = gdi::LookupDC(g->hdc);
  if (!dc) return InvalidParameter;
  // The source may reach outside the image; the scale below still comes from the whole source, so
  // clipping does not stretch what is left.
  const QRect visible = source.intersected(picture->pixels.rect());
  // Nothing to draw counts as success. The check also keeps the divisions by the source size below
  // away from zero.
  if (visible.isEmpty() || target.isEmpty()) return Ok;
  gdi::DcPainter painter(*dc);
  if (!painter.active()) return Ok;
  // Smoothing is needed only when the picture is scaled; at equal sizes the pixels are copied one
  // to one.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, target.size() != source.size());
  // Only the part inside the image is drawn, where it would fall in the target.
  const double sx = double(target.width()) / source.width();
  const double sy = double(target.height()) / source.height();
  // For a source at x -10, 100 wide, and a target at x 0, 200 wide, sx is 2. The visible part
  // starts at 0 and is 90 wide, so it lands at x 20 and is 180 wide.
  const QRectF placed(target.x() + (visible.x() - source.x()) * sx, target.y() + (visible.y() - source.y()) * sy,
                      visible.width() * sx, visible.height() * sy);
  painter->drawImage(placed, picture->pixels, visible);
  return Ok;
}

}  // namespace

namespace Gdiplus {

// Each call hands out a token of its own, and the library counts as started until the last one is
// shut down.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (output) *output = GdiplusStartupOutput{};
  Users& users = StartedUsers();
  std::lock_guard<std::mutex> guard(users.lock);
  *token = users.next++;
  users.tokens.insert(*token);
  return Ok;
}

// An unknown or repeated token is ignored. Images and graphics stay in their tables and can still
// be disposed of afterwards.
void GdiplusShutdown(ULONG_PTR token) {
  Users& users = StartedUsers();
  std::lock_guard<std::mutex> guard(users.lock);
  users.tokens.erase(token);
}

}  // namespace Gdiplus

// The result is cleared before the work starts, so a failed load leaves null there. A failed or
// overlong read gives OutOfMemory, and bytes that do not decode give UnknownImageFormat.
GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image) {
  if (!stream || !image) return InvalidParameter;
  *image = nullptr;
  if (!Started()) return GdiplusNotInitialized;
  std::vector<BYTE> bytes;
  if (!ReadAll(stream, bytes)) return OutOfMemory;
  QByteArray format;
  QImage pixels = gdi::DecodeImageBytes(bytes.data(), bytes.size(), &format);
  if (pixels.isNull()) return UnknownImageFormat;
  *image = static_cast<GpImage*>(TableOf<GpImage>().Add(std::make_unique<GpImage>(GpImage{std::move(pixels), FormatId(format)})));
  return Ok;
}

// The clone gets its own handle and must be disposed of separately. Copying a QImage shares the
// pixels until one side writes to them.
GpStatus GdipCloneImage(GpImage* image, GpImage** clone) {
  if (!clone) return InvalidParameter;
  *clone = nullptr;
  GpImage* source = FindImage(image);
  if (!source) return InvalidParameter;
  *clone = static_cast<GpImage*>(TableOf<GpImage>().Add(std::make_unique<GpImage>(*source)));
  return Ok;
}

// Remove returns the owning pointer as a temporary, which destroys the image at the end of the
// statement.
GpStatus GdipDisposeImage(GpImage* image) { return TableOf<GpImage>().Remove(image) ? Ok : InvalidParameter; }

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
  GpImage* picture = FindImage(image);
  if (!picture || !width) return InvalidParameter;
  *width = static_cast<UINT>(picture->pixels.width());
  return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
  GpImage* picture = FindImage(image);
  if (!picture || !height) return InvalidParameter;
  *height = static_cast<UINT>(picture->pixels.height());
  return Ok;
}

GpStatus GdipGetImageRawFormat(GpImage* image, GUID* format) {
  GpImage* picture = FindImage(image);
  if (!picture || !format) return InvalidParameter;
  *format = picture->format;
  return Ok;
}

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  if (!Started()) return GdiplusNotInitialized;
  // Checks the handle early, so that a bad DC is reported here and not only at the first draw.
  if (!gdi::LookupDC(hdc)) return InvalidParameter;
  *graphics = static_cast<GpGraphics*>(TableOf<GpGraphics>().Add(std::make_unique<GpGraphics>(GpGraphics{hdc})));
  return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) { return TableOf<GpGraphics>().Remove(graphics) ? Ok : InvalidParameter; }

// Source and target have the same size, so the picture is drawn unscaled.
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  GpImage* picture = FindImage(image);
  if (!picture) return InvalidParameter;
  return DrawPart(graphics, image, QRect(QPoint(x, y), picture->pixels.size()), picture->pixels.rect());
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  GpImage* picture = FindImage(image);
  if (!picture) return InvalidParameter;
  return DrawPart(graphics, image, QRect(x, y, width, height), picture->pixels.rect());
}

// The source is converted to whole pixels and the target takes its size, so this call never
// scales. With UnitInch a width of 2 reads 192 pixels. A size that rounds to 0, such as 1 document
// unit (0.32 pixel), draws nothing and returns Ok.
GpStatus GdipDrawImagePointRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT sourceX, INT sourceY,
                                 INT sourceWidth, INT sourceHeight, GpUnit sourceUnit) {
  if (sourceUnit < UnitWorld || sourceUnit > UnitMillimeter || sourceWidth <= 0 || sourceHeight <= 0)
    return InvalidParameter;
  const double scale = PixelsPerUnit(sourceUnit);
  const QRect source(qRound(sourceX * scale), qRound(sourceY * scale), qRound(sourceWidth * scale),
                     qRound(sourceHeight * scale));
  return DrawPart(graphics, image, QRect(QPoint(x, y), source.size()), source);
}

namespace Gdiplus {

// Returns a new object even when loading fails; the caller owns it and learns of the failure from
// the status passed along.
Image* Image::FromStream(IStream* stream, BOOL) {
  GpImage* image = nullptr;
  const Status status = GdipLoadImageFromStream(stream, &image);
  return new Image(image, status);
}

Image::~Image() {
  if (image_) GdipDisposeImage(image_);
}

// Returns 0 on failure, with the reason in lastStatus_.
UINT Image::GetWidth() {
  UINT width = 0;
  lastStatus_ = image_ ? GdipGetImageWidth(image_, &width) : InvalidParameter;
  return width;
}

UINT Image::GetHeight() {
  UINT height = 0;
  lastStatus_ = image_ ? GdipGetImageHeight(image_, &height) : InvalidParameter;
  return height;
}

Status Image::GetRawFormat(GUID* format) {
  if (!image_) {
    // The format is still written without an image, so the caller does not read an unset value.
    if (format) *format = ImageFormatUndefined;
    return lastStatus_ = InvalidParameter;
  }
  return lastStatus_ = GdipGetImageRawFormat(image_, format);
}

// graphics_ is filled while lastStatus_ is being initialised, so an initialiser of graphics_ that
// ran later would overwrite the handle.
Graphics::Graphics(HDC hdc) : lastStatus_(GdipCreateFromHDC(hdc, &graphics_)) {}

Graphics::~Graphics() {
  if (graphics_) GdipDeleteGraphics(graphics_);
}

// A null image is caught here because nativeImage() is called on it before the flat function can
// check anything.
Status Graphics::DrawImage(Image* image, INT x, INT y) {
  return Remember(image ? GdipDrawImageI(graphics_, image->nativeImage(), x, y) : InvalidParameter);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return Remember(image ? GdipDrawImageRectI(graphics_, image->nativeImage(), x, y, width, height) : InvalidParameter);
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT sourceX, INT sourceY, INT sourceWidth, INT sourceHeight,
                           Unit sourceUnit) {
  return Remember(image ? GdipDrawImagePointRectI(graphics_, image->nativeImage(), x, y, sourceX, sourceY, sourceWidth,
                                                  sourceHeight, sourceUnit)
                        : InvalidParameter);
}

}  // namespace Gdiplus
