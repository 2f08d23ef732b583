// GDI objects behind the handles: pens, brushes, fonts, bitmaps, regions and palettes, and
// the table of live handles that every call checks a handle against before using it.
#pragma once
#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QRegion>
#include <memory>
#include <utility>
#include <vector>
#include "wingdi.h"

namespace gdi {

// Base of every object; the type is the OBJ_* number GetObjectType answers.
struct Object {
  explicit Object(DWORD objectType) : type(objectType) {}
  virtual ~Object() = default;
  const DWORD type;
  bool stock = false;  // stock objects survive DeleteObject
};

struct Pen : Object {
  explicit Pen(const LOGPEN& description) : Object(OBJ_PEN), log(description) {}
  LOGPEN log;
};

struct Brush : Object {
  explicit Brush(const LOGBRUSH& description) : Object(OBJ_BRUSH), log(description) {}
  LOGBRUSH log;
  QImage pattern;  // the pattern of a BS_PATTERN brush
};

// Font metrics in whole pixels, measured once per font.
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  bool fixedPitch = false;
};

// Measured once when made, so that fonts shared between threads are only read.
struct Font : Object {
  Font(const LOGFONTW& description, const QFont& mapped);
  LOGFONTW log;
  QFont font;
  const FontMetrics& metrics() const { return metrics_; }
  int TextWidth(const QString& text) const { return measurer_.horizontalAdvance(text); }

 private:
  QFontMetrics measurer_;
  FontMetrics metrics_;
};

// A bitmap keeps 32-bit pixels; a monochrome bitmap holds only black and white and turns
// into text and background colours when copied into a colour surface.
struct Bitmap : Object {
  Bitmap(QImage pixels, bool mono) : Object(OBJ_BITMAP), image(std::move(pixels)), monochrome(mono) {}
  QImage image;
  bool monochrome;
};

struct Region : Object {
  explicit Region(const QRegion& area) : Object(OBJ_REGION), region(area) {}
  QRegion region;
};

struct Palette : Object {
  explicit Palette(std::vector<PALETTEENTRY> colours) : Object(OBJ_PAL), entries(std::move(colours)) {}
  std::vector<PALETTEENTRY> entries;
};

// Handle table: registration, checked lookup and destruction.
HGDIOBJ Register(std::unique_ptr<Object> object);
Object* Lookup(HGDIOBJ handle);
void Unregister(Object* object);
template <class T>
T* LookupAs(HGDIOBJ handle, DWORD type) {
  Object* object = Lookup(handle);
  return object && object->type == type ? static_cast<T*>(object) : nullptr;
}
inline Pen* LookupPen(HGDIOBJ h) { return LookupAs<Pen>(h, OBJ_PEN); }
inline Brush* LookupBrush(HGDIOBJ h) { return LookupAs<Brush>(h, OBJ_BRUSH); }
inline Font* LookupFont(HGDIOBJ h) { return LookupAs<Font>(h, OBJ_FONT); }
inline Bitmap* LookupBitmap(HGDIOBJ h) { return LookupAs<Bitmap>(h, OBJ_BITMAP); }
inline Region* LookupRegion(HGDIOBJ h) { return LookupAs<Region>(h, OBJ_REGION); }
inline Palette* LookupPalette(HGDIOBJ h) { return LookupAs<Palette>(h, OBJ_PAL); }
template <class T>
HGDIOBJ HandleOf(T* object) {
  return static_cast<Object*>(object);
}

// Stock objects and the objects a new DC starts with.
Object* Stock(int index);
Bitmap* NewDefaultBitmap();

// Fonts: the Qt font for a description, with face names mapped onto installed faces.
QFont MapFont(const LOGFONTW& description);
LOGFONTW StockFontDescription(int index);

// Dots per metre of every surface: 96 dots per inch.
constexpr int kDotsPerMeter = 3780;

// A 32-bit surface of the given size at 96 dpi, filled black.
QImage NewSurfaceImage(int width, int height);

// Converts a COLORREF (plain, PALETTEINDEX or PALETTERGB) to a Qt colour.
QColor ToQColor(COLORREF color, const Palette* palette);
COLORREF ToColorRef(QRgb rgb);

}  // namespace gdi
