// Device contexts: the handle table, selection with save and restore, the painter that
// each drawing call opens, attributes, coordinates and device capabilities.
#include "devicecontext.h"

#include <QGuiApplication>
#include <QScreen>

#include "handletable.h"

#include "gdisurface.h"

namespace gdi {
namespace {

// Device capabilities: a 96-dpi true-colour display.
constexpr int kDpi = 96;
constexpr int kBitsPerPixel = 32;
// Stands in for the screen when there is no GUI application or no primary screen.
constexpr QSize kFallbackScreen(1024, 768);

QSize ScreenSize() {
  // The cast gives null both for no application and for a QCoreApplication without a GUI.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = app->primaryScreen()) return screen->geometry().size();
  }
  return kFallbackScreen;
}

// Each kind of object that Select can store must be compared here, or AnyDCHolds would report it
// as free while a DC still points to it.
bool Refers(const DcState& state, const Object* object) {
  return state.pen == object || state.brush == object || state.font == object ||
         state.bitmap == object || state.palette == object;
}

// Pen mixes (SetROP2): the Qt composition that gives each one.
QPainter::CompositionMode MixComposition(int mode) {
  switch (mode) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    // Takes R2_COPYPEN, the plain overwrite. R2_NOP does not get this far, because ApplyMixMode
    // returns before asking.
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Cosmetic pen styles: dash patterns in pixels.
QVector<qreal> DashPattern(UINT style) {
  // Lengths alternate between dash and gap. Qt counts them in pen widths, which equals pixels
  // because LinePen uses them only at width 1.
  switch (style) {
    case PS_DASH: return {6, 2};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {6, 2, 1, 2};
    case PS_DASHDOTDOT: return {6, 2, 1, 2, 1, 2};
    // An empty pattern tells LinePen to leave the pen solid.
    default: return {};
  }
}

Qt::BrushStyle HatchStyle(ULONG_PTR hatch) {
  switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
  }
}

}  // namespace

// Starting from stock objects means each drawing attribute is usable before anything is selected.
DeviceContext::DeviceContext(Kind kind, QPaintDevice* device) : kind_(kind), external_(device) {
  state_.pen = static_cast<Pen*>(Stock(BLACK_PEN));
  state_.brush = static_cast<Brush*>(Stock(WHITE_BRUSH));
  state_.font = static_cast<Font*>(Stock(SYSTEM_FONT));
  state_.palette = static_cast<Palette*>(Stock(DEFAULT_PALETTE));
  // The first bitmap is remembered separately from the selected one, so DeleteDC can still find it
  // after another has been selected.
  if (kind == Kind::Memory) state_.bitmap = ownBitmap_ = NewDefaultBitmap();
}


// A memory DC draws on whichever bitmap is selected at the moment, so the result must not be kept
// across a Select or Restore. An information DC has no device and gives null.
QPaintDevice* DeviceContext::device() const {
  if (kind_ == Kind::Memory) return state_.bitmap ? &state_.bitmap->image : nullptr;
  return external_;
}

QImage* DeviceContext::image() const {
  QPaintDevice* surface = device();
  // The device type is checked before the downcast, since an external device may be something
  // other than an image.
  if (surface && surface->devType() == QInternal::Image) return static_cast<QImage*>(surface);
  return nullptr;
}

QRect DeviceContext::bounds() const {
  // There is no surface to measure, so the screen's size is used.
  if (kind_ == Kind::Information) return QRect(QPoint(0, 0), ScreenSize());
  QPaintDevice* surface = device();
  return surface ? QRect(0, 0, surface->width(), surface->height()) : QRect();
}

// With MM_TEXT as the only mapping mode, the whole transform is this shift. A viewport origin of
// (10, 10) and a window origin of (0, 50) give (10, -40), so logical (0, 50) lands on device (10,
// 10).
QPoint DeviceContext::Offset() const {
  return QPoint(state_.viewportOrigin.x - state_.windowOrigin.x, state_.viewportOrigin.y - state_.windowOrigin.y);
}

QPoint DeviceContext::ToDevice(int x, int y) const { return QPoint(x, y) + Offset(); }
QPoint DeviceContext::ToLogical(int x, int y) const { return QPoint(x, y) - Offset(); }

// Returns the object replaced, or null when the selection is refused and the state is unchanged.
// The object must not be null, as its type is read at once.
Object* DeviceContext::Select(Object* object) {
  switch (object->type) {
    case OBJ_PEN: return std::exchange(state_.pen, static_cast<Pen*>(object));
    case OBJ_BRUSH: return std::exchange(state_.brush, static_cast<Brush*>(object));
    case OBJ_FONT: return std::exchange(state_.font, static_cast<Font*>(object));
    case OBJ_BITMAP: {
      // Only a memory DC takes a bitmap, and a bitmap lives in one DC at a time.
      if (kind_ != Kind::Memory) return nullptr;
      // Selecting the current bitmap again is allowed; without the first test this DC's own hold
      // on it would refuse it.
      if (object != state_.bitmap && AnyDCHolds(object)) return nullptr;
      return std::exchange(state_.bitmap, static_cast<Bitmap*>(object));
    }
    default: return nullptr;
  }
}

// Saved states count as well, because Restore would bring their pointers back into use.
bool DeviceContext::Holds(const Object* object) const {
  if (Refers(state_, object)) return true;
  for (const DcState& saved : saved_)
    if (Refers(saved, object)) return true;
  return false;
}

// The returned level is the number of saves so far, so the first save is level 1.
int DeviceContext::Save() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool DeviceContext::Restore(int level) {
  // A negative level counts back from the newest save.
  const int count = static_cast<int>(saved_.size());
  // With three saves, -1 gives 3, the newest, and -3 gives 1. Level 0 stays 0 and is refused
  // below.
  const int target = level < 0 ? count + level + 1 : level;
  if (target < 1 || target > count) return false;
  state_ = saved_[static_cast<size_t>(target - 1)];
  // Drops the restored save and all newer ones: restoring level 2 of 3 leaves only the first. The
  // state has to be copied out before this.
  saved_.resize(static_cast<size_t>(target - 1));
  return true;
}

// The table takes ownership, and the DC lives until DestroyDC removes it.
HDC RegisterDC(std::unique_ptr<DeviceContext> dc) {
  return static_cast<HDC>(TableOf<DeviceContext>().Add(std::move(dc)));
}

DeviceContext* LookupDC(HDC hdc) { return TableOf<DeviceContext>().Find(hdc); }

bool DestroyDC(HDC hdc) { return TableOf<DeviceContext>().Remove(hdc) != nullptr; }

bool AnyDCHolds(const Object* object) {
  return TableOf<DeviceContext>().Any([object](const DeviceContext& dc) { return dc.Holds(object); });
}

// Opens a painter for one drawing call. If there is no surface or Qt cannot start on it, the
// painter stays inactive, which callers must check before drawing.
DcPainter::DcPainter(DeviceContext& dc) : dc_(dc) {
  QPaintDevice* surface = dc.device();
  if (!surface || !painter_.begin(surface)) return;
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // The clip is set before the translation, so its region is taken in device coordinates and does
  // not move with the origins.
  if (dc.state().clip) painter_.setClipRegion(*dc.state().clip);
  // From here on callers draw in logical coordinates.
  painter_.translate(dc.Offset());
}

// False means R2_NOP: the caller must draw nothing at all.
bool DcPainter::ApplyMixMode() {
  const int mode = dc_.state().mixMode;
  if (mode == R2_NOP) return false;
  painter_.setCompositionMode(MixComposition(mode));
  return true;
}

bool DcPainter::HasPen() const {
  const Pen* pen = dc_.state().pen;
  return pen && (pen->log.lopnStyle & PS_STYLE_MASK) != PS_NULL;
}

bool DcPainter::HasBrush() const {
  const Brush* brush = dc_.state().brush;
  return brush && brush->log.lbStyle != BS_NULL;
}

// Reads the pen without a null check, so HasPen must have answered true first.
QPen DcPainter::LinePen() const {
  const LOGPEN& log = dc_.state().pen->log;
  const UINT style = log.lopnStyle & PS_STYLE_MASK;
  QPen pen(dc_.Color(log.lopnColor));
  // A width of 0 or 1 gives the one-pixel pen, the only kind that can be dashed.
  if (log.lopnWidth.x <= 1) {
    // Cosmetic one-pixel pen; the last pixel of a line is not drawn.
    pen.setWidth(1);
    // A cosmetic pen keeps its width whatever transform the painter has.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QVector<qreal> dashes = DashPattern(style);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
  } else {
    // Wide pens draw solid with round ends whatever their style.
    pen.setWidth(log.lopnWidth.x);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  return pen;
}

// HasBrush must have answered true first: the brush is used without a null check, and BS_NULL
// would fall through to a solid fill.
QBrush DcPainter::FillBrush() const {
  const Brush* brush = dc_.state().brush;
  switch (brush->log.lbStyle) {
    case BS_HATCHED: return QBrush(dc_.Color(brush->log.lbColor), HatchStyle(brush->log.lbHatch));
    case BS_PATTERN: return QBrush(brush->pattern);
    default: return QBrush(dc_.Color(brush->log.lbColor));
  }
}

}  // namespace gdi

using namespace gdi;

namespace {

DeviceContext* DC(HDC hdc) { return LookupDC(hdc); }

// Replaces one attribute and answers the previous value, or the failure value.
template <class T, class U>
T Exchange(HDC hdc, T DcState::*field, U value, T failure) {
  DeviceContext* dc = DC(hdc);
  if (!dc) return failure;
  // The cast lets a caller pass a value whose type differs from the field's. No range check is
  // made here; setters that need one do it beforehand.
  return std::exchange(dc->state().*field, static_cast<T>(value));
}

template <class T>
T Read(HDC hdc, T DcState::*field, T failure) {
  DeviceContext* dc = DC(hdc);
  return dc ? dc->state().*field : failure;
}

BOOL MoveOrigin(HDC hdc, POINT DcState::*field, int x, int y, bool relative, LPPOINT previous) {
  DeviceContext* dc = DC(hdc);
  if (!dc) return FALSE;
  POINT& origin = dc->state().*field;
  // Stored before the change, so it is the old origin in both the absolute and the relative case.
  // Callers may pass null if they don't need it.
  if (previous) *previous = origin;
  // From (10, 20), a relative move by (5, -5) gives (15, 15), while an absolute one gives (5, -5).
  origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
  return TRUE;
}

BOOL ReadOrigin(HDC hdc, POINT DcState::*field, LPPOINT origin) {
  DeviceContext* dc = DC(hdc);
  // Unlike in MoveOrigin, the output pointer is required here.
  if (!dc || !origin) return FALSE;
  *origin = dc->state().*field;
  return TRUE;
}

BOOL Transform(HDC hdc, LPPOINT points, int count, int sign) {
  DeviceContext* dc = DC(hdc);
  if (!dc || (count > 0 && !points)) return FALSE;
  // The sign picks the direction: 1 adds the offset for LPtoDP, -1 takes it away for DPtoLP.
  const QPoint offset = dc->Offset() * sign;
  for (int i = 0; i < count; ++i) {
    points[i].x += offset.x();
    points[i].y += offset.y();
  }
  return TRUE;
}

}  // namespace

// The given DC is only checked for being valid and nothing is copied from it. Null is accepted,
// and the new DC starts with its own default bitmap either way.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !DC(hdc)) return nullptr;
  return RegisterDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Memory, nullptr));
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
  // Only the display exists; its DC measures and answers capabilities but shows nothing.
  static constexpr char16_t kDisplay[] = u"DISPLAY";
  if (!driver) return nullptr;
  // The count of 8 includes the terminator, so a longer name such as DISPLAY1 fails at index 7. A
  // shorter one fails at its own terminator, before anything past it is read.
  for (size_t i = 0; i < sizeof kDisplay / sizeof kDisplay[0]; ++i) {
    // Lower-case ASCII letters are raised by subtracting 32, so the name matches in either case.
    const char16_t c = driver[i] >= u'a' && driver[i] <= u'z' ? driver[i] - 32 : driver[i];
    if (c != kDisplay[i]) return nullptr;
  }
  return RegisterDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Information, nullptr));
}

// The DC keeps the pointer without owning it, so the device must outlive the DC. The cast from
// void does not adjust addresses: callers must convert to QPaintDevice* first, which matters for
// classes such as QWidget that have several bases.
HDC GdiCreatePaintDeviceDC(void* paintDevice) {
  if (!paintDevice) return nullptr;
  return RegisterDC(std::make_unique<DeviceContext>(DeviceContext::Kind::PaintDevice,
                                                    static_cast<QPaintDevice*>(paintDevice)));
}

// The argument must really point to a QImage, which stays the caller's and must outlive the DC.
HDC GdiCreateImageDC(void* image) {
  if (!image) return nullptr;
  return RegisterDC(std::make_unique<DeviceContext>(DeviceContext::Kind::Image, static_cast<QImage*>(image)));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = DC(hdc);
  if (!dc) return FALSE;
  // The 1x1 bitmap a memory DC was born with goes with it.
  Bitmap* own = dc->ownBitmap();
  // Frees the DC, so its bitmap pointer had to be read beforehand.
  DestroyDC(hdc);
  // Checked after the DC is gone, so its own hold no longer counts. The bitmap is kept if another
  // DC has it selected or saved.
  if (own && !AnyDCHolds(own)) Unregister(own);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = DC(hdc);
  return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int level) {
  DeviceContext* dc = DC(hdc);
  return dc && dc->Restore(level) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = DC(hdc);
  if (!dc) return 0;
  const QSize screen = ScreenSize();
  // A memory DC answers with the screen's size, not that of its selected bitmap.
  const QSize surface = dc->kind() == DeviceContext::Kind::Memory ? screen : dc->bounds().size();
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES:
    case DESKTOPHORZRES: return surface.width();
    case VERTRES:
    case DESKTOPVERTRES: return surface.height();
    // Pixels to millimetres at 25.4 per inch, in whole numbers: 1024 * 254 / 960 gives 270,
    // rounded down.
    case HORZSIZE: return surface.width() * 254 / (kDpi * 10);
    case VERTSIZE: return surface.height() * 254 / (kDpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case BITSPIXEL: return dc->monochrome() ? 1 : kBitsPerPixel;
    case PLANES: return 1;
    // The usual answer for devices with more than 8 bits per pixel.
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel, about 50.9, rounded up.
    case ASPECTXY: return 51;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case COLORRES: return 24;
    default: return 0;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DcState::backgroundColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DcState::backgroundColor, CLR_INVALID); }
int GetBkMode(HDC hdc) { return Read(hdc, &DcState::backgroundMode, 0); }
int GetPolyFillMode(HDC hdc) { return Read(hdc, &DcState::polyFillMode, 0); }
int GetROP2(HDC hdc) { return Read(hdc, &DcState::mixMode, 0); }
// Zero is a valid alignment (left and top), so failure needs GDI_ERROR to be told apart.
UINT GetTextAlign(HDC hdc) { return Read(hdc, &DcState::textAlign, static_cast<UINT>(GDI_ERROR)); }
int GetStretchBltMode(HDC hdc) { return Read(hdc, &DcState::stretchMode, 0); }

int SetBkMode(HDC hdc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Exchange(hdc, &DcState::backgroundMode, mode, 0);
}

int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Exchange(hdc, &DcState::polyFillMode, mode, 0);
}

int SetROP2(HDC hdc, int mode) {
  // Zero is outside the valid range and so can serve as the failure value. The check also keeps
  // unknown mixes from reaching MixComposition.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return Exchange(hdc, &DcState::mixMode, mode, 0);
}

UINT SetTextAlign(HDC hdc, UINT align) { return Exchange(hdc, &DcState::textAlign, align, static_cast<UINT>(GDI_ERROR)); }

int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Exchange(hdc, &DcState::stretchMode, mode, 0);
}

int SetMapMode(HDC hdc, int mode) {
  // Only MM_TEXT: other modes are refused and the DC keeps drawing in pixels.
  if (!DC(hdc) || mode != MM_TEXT) return 0;
  // The previous mode can only have been MM_TEXT, so this is also the correct old value.
  return MM_TEXT;
}

int GetMapMode(HDC hdc) { return DC(hdc) ? MM_TEXT : 0; }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return MoveOrigin(hdc, &DcState::viewportOrigin, x, y, false, previous);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  return MoveOrigin(hdc, &DcState::viewportOrigin, dx, dy, true, previous);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) { return ReadOrigin(hdc, &DcState::viewportOrigin, origin); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  return MoveOrigin(hdc, &DcState::windowOrigin, x, y, false, previous);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  return MoveOrigin(hdc, &DcState::windowOrigin, dx, dy, true, previous);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) { return ReadOrigin(hdc, &DcState::windowOrigin, origin); }
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) { return Transform(hdc, points, count, 1); }
BOOL DPtoLP(HDC hdc, LPPOINT points, int count) { return Transform(hdc, points, count, -1); }

// The last argument is ignored. The result is the previous palette's handle; an unknown DC or
// palette gives null and changes nothing.
HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL) {
  DeviceContext* dc = DC(hdc);
  Palette* palette = LookupPalette(handle);
  if (!dc || !palette) return nullptr;
  return static_cast<HPALETTE>(HandleOf(std::exchange(dc->state().palette, palette)));
}

UINT RealizePalette(HDC hdc) {
  // True-colour surfaces need no mapping: realising reports the entries as in place.
  DeviceContext* dc = DC(hdc);
  if (!dc || !dc->state().palette) return GDI_ERROR;
  // The count is that of the selected palette's entries; nothing in the DC changes.
  return static_cast<UINT>(dc->state().palette->entries.size());
}
