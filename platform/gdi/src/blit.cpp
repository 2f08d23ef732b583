// Blits: BitBlt, StretchBlt, PatBlt and StretchDIBits with the ternary raster operations
// mapped onto Qt's raster compositions, including monochrome conversions both ways.
#include <array>

#include "drawn_parts.h"
#include "devicecontext.h"
#include "dib.h"

using namespace gdi;

namespace {

// What a raster operation reads and how it combines with the destination.
enum class Operand { Source, Pattern, None, Black, White };
// The operand chooses what Compose paints and the mode how that paint meets the destination.
// SRCCOPY and PATCOPY share a mode and differ only in the operand.
struct RasterOperation {
  DWORD rop;
  Operand operand;
  QPainter::CompositionMode mode;
};

// These are the only raster operations accepted; an entry added here works in all the blit calls
// without further changes, provided its operand is one Compose handles.
constexpr std::array kRasterOperations{
    RasterOperation{SRCCOPY, Operand::Source, QPainter::CompositionMode_Source},
    RasterOperation{SRCPAINT, Operand::Source, QPainter::RasterOp_SourceOrDestination},
    RasterOperation{SRCAND, Operand::Source, QPainter::RasterOp_SourceAndDestination},
    RasterOperation{SRCINVERT, Operand::Source, QPainter::RasterOp_SourceXorDestination},
    RasterOperation{SRCERASE, Operand::Source, QPainter::RasterOp_SourceAndNotDestination},
    RasterOperation{NOTSRCCOPY, Operand::Source, QPainter::RasterOp_NotSource},
    RasterOperation{NOTSRCERASE, Operand::Source, QPainter::RasterOp_NotSourceAndNotDestination},
    RasterOperation{MERGEPAINT, Operand::Source, QPainter::RasterOp_NotSourceOrDestination},
    RasterOperation{PATCOPY, Operand::Pattern, QPainter::CompositionMode_Source},
    RasterOperation{PATINVERT, Operand::Pattern, QPainter::RasterOp_SourceXorDestination},
    RasterOperation{DSTINVERT, Operand::None, QPainter::RasterOp_NotDestination},
    RasterOperation{BLACKNESS, Operand::Black, QPainter::CompositionMode_Source},
    RasterOperation{WHITENESS, Operand::White, QPainter::CompositionMode_Source},
};

// Null means the operation is not in the table, and the callers turn that into their failure
// value.
const RasterOperation* FindOperation(DWORD rop) {
  for (const RasterOperation& operation : kRasterOperations)
    if (operation.rop == rop) return &operation;
  return nullptr;
}

// Every pixel of a copy of the image passed through the mapping (colours as 0x00RRGGBB).
template <class Map>
QImage MapPixels(const QImage& source, Map map) {
  // RGB32 gives four bytes per pixel, which the QRgb row access below depends on. The source image
  // itself is left alone.
  QImage result = source.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < result.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
    // The mapping sees and returns colours without alpha; the opaque top byte is put back here.
    for (int x = 0; x < result.width(); ++x) row[x] = 0xFF000000 | map(row[x] & 0x00FFFFFF);
  }
  return result;
}

// A monochrome source takes the destination's text colour for black and background for white.
QImage MonochromeToColour(const QImage& source, const DeviceContext& dest) {
  const QRgb foreground = dest.Color(dest.state().textColor).rgb() & 0x00FFFFFF;
  const QRgb background = dest.Color(dest.state().backgroundColor).rgb() & 0x00FFFFFF;
  // Monochrome surfaces are stored as 32-bit pixels, so black and white are told apart by grey
  // level, split at 128.
  return MapPixels(source, [&](QRgb pixel) { return qGray(pixel) >= 128 ? background : foreground; });
}

// A colour source copied to a monochrome surface: the source's background colour becomes
// white and every other colour black (the usual way of making masks).
QImage ColourToMonochrome(const QImage& source, const DeviceContext& sourceDc) {
  const QRgb background = sourceDc.Color(sourceDc.state().backgroundColor).rgb() & 0x00FFFFFF;
  // The match is exact: a pixel one step away from the background colour turns black.
  return MapPixels(source, [&](QRgb pixel) { return pixel == background ? QRgb(0x00FFFFFF) : QRgb(0); });
}

// Negative sizes mirror: the rectangle is made positive and the flip remembered.
struct Span {
  int origin;
  int size;
  bool flipped;
};
// The origin pixel stays inside the mirrored span: origin 10 with size -4 becomes origin 7 with
// size 4, covering pixels 7 to 10.
Span Normalize(int origin, int size) {
  return size < 0 ? Span{origin + size + 1, -size, true} : Span{origin, size, false};
}

// Draws the source pixels (already in the destination's colour model) into the rectangle.
BOOL Compose(DeviceContext& dest, int x, int y, int width, int height, QImage source, const RasterOperation& operation) {
  DcPainter painter(dest);
  // A DC with no surface to paint on, such as an information DC, counts as success.
  if (!painter.active()) return TRUE;
  painter->setCompositionMode(operation.mode);
  const Span across = Normalize(x, width);
  const Span down = Normalize(y, height);
  const QRect target(across.origin, down.origin, across.size, down.size);
  switch (operation.operand) {
    case Operand::Source:
      // Only the destination's flips are applied here; SourcePixels has already applied the
      // source's, so mirroring on both sides cancels out.
      if (across.flipped || down.flipped) source = source.mirrored(across.flipped, down.flipped);
      // Drawing into the target rectangle also does the stretching when the sizes differ.
      painter->drawImage(target, source);
      break;
    case Operand::Pattern:
      // With a null brush the pattern operations leave the destination untouched.
      if (painter.HasBrush()) painter->fillRect(target, painter.FillBrush());
      break;
    // The colour is irrelevant, since the inverting mode looks only at the destination.
    case Operand::None: painter->fillRect(target, Qt::white); break;
    case Operand::Black: painter->fillRect(target, Qt::black); break;
    case Operand::White: painter->fillRect(target, Qt::white); break;
  }
  return TRUE;
}

// The source rectangle of a DC's surface in the destination's colour model.
QImage SourcePixels(DeviceContext& source, const DeviceContext& dest, int x, int y, int width, int height) {
  const Span across = Normalize(x, width);
  const Span down = Normalize(y, height);
  // Source coordinates are logical, so the source DC's own origins are applied before the surface
  // is read.
  const QPoint origin = source.ToDevice(across.origin, down.origin);
  // The copy is detached from the surface, so a blit within one bitmap reads the old pixels even
  // where the areas overlap. Parts outside the image come back as zero pixels.
  QImage pixels = source.image()->copy(QRect(origin, QSize(across.size, down.size)));
  if (across.flipped || down.flipped) pixels = pixels.mirrored(across.flipped, down.flipped);
  // Conversion is needed only when exactly one side is monochrome. Going to colour uses the
  // destination's text and background colours, going to monochrome the source's background colour.
  if (source.monochrome() && !dest.monochrome()) return MonochromeToColour(pixels, dest);
  if (!source.monochrome() && dest.monochrome()) return ColourToMonochrome(pixels, source);
  return pixels;
}

}  // namespace

BOOL StretchBlt(HDC destHdc, int x, int y, int width, int height, HDC sourceHdc, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
  DeviceContext* dest = LookupDC(destHdc);
  const RasterOperation* operation = FindOperation(rop);
  if (!dest || !operation) return FALSE;
  // Operations that read no source skip the source checks, so sourceHdc may be null for them.
  if (operation->operand != Operand::Source) return Compose(*dest, x, y, width, height, QImage(), *operation);
  DeviceContext* source = LookupDC(sourceHdc);
  // The source must be backed by a QImage, because its pixels are copied directly; a DC on another
  // kind of paint device is refused.
  if (!source || !source->image() || sourceWidth == 0 || sourceHeight == 0) return FALSE;
  // Reports the destination in logical coordinates with mirrored sizes made positive, and only for
  // operations that read a source.
  gdi::NoteDrawnPicture(destHdc, QRect(Normalize(x, width).origin, Normalize(y, height).origin, std::abs(width), std::abs(height)));
  return Compose(*dest, x, y, width, height, SourcePixels(*source, *dest, sourceX, sourceY, sourceWidth, sourceHeight),
                 *operation);
}

// Source and destination get the same size, so nothing is scaled and a negative size flips twice,
// giving a plain copy.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  return StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = LookupDC(hdc);
  const RasterOperation* operation = FindOperation(rop);
  // There is no source DC here, so operations that need one fail.
  if (!dc || !operation || operation->operand == Operand::Source) return FALSE;
  return Compose(*dc, x, y, width, height, QImage(), *operation);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = LookupDC(hdc);
  const RasterOperation* operation = FindOperation(rop);
  if (!dc || !operation || !info) return 0;
  // No DIB rows are read in this case; the 1 only signals success.
  if (operation->operand != Operand::Source) return Compose(*dc, x, y, width, height, QImage(), *operation) ? 1 : 0;
  const QImage image = DibToImage(info, kUnknownLength, bits, kUnknownLength, usage, dc->state().palette);
  if (image.isNull() || sourceWidth == 0 || sourceHeight == 0) return 0;
  // Source rows of a bottom-up DIB are counted from its last (lowest) row.
  const Span down = Normalize(sourceY, sourceHeight);
  // The decoded image has its top row first. In a bottom-up DIB 100 rows high, sourceY 0 with 20
  // rows starts at 100 - 0 - 20 = 80, the lowest 20 rows. A negative biHeight marks a top-down
  // DIB, whose rows count directly.
  const int top = info->bmiHeader.biHeight < 0 ? down.origin : image.height() - down.origin - down.size;
  const Span across = Normalize(sourceX, sourceWidth);
  QImage pixels = image.copy(QRect(across.origin, top, across.size, down.size));
  if (across.flipped || down.flipped) pixels = pixels.mirrored(across.flipped, down.flipped);
  // A DIB has no DC of its own, so the destination's background colour decides what becomes white.
  if (dc->monochrome()) pixels = ColourToMonochrome(pixels, *dc);
  Compose(*dc, x, y, width, height, pixels, *operation);
  // The result is the number of source rows used, not the height drawn.
  return down.size;
}
