// Images of the window layer drawn into a device context, with their alpha as the mask.
#include "drawn_parts.h"
#include "devicecontext.h"
#include "dib.h"
#include "gdiqt.h"

namespace gdi {

// Any alpha above zero counts as showing: alpha 1 gives black just as 255 does, and only alpha 0
// gives white.
QImage MaskOf(const QImage& picture) {
  QImage mask(picture.size(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      mask.setPixel(x, y, qAlpha(picture.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return mask;
}

}  // namespace gdi

using namespace gdi;

namespace {

QImage OnBlack(const QImage& picture) {
  QImage opaque(picture.size(), QImage::Format_RGB32);
  opaque.fill(Qt::black);
  // The temporary painter ends with this statement, so nothing is still painting on the image when
  // it is returned.
  QPainter(&opaque).drawImage(0, 0, picture);
  return opaque;
}

}  // namespace

BOOL GdiDrawImage(HDC hdc, const RECT& target, const QImage& image, UINT parts) {
  DeviceContext* dc = LookupDC(hdc);
  parts &= GDI_IMAGE_MASK | GDI_IMAGE_COLOR;
  if (!dc || image.isNull() || !parts) return FALSE;
  const QRect rect(target.left, target.top, target.right - target.left, target.bottom - target.top);
  // Noted before the painter is opened, so pictures for an information DC are recorded too. A call
  // with only the mask is not noted.
  if (parts & GDI_IMAGE_COLOR) gdi::NoteDrawnPicture(hdc, rect);
  DcPainter painter(*dc);
  if (!painter.active()) return TRUE;
  switch (parts) {
    case GDI_IMAGE_MASK:
      // ANDing with white keeps the destination and with black clears it, leaving a black shape.
      painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      painter->drawImage(rect, MaskOf(image));
      break;
    case GDI_IMAGE_COLOR:
      painter->drawImage(rect, OnBlack(image));
      break;
    default:
      painter->drawImage(rect, image);
  }
  return TRUE;
}
