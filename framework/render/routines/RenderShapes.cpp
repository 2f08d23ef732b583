// Pens, brushes and fonts of the render context, and its plain shapes.
#include "render/routines/GdiSelection.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"

namespace {

// Width 0 stands for a dotted rule. GDI draws the dot style only at a width of one, so 0 becomes a
// dotted pen of width 1; other widths give a solid pen.
HPEN CreateRulePen(COLORREF color, int width) {
  return width == 0 ? CreatePen(PS_DOT, 1, color) : CreatePen(PS_SOLID, width, color);
}

}  // namespace

HPEN CreatePalettePen(uint8_t index, int width) {
  return index == RENDER_COLOR_NONE ? nullptr : CreateRulePen(PaletteColor(index), width);
}

HPEN CreateColorValuePen(const KRVColorValue& color, int width) {
  return IsNoPenColor(color) ? nullptr : CreateRulePen(ColorValueToColorRef(color), width);
}

HBRUSH CreatePaletteBrush(uint8_t index) {
  return index == RENDER_COLOR_NONE ? nullptr : CreateSolidBrush(PaletteColor(index));
}

CKRVColorPenHolder::CKRVColorPenHolder(const KRVColorValue& color)
    : m_color(color), m_pen(CreatePen(PS_SOLID, 1, ColorValueToColorRef(color))) {}

// The pen must no longer be selected in a context here, since GDI does not delete a selected pen.
CKRVColorPenHolder::~CKRVColorPenHolder() {
  if (m_pen) DeleteObject(m_pen);
}

// Font and text colour stay set for the text drawn next. The colour index is bits 16 to 23 of the
// font id: 0x09040001 >> 16 is 0x0904, and the cast keeps 0x04.
void CKRVRenderContext::SelectFontEntry(const KRVFontEntry* entry) {
  if (!entry || !entry->font) {
    ResetFont();
    return;
  }
  SetTextColor(m_dc, PaletteColor(static_cast<uint8_t>(entry->fontId >> 16)));
  SelectObject(m_dc, entry->font);
}

void CKRVRenderContext::ResetFont() {
  SetTextColor(m_dc, 0);
  SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
}

void CKRVRenderContext::DrawShape(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth, bool ellipse) {
  CKRVGdiSelection penSelection(m_dc, CreatePalettePen(pen, penWidth), NULL_PEN);
  CKRVGdiSelection brushSelection(m_dc, CreatePaletteBrush(fill), NULL_BRUSH);
  if (ellipse)
    Ellipse(m_dc, rect.left, rect.top, rect.right, rect.bottom);
  else
    Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CKRVRenderContext::DrawRect(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth) {
  DrawShape(rect, pen, fill, penWidth, false);
}

void CKRVRenderContext::DrawEllipse(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth) {
  DrawShape(rect, pen, fill, penWidth, true);
}

void CKRVRenderContext::DrawPolygon(const POINT* points, int count, uint8_t pen, uint8_t fill, int penWidth) {
  CKRVGdiSelection penSelection(m_dc, CreatePalettePen(pen, penWidth), NULL_PEN);
  CKRVGdiSelection brushSelection(m_dc, CreatePaletteBrush(fill), NULL_BRUSH);
  // Alternate filling leaves doubly enclosed areas open where the outline crosses itself. The two
  // selections above cover only pen and brush, so the mode is put back by hand.
  const int previousMode = SetPolyFillMode(m_dc, ALTERNATE);
  Polygon(m_dc, points, count);
  SetPolyFillMode(m_dc, previousMode);
}

void CKRVRenderContext::MoveTo(int x, int y) { MoveToEx(m_dc, x, y, nullptr); }

void CKRVRenderContext::LineTo(int x, int y, const KRVColorValue& color, int penWidth) {
  // With a no-pen colour nothing is drawn, yet the position still moves to (x, y), so a following
  // line starts there.
  CKRVGdiSelection penSelection(m_dc, CreateColorValuePen(color, penWidth), NULL_PEN);
  ::LineTo(m_dc, x, y);
}
