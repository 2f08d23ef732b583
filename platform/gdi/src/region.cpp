// Regions and clipping. Regions are sets of pixels; a DC's clip region is kept in device
// units and intersected with by the clip calls, which answer the resulting complexity.
#include <QPainterPath>
#include <QPolygon>

#include "devicecontext.h"

using namespace gdi;

namespace {

// Creates, combines, queries and paints regions, and keeps a DC's clip up to date with the same
// set operations. Incoming rectangles pass through Area, which orders their sides and treats right
// and bottom as exclusive; ToRect is the way back. The rectangle clip calls shift logical
// coordinates by the DC's offset, work on EffectiveClip and store the outcome through SetClip,
// whose return value is the complexity. A clip that is not set means the whole surface, so the
// first exclusion creates one.
QRect Area(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

int Complexity(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN Adopt(const QRegion& region) { return static_cast<HRGN>(Register(std::make_unique<Region>(region))); }

// A shape's pixels as a region (the outline path filled).
QRegion PathRegion(const QPainterPath& path) { return QRegion(path.toFillPolygon().toPolygon()); }

// The DC's clip, or its whole surface when it has none.
QRegion EffectiveClip(const DeviceContext& dc) { return dc.state().clip ? *dc.state().clip : QRegion(dc.bounds()); }

int SetClip(DeviceContext& dc, const QRegion& clip) {
  dc.state().clip = clip;
  return Complexity(clip);
}

// Adds the width to left because QRect's right() is one less than the exclusive edge: left 10 and
// width 10 give 20, where right() is 19.
RECT ToRect(const QRect& rect) { return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return Adopt(QRegion(Area(left, top, right, bottom))); }

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return Adopt(QRegion(Area(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  QPainterPath path;
  // The ellipse sizes are full diameters and Qt wants radii, so 20 becomes 10.0; signs are
  // ignored.
  path.addRoundedRect(Area(left, top, right, bottom), qAbs(ellipseWidth) / 2.0, qAbs(ellipseHeight) / 2.0);
  return Adopt(PathRegion(path));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3) return nullptr;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  return Adopt(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  Region* target = LookupRegion(dest);
  Region* first = LookupRegion(source1);
  if (!target || !first) return ERROR;
  // A copy needs no second source, so source2 is not looked up and may be null.
  if (mode == RGN_COPY) {
    target->region = first->region;
    return Complexity(target->region);
  }
  Region* second = LookupRegion(source2);
  if (!second) return ERROR;
  switch (mode) {
    // Each operation builds a new region before assigning it, so dest may also be one of the
    // sources. An unknown mode leaves dest as it was.
    case RGN_AND: target->region = first->region.intersected(second->region); break;
    case RGN_OR: target->region = first->region.united(second->region); break;
    case RGN_XOR: target->region = first->region.xored(second->region); break;
    case RGN_DIFF: target->region = first->region.subtracted(second->region); break;
    default: return ERROR;
  }
  return Complexity(target->region);
}

BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  Region* region = LookupRegion(handle);
  if (!region) return FALSE;
  region->region = QRegion(Area(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN handle, int dx, int dy) {
  Region* region = LookupRegion(handle);
  if (!region) return ERROR;
  region->region.translate(dx, dy);
  return Complexity(region->region);
}

int GetRgnBox(HRGN handle, LPRECT box) {
  Region* region = LookupRegion(handle);
  if (!region || !box) return ERROR;
  *box = region->region.isEmpty() ? RECT{0, 0, 0, 0} : ToRect(region->region.boundingRect());
  return Complexity(region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
  Region* region = LookupRegion(handle);
  return region && region->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* rect) {
  Region* region = LookupRegion(handle);
  if (!region || !rect) return FALSE;
  return region->region.intersects(Area(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN first, HRGN second) {
  Region* a = LookupRegion(first);
  Region* b = LookupRegion(second);
  return a && b && a->region == b->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  DeviceContext* dc = LookupDC(hdc);
  Region* area = LookupRegion(region);
  Brush* fill = LookupBrush(brush);
  if (!dc || !area || !fill) return FALSE;
  DcPainter painter(*dc);
  if (!painter.active() || fill->log.lbStyle == BS_NULL) return TRUE;
  // FillBrush takes no argument, so the requested brush is put in the DC's state for that call
  // alone. The old one must go back, or later shapes would fill with this brush.
  Brush* previous = std::exchange(dc->state().brush, fill);
  const QBrush qbrush = painter.FillBrush();
  dc->state().brush = previous;
  // The clip gives the fill its shape, as fillRect covers the whole bounding box. IntersectClip
  // narrows a clip already on the painter instead of replacing it.
  painter->setClipRegion(area->region, Qt::IntersectClip);
  painter->fillRect(area->region.boundingRect(), qbrush);
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
  DeviceContext* dc = LookupDC(hdc);
  Region* area = LookupRegion(region);
  if (!dc || !area) return FALSE;
  DcPainter painter(*dc);
  if (!painter.active()) return TRUE;
  painter->setClipRegion(area->region, Qt::IntersectClip);
  // This mode flips the destination and ignores the source colour, so white has no effect on the
  // result and a second call restores the pixels.
  painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  painter->fillRect(area->region.boundingRect(), Qt::white);
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN handle) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // A null handle removes the clip, while a non-null handle that is not a region is an error and
  // leaves the clip alone.
  if (!handle) {
    dc->state().clip.reset();
    return SIMPLEREGION;
  }
  Region* region = LookupRegion(handle);
  if (!region) return ERROR;
  return SetClip(*dc, region->region);  // a copy: the region stays the caller's
}

int GetClipRgn(HDC hdc, HRGN handle) {
  DeviceContext* dc = LookupDC(hdc);
  Region* region = LookupRegion(handle);
  // The answers are -1 for a bad handle, 0 for no clip, with the region untouched, and 1 once the
  // clip has been copied.
  if (!dc || !region) return -1;
  if (!dc->state().clip) return 0;
  region->region = *dc->state().clip;
  return 1;
}

int GetClipBox(HDC hdc, LPRECT box) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !box) return ERROR;
  // The clip may reach past the surface, for example after OffsetClipRgn, so it is cut to the
  // bounds before it is measured.
  const QRegion visible = EffectiveClip(*dc).intersected(dc->bounds());
  if (visible.isEmpty()) {
    *box = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  *box = ToRect(visible.boundingRect().translated(-dc->Offset()));
  return Complexity(visible);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // With an offset of (5, 0), a rectangle from 0 to 10 covers device columns 5 to 14.
  const QRect area = Area(left, top, right, bottom).translated(dc->Offset());
  return SetClip(*dc, EffectiveClip(*dc).intersected(area));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  const QRect area = Area(left, top, right, bottom).translated(dc->Offset());
  return SetClip(*dc, EffectiveClip(*dc).subtracted(area));
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return ERROR;
  // Without a clip there is nothing to move, and the whole surface stays drawable.
  if (!dc->state().clip) return SIMPLEREGION;
  dc->state().clip->translate(dx, dy);
  return Complexity(*dc->state().clip);
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDC(hdc);
  return dc && EffectiveClip(*dc).contains(dc->ToDevice(x, y)) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !rect) return FALSE;
  const QRect area = Area(rect->left, rect->top, rect->right, rect->bottom).translated(dc->Offset());
  return EffectiveClip(*dc).intersects(area) ? TRUE : FALSE;
}
