// Bevels, 3-D frames, filled and gradient faces: shaded edges around a rectangle.
#include <cmath>
#include <cstdlib>

#include "render/routines/GdiSelection.h"
#include "render/routines/RenderContext.h"

namespace {

// Fixed greys of a 3-D frame around white, by style: light edge, dark edge.
struct FrameGreys {
  uint8_t light;
  uint8_t dark;
};
constexpr FrameGreys kWhiteFrameGreys[] = {{192, 95}, {224, 128}};
// Per-mille factors of the dark edge, by style.
constexpr int kFrameDarkPerMille[] = {950, 658};
// The dark edge of a face, and the grey that stands for it on white.
constexpr int kFaceDarkPerMille = 658;

// A one-pixel pen of a shaded colour: none when the shading gives pure white.
HPEN CreateEdgePen(COLORREF color) { return IsWhite(color) ? nullptr : CreatePen(PS_SOLID, 1, color); }

// A polyline of two or three points in one shaded colour.
void DrawEdge(HDC dc, COLORREF color, const POINT* points, int count) {
  CKRVGdiSelection pen(dc, CreateEdgePen(color), NULL_PEN);
  Polyline(dc, points, count);
}

// A polyline in a fixed colour, white included.
void DrawFixedEdge(HDC dc, COLORREF color, const POINT* points, int count) {
  CKRVGdiSelection pen(dc, CreatePen(PS_SOLID, 1, color), NULL_PEN);
  Polyline(dc, points, count);
}

// The left side bottom to top then the top, and the bottom then the right side bottom to
// top, of the rectangle's outermost pixels.
void DrawLightAndDarkEdges(HDC dc, const RECT& rect, COLORREF light, COLORREF dark) {
  const LONG right = rect.right - 1, bottom = rect.bottom - 1;
  const POINT lightEdge[] = {{rect.left, bottom}, {rect.left, rect.top}, {right + 1, rect.top}};
  const POINT darkEdge[] = {{rect.left, bottom}, {right, bottom}, {right, rect.top - 1}};
  DrawEdge(dc, light, lightEdge, 3);
  DrawEdge(dc, dark, darkEdge, 3);
}

uint8_t Component(double value) { return static_cast<uint8_t>(value); }

// Lines of the gradient: bands of 5, then 4, then 3 lines.
int BandLength(int band) { return band == 0 ? 5 : band == 1 ? 4 : 3; }

}  // namespace

void CKRVRenderContext::DrawBevelledRect(const RECT& rect, uint8_t pen, uint8_t fill, int bevel) {
  DrawRect(rect, pen, fill, 1);
  for (int i = 1; i <= bevel; ++i) {
    const POINT light[] = {{rect.left + i, rect.bottom - i - 3}, {rect.left + i, rect.top + i},
                           {rect.right - i - 2, rect.top + i}};
    const POINT dark[] = {{rect.right - i - 1, rect.top + i + 1}, {rect.right - i - 1, rect.bottom - i - 1},
                          {rect.left + i, rect.bottom - i - 1}};
    DrawFixedEdge(m_dc, RGB(255, 255, 255), light, 3);
    DrawFixedEdge(m_dc, RENDER_BEVEL_DARK, dark, 3);
  }
}

void CKRVRenderContext::Draw3DFrame(const RECT& rect, const KRVColorValue& color, int style) {
  const int index = style == FRAME_3D_DEEP ? 1 : 0;
  const COLORREF base = ColorValueToColorRef(color);
  if (IsWhite(base)) {
    const FrameGreys greys = kWhiteFrameGreys[index];
    DrawLightAndDarkEdges(m_dc, rect, RGB(greys.light, greys.light, greys.light),
                          RGB(greys.dark, greys.dark, greys.dark));
    return;
  }
  DrawLightAndDarkEdges(m_dc, rect, HalfwayToWhite(base), ScaleColor(base, kFrameDarkPerMille[index]));
}

void CKRVRenderContext::DrawFaceEdges(const RECT& rect, COLORREF color) {
  const COLORREF dark = IsWhite(color) ? RENDER_BUTTON_GREY : ScaleColor(color, kFaceDarkPerMille);
  const COLORREF light = IsWhite(dark) ? RENDER_FACE_LIGHT_EDGE : HalfwayToWhite(dark);
  const LONG right = rect.right - 1, bottom = rect.bottom - 1;
  const POINT topLeft[] = {{rect.left, bottom}, {rect.left, rect.top}, {right + 1, rect.top}};
  const POINT bottomRight[] = {{rect.left, bottom}, {right, bottom}, {right, rect.top}};
  DrawEdge(m_dc, dark, topLeft, 3);
  DrawEdge(m_dc, light, bottomRight, 3);
}

void CKRVRenderContext::DrawFilledFace(const RECT& rect, const KRVColorValue& color) {
  const COLORREF fill = ColorValueToColorRef(color);
  {
    CKRVGdiSelection pen(m_dc, CreateEdgePen(fill), NULL_PEN);
    CKRVGdiSelection brush(m_dc, CreateSolidBrush(fill), NULL_BRUSH);
    Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  DrawFaceEdges(rect, fill);
}

void CKRVRenderContext::DrawGradientFace(const RECT& rect, const KRVColorValue& color, const KRVColorValue& second,
                                         bool vertical) {
  DrawGradient(rect, color, second, vertical);
  DrawFaceEdges(rect, ColorValueToColorRef(color));
}

void CKRVRenderContext::DrawGradient(const RECT& rect, const KRVColorValue& start, const KRVColorValue& end,
                                     bool verticalLines) {
  const int lines = verticalLines ? rect.right - rect.left : rect.bottom - rect.top;
  if (lines <= 0) return;
  const double half = lines / 2 > 0 ? lines / 2.0 : 1.0;
  const double target[3] = {static_cast<double>(end.red), static_cast<double>(end.green),
                            static_cast<double>(end.blue)};
  double current[3] = {static_cast<double>(start.red), static_cast<double>(start.green),
                       static_cast<double>(start.blue)};
  double step[3];
  for (int c = 0; c < 3; ++c) step[c] = std::fabs(target[c] - current[c]) / half;
  int line = 0;
  for (int band = 0; line < lines; ++band) {
    const int bandEnd = line + BandLength(band) < lines ? line + BandLength(band) : lines;
    {
      CKRVGdiSelection pen(m_dc, CreatePen(PS_SOLID, 1, RGB(Component(current[0]), Component(current[1]),
                                                              Component(current[2]))),
                           NULL_PEN);
      for (; line < bandEnd; ++line) {
        if (verticalLines) {
          MoveToEx(m_dc, rect.left + line, rect.top, nullptr);
          ::LineTo(m_dc, rect.left + line, rect.bottom);
        } else {
          MoveToEx(m_dc, rect.left, rect.top + line, nullptr);
          ::LineTo(m_dc, rect.right, rect.top + line);
        }
      }
    }
    for (int c = 0; c < 3; ++c) {
      if (current[c] < target[c])
        current[c] = current[c] + step[c] < target[c] ? current[c] + step[c] : target[c];
      else if (current[c] > target[c])
        current[c] = current[c] - step[c] > target[c] ? current[c] - step[c] : target[c];
    }
  }
}
