// The handle table of GDI objects, colour conversion and new surfaces.
#include "gdiobject.h"

#include "handletable.h"

namespace gdi {
HGDIOBJ Register(std::unique_ptr<Object> object) { return TableOf<Object>().Add(std::move(object)); }

Object* Lookup(HGDIOBJ handle) { return TableOf<Object>().Find(handle); }

void Unregister(Object* object) { TableOf<Object>().Remove(object); }

QImage NewSurfaceImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::black);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}

Bitmap* NewDefaultBitmap() {
  QImage pixels = NewSurfaceImage(1, 1);
  pixels.fill(Qt::black);
  auto bitmap = std::make_unique<Bitmap>(std::move(pixels), true);
  bitmap->stock = true;  // DeleteObject leaves it alone; its DC removes it
  return static_cast<Bitmap*>(static_cast<Object*>(Register(std::move(bitmap))));
}

QColor ToQColor(COLORREF color, const Palette* palette) {
  if ((color >> 24) == 0x01) {
    // PALETTEINDEX: an entry of the selected palette; black outside it.
    const WORD index = static_cast<WORD>(color & 0xFFFF);
    if (!palette || index >= palette->entries.size()) return QColor(0, 0, 0);
    const PALETTEENTRY& entry = palette->entries[index];
    return QColor(entry.peRed, entry.peGreen, entry.peBlue);
  }
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ToColorRef(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

}  // namespace gdi
