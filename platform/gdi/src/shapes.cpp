// Lines and shapes: the current position, pen outlines and brush fills, single pixels.
// A shape's outline covers its rectangle less the right column and bottom row, as GDI's.
#include <QPolygon>

#include "devicecontext.h"

using namespace gdi;

namespace {

// The area a shape occupies from a GDI rectangle (right and bottom exclusive).
QRect ShapeRect(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // One is taken off each size because a one-pixel outline in Qt reaches one pixel past the
  // QRect's size: 0 to 10 gives width 9, and the outline covers columns 0 to 9.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

QPolygon ToPolygon(const POINT* points, int count) {
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  return polygon;
}

// Runs one drawing with the DC's painter set up; succeeds without drawing on a DC that
// has no surface or whose mix draws nothing.
template <class Draw>
BOOL WithPainter(HDC hdc, Draw draw) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  DcPainter painter(*dc);
  // The order matters: ApplyMixMode is reached only with an active painter.
  if (painter.active() && painter.ApplyMixMode()) draw(painter, *dc);
  return TRUE;
}

// Shape is a callable that receives the painter, so the callers below only choose the geometry.
template <class Shape>
BOOL FillAndStroke(HDC hdc, Shape shape) {
  return WithPainter(hdc, [&](DcPainter& painter, DeviceContext&) { painter.FillAndStroke(shape); });
}

template <class Shape>
BOOL Stroke(HDC hdc, Shape shape) {
  return WithPainter(hdc, [&](DcPainter& painter, DeviceContext&) { painter.Stroke(shape); });
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  // Written before the move, so it gets the old position.
  if (previous) *previous = dc->state().position;
  dc->state().position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc || !position) return FALSE;
  *position = dc->state().position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return FALSE;
  const QPoint from(dc->state().position.x, dc->state().position.y);
  const QPoint to(x, y);
  // The start was saved above, so the position can move now; it moves even when nothing gets
  // drawn, and the next LineTo continues from here.
  dc->state().position = POINT{x, y};
  return Stroke(hdc, [&](QPainter& p) { p.drawLine(from, to); });
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  // Two points make one segment, the least that can be drawn. The current position is neither used
  // nor changed.
  if (!points || count < 2) return FALSE;
  const QPolygon polyline = ToPolygon(points, count);
  return Stroke(hdc, [&](QPainter& p) { p.drawPolyline(polyline); });
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = LookupDC(hdc);
  // The DC is looked up here as well as in WithPainter because its fill mode is needed to build
  // the drawing.
  if (!dc || !points || count < 2) return FALSE;
  const QPolygon polygon = ToPolygon(points, count);
  const Qt::FillRule rule = dc->state().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  return FillAndStroke(hdc, [&](QPainter& p) { p.drawPolygon(polygon, rule); });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  const QRect area = ShapeRect(left, top, right, bottom);
  return FillAndStroke(hdc, [&](QPainter& p) { p.drawRect(area); });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  const QRect area = ShapeRect(left, top, right, bottom);
  return FillAndStroke(hdc, [&](QPainter& p) { p.drawEllipse(area); });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  const QRect area = ShapeRect(left, top, right, bottom);
  // Halves the corner ellipse's diameters into radii: a width of 15 gives 7.5. AbsoluteSize makes
  // Qt read them as lengths, not percentages.
  const qreal rx = qAbs(ellipseWidth) / 2.0;
  const qreal ry = qAbs(ellipseHeight) / 2.0;
  return FillAndStroke(hdc, [&](QPainter& p) { p.drawRoundedRect(area, rx, ry, Qt::AbsoluteSize); });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DeviceContext* dc = LookupDC(hdc);
  if (!dc) return CLR_INVALID;
  const QPoint device = dc->ToDevice(x, y);
  // The surface and clip are in device units, so the test uses the converted point, while the
  // painter below is given the logical one.
  if (!dc->bounds().contains(device) || (dc->state().clip && !dc->state().clip->contains(device))) return CLR_INVALID;
  const QColor resolved = dc->Color(color);
  DcPainter painter(*dc);
  if (painter.active()) painter->fillRect(QRect(x, y, 1, 1), resolved);
  // Answers the colour the DC resolved, which can differ from the one asked for.
  return RGB(resolved.red(), resolved.green(), resolved.blue());
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = LookupDC(hdc);
  // Reading needs stored pixels, so a DC without an image gives CLR_INVALID.
  if (!dc || !dc->image()) return CLR_INVALID;
  const QPoint device = dc->ToDevice(x, y);
  if (!dc->image()->rect().contains(device) || (dc->state().clip && !dc->state().clip->contains(device)))
    return CLR_INVALID;
  return ToColorRef(dc->image()->pixel(device));
}
