// The window manager's drawing calls: filled, framed and inverted rectangles, focus
// rectangles, three-dimensional edges and the system colours with their brushes.
#include <array>
#include <mutex>
#include <optional>

#include "devicecontext.h"
#include "userdraw.h"

using namespace gdi;

namespace {

// The system colours: a light desktop theme of this suite's own choosing.
constexpr int kSysColorCount = COLOR_MENUBAR + 1;
// The entries sit in the numeric order of the COLOR_ constants, because both GetSysColor and
// GetSysColorBrush index by position. A colour inserted or dropped in the middle would shift those
// after it, so index 25 keeps its slot even though it is unused. An entry left off the end would
// compile and read as 0, which is black.
constexpr std::array<COLORREF, kSysColorCount> kSysColors{
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 99, 177),     // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(67, 78, 84),     // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25 (unused)
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),    // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

// A brush argument may be a system colour index plus one instead of a handle.
Brush* ResolveBrush(HBRUSH handle) {
  // COLOR_WINDOW is 5, so a caller passing COLOR_WINDOW + 1 arrives here as 6 and gets the brush
  // of index 5. Values 1 to 31 are taken as colours, so a real handle must not fall in that range.
  // Zero skips this branch and goes to the ordinary lookup.
  const auto value = reinterpret_cast<uintptr_t>(handle);
  if (value >= 1 && value <= kSysColorCount) return LookupBrush(GetSysColorBrush(static_cast<int>(value - 1)));
  return LookupBrush(handle);
}

// A RECT excludes its right and bottom edges, while a QRect built from two points includes both.
// {2, 3, 5, 7} becomes the corners (2, 3) and (4, 6), 3 wide and 4 high. An empty RECT gives a
// QRect that is not valid, which FillAreas uses to skip it.
QRect Inner(const RECT& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

// Fills logical rectangles with a brush, ignoring the pen and the mix mode.
BOOL FillAreas(HDC hdc, HBRUSH handle, std::initializer_list<QRect> areas) {
  DeviceContext* dc = LookupDC(hdc);
  Brush* brush = ResolveBrush(handle);
  if (!dc || !brush) return FALSE;
  DcPainter painter(*dc);
  // With nothing to draw on, or with the null brush, the call still succeeds; only an unknown DC
  // or brush gives FALSE.
  if (!painter.active() || brush->log.lbStyle == BS_NULL) return TRUE;
  // FillBrush takes no argument, so the wanted brush is put in the DC's state just for that call.
  // The caller's selected brush goes back before the filling starts, so FillRect and FrameRect
  // leave the selection as it was.
  Brush* previous = std::exchange(dc->state().brush, brush);
  const QBrush fill = painter.FillBrush();
  dc->state().brush = previous;
  for (const QRect& area : areas)
    if (area.isValid()) painter->fillRect(area, fill);
  return TRUE;
}

// One ring of an edge: light top-left lines, then dark bottom-right lines over them.
struct Ring {
  // Both fields hold COLOR_ indexes rather than colour values; DrawRing looks them up.
  int topLeft;
  int bottomRight;
};

// The raised bit is tested first, so it wins when an edge carries both. Neither bit means no ring,
// and DrawEdge then neither draws nor shrinks for it.
std::optional<Ring> RingOf(UINT edge, UINT raised, UINT sunken, Ring raisedRing, Ring sunkenRing) {
  if (edge & raised) return raisedRing;
  if (edge & sunken) return sunkenRing;
  return std::nullopt;
}

QColor SysQColor(int index) {
  // The index is not checked here, so callers must pass a COLOR_ constant from the table.
  const COLORREF color = kSysColors[static_cast<size_t>(index)];
  return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// Draws the ring's sides (when there is a painter) and moves them one pixel inwards.
void DrawRing(QPainter* painter, RECT& rect, const Ring& ring, UINT sides) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // An empty rectangle is left as it is, so a ring cannot push the sides further past each other.
  if (width <= 0 || height <= 0) return;
  if (painter) {
    const QColor light = SysQColor(ring.topLeft);
    const QColor dark = SysQColor(ring.bottomRight);
    if (sides & BF_LEFT) painter->fillRect(QRect(rect.left, rect.top, 1, height), light);
    if (sides & BF_TOP) painter->fillRect(QRect(rect.left, rect.top, width, 1), light);
    if (sides & BF_RIGHT) painter->fillRect(QRect(rect.right - 1, rect.top, 1, height), dark);
    if (sides & BF_BOTTOM) painter->fillRect(QRect(rect.left, rect.bottom - 1, width, 1), dark);
  }
  // The sides move even without a painter, so DrawEdge can report the adjusted rectangle for a DC
  // that cannot be drawn on. Only the sides asked for move: with all four, {0, 0, 10, 10} becomes
  // {1, 1, 9, 9}.
  if (sides & BF_LEFT) ++rect.left;
  if (sides & BF_TOP) ++rect.top;
  if (sides & BF_RIGHT) --rect.right;
  if (sides & BF_BOTTOM) --rect.bottom;
}

}  // namespace

DWORD GetSysColor(int index) {
  // An index out of range gives 0, which a caller cannot tell from a black entry.
  return index >= 0 && index < kSysColorCount ? kSysColors[static_cast<size_t>(index)] : 0;
}

HBRUSH GetSysColorBrush(int index) {
  static std::mutex lock;
  static std::array<HBRUSH, kSysColorCount> brushes{};
  if (index < 0 || index >= kSysColorCount) return nullptr;
  // The brushes are made on first use and shared by the whole process, so the lock covers both the
  // test and the creation. Without it two threads could each register a brush for the same index.
  std::lock_guard<std::mutex> guard(lock);
  HBRUSH& brush = brushes[static_cast<size_t>(index)];
  if (!brush) {
    auto object = std::make_unique<Brush>(LOGBRUSH{BS_SOLID, kSysColors[static_cast<size_t>(index)], 0});
    // The mark is set before Register takes over the object, so the brush is never reachable by
    // handle without it.
    object->stock = true;
    brush = static_cast<HBRUSH>(Register(std::move(object)));
  }
  return brush;
}

// The test of rect comes first so that a null pointer is never dereferenced; it gives 0.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) { return rect && FillAreas(hdc, brush, {Inner(*rect)}); }

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  // An empty rectangle counts as success with nothing drawn, while a null one gives 0.
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return rect != nullptr;
  const int width = rect->right - rect->left;
  const int height = rect->bottom - rect->top;
  // The frame lies inside the rectangle as four strips one logical unit thick. The strips share
  // their corners, which are filled twice with the same brush.
  return FillAreas(hdc, brush,
                   {QRect(rect->left, rect->top, width, 1), QRect(rect->left, rect->bottom - 1, width, 1),
                    QRect(rect->left, rect->top, 1, height), QRect(rect->right - 1, rect->top, 1, height)});
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect) return FALSE;
  DcPainter painter(*dc);
  if (!painter.active()) return TRUE;
  // This mode inverts what is already there and ignores the source colour, so the white below only
  // marks which pixels take part. A second call with the same rectangle restores them.
  painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  painter->fillRect(Inner(*rect), Qt::white);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  // Every other pixel of the border inverted: drawing it twice removes it.
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect) return FALSE;
  DcPainter painter(*dc);
  if (!painter.active() || rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  QPolygon dots;
  for (int x = rect->left; x < rect->right; x += 2) dots << QPoint(x, rect->top) << QPoint(x, rect->bottom - 1);
  // The columns start two below the top and stop before the bottom row because the loop above has
  // already listed those rows. A corner listed twice would be inverted back and vanish.
  for (int y = rect->top + 2; y < rect->bottom - 1; y += 2) dots << QPoint(rect->left, y) << QPoint(rect->right - 1, y);
  painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  QPen pen(Qt::white);
  // A cosmetic pen stays one device pixel wide whatever the DC's mapping, so the dots do not grow
  // with the scale.
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->drawPoints(dots);
  return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect) return FALSE;
  // The rings shrink this copy; the caller's rectangle changes only when BF_ADJUST asks for it.
  RECT inside = *rect;
  const bool flat = flags & (BF_FLAT | BF_MONO);
  const Ring outerFlat{flags & BF_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW,
                       flags & BF_MONO ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW};
  const Ring innerFlat{flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE, flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE};
  // A flat or mono edge looks only at whether an outer ring is wanted, since raised and sunken
  // look the same there. Otherwise RingOf picks the colours, with light and dark swapped between
  // raised and sunken.
  const std::optional<Ring> outer =
      flat ? (edge & BDR_OUTER ? std::optional<Ring>(outerFlat) : std::nullopt)
           : RingOf(edge, BDR_RAISEDOUTER, BDR_SUNKENOUTER, Ring{COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                    Ring{COLOR_3DSHADOW, COLOR_3DHILIGHT});
  const std::optional<Ring> inner =
      flat ? (edge & BDR_INNER ? std::optional<Ring>(innerFlat) : std::nullopt)
           : RingOf(edge, BDR_RAISEDINNER, BDR_SUNKENINNER, Ring{COLOR_3DHILIGHT, COLOR_3DSHADOW},
                    Ring{COLOR_3DDKSHADOW, COLOR_3DLIGHT});
  {
    DcPainter painter(*dc);
    QPainter* target = painter.active() ? &*painter : nullptr;
    // The outer ring goes first because it shrinks the rectangle in which the inner ring is drawn.
    // With both rings and all sides, {0, 0, 10, 10} ends as {2, 2, 8, 8}, and that is the area
    // BF_MIDDLE fills.
    if (outer) DrawRing(target, inside, *outer, flags);
    if (inner) DrawRing(target, inside, *inner, flags);
    if (target && (flags & BF_MIDDLE) && !IsRectEmpty(&inside)) target->fillRect(Inner(inside), SysQColor(COLOR_BTNFACE));
  }
  if (flags & BF_ADJUST) *rect = inside;
  return TRUE;
}

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dest, const RECT* source) {
  if (!dest || !source) return FALSE;
  *dest = *source;
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  // A negative amount shrinks. The new sides are computed as arguments before SetRect writes any
  // of them, so changing the rectangle in place is fine. {10, 10, 20, 20} inflated by 2 and 2
  // gives {8, 8, 22, 22}.
  return rect ? SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy) : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  return rect ? SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy) : FALSE;
}

// A null pointer counts as empty, and so does a rectangle whose sides have crossed.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT point) {
  // The right and bottom edges lie outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
  return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // The result is built apart from dest, so dest may be the same rectangle as a or b.
  const RECT result{qMax(a->left, b->left), qMax(a->top, b->top), qMin(a->right, b->right), qMin(a->bottom, b->bottom)};
  // Rectangles that only touch do not intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left 10
  // and right 10. Dest is then zeroed, and the && turns the success of SetRectEmpty into FALSE.
  if (IsRectEmpty(&result)) return SetRectEmpty(dest) && FALSE;
  *dest = result;
  return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
  if (!dest || !a || !b) return FALSE;
  // An empty rectangle adds nothing, wherever it lies: {0, 0, 0, 0} with {5, 5, 9, 9} gives {5, 5,
  // 9, 9}, not a box stretched to the origin. Two empty ones zero dest and give FALSE.
  if (IsRectEmpty(a)) return IsRectEmpty(b) ? SetRectEmpty(dest) && FALSE : CopyRect(dest, b);
  if (IsRectEmpty(b)) return CopyRect(dest, a);
  *dest = RECT{qMin(a->left, b->left), qMin(a->top, b->top), qMax(a->right, b->right), qMax(a->bottom, b->bottom)};
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  // The coordinates are compared as they stand, so two empty rectangles at different places are
  // not equal. Two null pointers are not equal either.
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
