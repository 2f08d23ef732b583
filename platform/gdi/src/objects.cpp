// Creating, selecting, describing and deleting GDI objects; the stock objects.
#include <array>
#include <cstring>
#include <mutex>

#include "devicecontext.h"

namespace gdi {
namespace {

// Builds pens, brushes, fonts and palettes, turns them into handles through Register, and finds
// them again through Lookup when a call selects, describes or deletes them. Stock objects are made
// on first request, cached for the process and flagged so that DeleteObject leaves them alone. The
// indirect creators do the validation, and CreatePen, CreateSolidBrush and CreateHatchBrush only
// fill a description and pass it on. Deletion depends on no device context still holding the
// object.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

LOGBRUSH SolidBrush(COLORREF color) { return LOGBRUSH{BS_SOLID, color, 0}; }
LOGPEN CosmeticPen(UINT style, COLORREF color) { return LOGPEN{style, POINT{1, 0}, color}; }

// The default logical palette: the sixteen VGA colours and four soft UI colours.
std::vector<PALETTEENTRY> DefaultPaletteEntries() {
  static constexpr BYTE kColours[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  std::vector<PALETTEENTRY> entries;
  for (const auto& c : kColours) entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  return entries;
}

std::unique_ptr<Object> MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH: return std::make_unique<Brush>(SolidBrush(RGB(255, 255, 255)));
    case LTGRAY_BRUSH: return std::make_unique<Brush>(SolidBrush(RGB(192, 192, 192)));
    case GRAY_BRUSH: return std::make_unique<Brush>(SolidBrush(RGB(128, 128, 128)));
    case DKGRAY_BRUSH: return std::make_unique<Brush>(SolidBrush(RGB(64, 64, 64)));
    case BLACK_BRUSH: return std::make_unique<Brush>(SolidBrush(RGB(0, 0, 0)));
    case NULL_BRUSH: return std::make_unique<Brush>(LOGBRUSH{BS_NULL, 0, 0});
    case WHITE_PEN: return std::make_unique<Pen>(CosmeticPen(PS_SOLID, RGB(255, 255, 255)));
    case BLACK_PEN: return std::make_unique<Pen>(CosmeticPen(PS_SOLID, RGB(0, 0, 0)));
    case NULL_PEN: return std::make_unique<Pen>(CosmeticPen(PS_NULL, 0));
    case DEFAULT_PALETTE: return std::make_unique<Palette>(DefaultPaletteEntries());
    // The font cases share one path: the description comes from the index and is then mapped to an
    // actual font, and both go into the object.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
      const LOGFONTW description = StockFontDescription(index);
      return std::make_unique<Font>(description, MapFont(description));
    }
    // Gaps in the numbering end here, and Stock then returns null without caching anything.
    default: return nullptr;
  }
}

// Size of the description GetObject writes for each object type.
int DescriptionSize(const Object& object) {
  switch (object.type) {
    case OBJ_PEN: return sizeof(LOGPEN);
    case OBJ_BRUSH: return sizeof(LOGBRUSH);
    case OBJ_FONT: return sizeof(LOGFONTW);
    case OBJ_BITMAP: return sizeof(BITMAP);
    case OBJ_PAL: return sizeof(WORD);
    // Zero marks a type GetObjectW cannot describe, such as a region.
    default: return 0;
  }
}

BITMAP DescribeBitmap(const Bitmap& bitmap) {
  BITMAP description{};
  description.bmWidth = bitmap.image.width();
  description.bmHeight = bitmap.image.height();
  description.bmPlanes = 1;
  description.bmBitsPixel = bitmap.monochrome ? 1 : 32;
  // Monochrome rows are rounded up to 16-bit words: 17 pixels give (17 + 15) / 16 * 2 = 4 bytes.
  // Colour rows take four bytes a pixel, so 5 pixels give 20.
  description.bmWidthBytes = bitmap.monochrome ? (bitmap.image.width() + 15) / 16 * 2 : bitmap.image.width() * 4;
  return description;
}

}  // namespace

// The lock covers both the check and the creation, so two threads asking for the same index get
// one object. The index is checked first because it addresses the array directly.
Object* Stock(int index) {
  static std::mutex lock;
  static std::array<Object*, kStockCount> stock{};
  if (index < 0 || index >= kStockCount) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!stock[index]) {
    std::unique_ptr<Object> object = MakeStock(index);
    if (!object) return nullptr;
    // Set before the object is registered, so its handle is never visible without the flag that
    // protects it from DeleteObject.
    object->stock = true;
    stock[index] = static_cast<Object*>(Register(std::move(object)));
  }
  return stock[index];
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  DeviceContext* dc = LookupDC(hdc);
  Object* object = Lookup(handle);
  if (!dc || !object) return nullptr;
  if (object->type == OBJ_REGION) {
    // Selecting a region sets the clip; the answer is the region's complexity.
    return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
  }
  return dc->Select(object);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return nullptr;
  const DcState& state = dc->state();
  switch (type) {
    case OBJ_PEN: return state.pen;
    case OBJ_BRUSH: return state.brush;
    case OBJ_FONT: return state.font;
    case OBJ_BITMAP: return state.bitmap;
    case OBJ_PAL: return state.palette;
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ handle) {
  Object* object = Lookup(handle);
  if (!object) return FALSE;
  // Deleting a stock object reports success but does nothing, since the cache in Stock keeps
  // pointing at it.
  if (object->stock) return TRUE;
  if (AnyDCHolds(object)) return FALSE;  // still selected: deleting it would leave the DC dangling
  Unregister(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
  if (const DeviceContext* dc = LookupDC(static_cast<HDC>(handle)))
    return dc->kind() == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
  Object* object = Lookup(handle);
  return object ? object->type : 0;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
  Object* object = Lookup(handle);
  if (!object) return 0;
  const int needed = DescriptionSize(*object);
  // With no buffer the caller learns the size to allocate, whatever size was passed.
  if (!buffer) return needed;
  if (size <= 0) return 0;
  // Every description starts at the union's first byte, so one memcpy serves all types.
  union {
    LOGPEN pen;
    LOGBRUSH brush;
    LOGFONTW font;
    BITMAP bitmap;
    WORD paletteCount;
  } description{};
  switch (object->type) {
    case OBJ_PEN: description.pen = static_cast<Pen*>(object)->log; break;
    case OBJ_BRUSH: description.brush = static_cast<Brush*>(object)->log; break;
    case OBJ_FONT: description.font = static_cast<Font*>(object)->log; break;
    case OBJ_BITMAP: description.bitmap = DescribeBitmap(*static_cast<Bitmap*>(object)); break;
    case OBJ_PAL: description.paletteCount = static_cast<WORD>(static_cast<Palette*>(object)->entries.size()); break;
    default: return 0;
  }
  // A short buffer gets the leading bytes only: with a 16-byte description and a size of 8, 8
  // bytes are copied and 8 is returned.
  const int copied = size < needed ? size : needed;
  std::memcpy(buffer, &description, static_cast<size_t>(copied));
  return copied;
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || (pen->lopnStyle & PS_STYLE_MASK) > PS_INSIDEFRAME) return nullptr;
  return static_cast<HPEN>(Register(std::make_unique<Pen>(*pen)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // A negative width becomes 0 and is accepted, so a width of -3 is stored as 0.
  const LOGPEN pen{static_cast<UINT>(style), POINT{width < 0 ? 0 : width, 0}, color};
  return CreatePenIndirect(&pen);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  // Patterns must be taken out first, because BS_PATTERN is above BS_HATCHED and the next test
  // would refuse it. For this style lbHatch carries a bitmap handle.
  if (brush->lbStyle == BS_PATTERN) return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
  if (brush->lbStyle > BS_HATCHED || (brush->lbStyle == BS_HATCHED && brush->lbHatch > HS_DIAGCROSS)) return nullptr;
  return static_cast<HBRUSH>(Register(std::make_unique<Brush>(*brush)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  const LOGBRUSH brush{BS_SOLID, color, 0};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  // A negative hatch turns into a huge unsigned value and is refused by the HS_DIAGCROSS limit.
  const LOGBRUSH brush{BS_HATCHED, color, static_cast<ULONG_PTR>(hatch)};
  return CreateBrushIndirect(&brush);
}

HBRUSH CreatePatternBrush(HBITMAP handle) {
  Bitmap* bitmap = LookupBitmap(handle);
  if (!bitmap) return nullptr;
  auto brush = std::make_unique<Brush>(LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(handle)});
  brush->pattern = bitmap->image.copy();  // the brush keeps its own pixels
  return static_cast<HBRUSH>(Register(std::move(brush)));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return nullptr;
  // palPalEntry is declared with one element but palNumEntries of them follow in memory, so the
  // caller's block must really hold that many.
  std::vector<PALETTEENTRY> entries(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(Register(std::make_unique<Palette>(std::move(entries))));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
  Palette* palette = LookupPalette(handle);
  if (!palette) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  // Subtracting start from size cannot wrap after the check above, whereas start + count could: 20
  // entries from 18 with a count of 5 give 2.
  const UINT copied = count < size - start ? count : size - start;
  std::copy_n(palette->entries.begin() + start, copied, entries);
  return copied;
}
