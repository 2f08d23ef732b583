// The two button faces of the previews: raised (silver, bevelled twice) and flat.
#include "render/routines/GdiSelection.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "userdraw.h"

namespace {

// The face leaves room for a shadow: 5 pixels on the right, 3 at the bottom.
RECT ButtonFace(const RECT& rect) { return {rect.left, rect.top, rect.right - 5, rect.bottom - 3}; }

// Captions: centred both ways, word break, no prefix.
constexpr UINT kCaptionFormat = 0x815;

// LineTo leaves out the end pixel, so callers that need the last pixel end one step further or let
// the next line start on it. The pen is created for this line alone and deleted by the selection.
void DrawLine(HDC dc, COLORREF color, POINT from, POINT to) {
  CKRVGdiSelection pen(dc, CreatePen(PS_SOLID, 1, color), NULL_PEN);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

// A frame `inset` pixels inside the face: light left and top, dark right and bottom.
void DrawInnerFrame(HDC dc, const RECT& face, int inset, COLORREF light, COLORREF dark) {
  const LONG left = face.left + inset, top = face.top + inset;
  // Right and bottom edges of a RECT lie outside it, so the last pixel is one less: a face 100
  // wide starting at 0 has its inset 1 frame at columns 1 and 98.
  const LONG right = face.right - 1 - inset, bottom = face.bottom - 1 - inset;
  DrawLine(dc, light, {left, bottom}, {left, top});
  DrawLine(dc, light, {left, top}, {right, top});
  DrawLine(dc, dark, {right, top}, {right, bottom});
  // The end at left - 1 makes the line include the corner pixel at left, which turns it dark
  // although the light line started there.
  DrawLine(dc, dark, {right, bottom}, {left - 1, bottom});
}

}  // namespace

// Rectangle draws the border with the pen and fills the inside with the brush in one call; both
// are restored and deleted on return.
void CKRVRenderContext::DrawButtonFace(const RECT& face, COLORREF border) {
  CKRVGdiSelection pen(m_dc, CreatePen(PS_SOLID, 1, border), NULL_PEN);
  CKRVGdiSelection brush(m_dc, CreateSolidBrush(RENDER_BUTTON_SILVER), NULL_BRUSH);
  Rectangle(m_dc, face.left, face.top, face.right, face.bottom);
}

void CKRVRenderContext::DrawCaption(const std::u16string& caption, RECT box, COLORREF color) {
  // Transparent mode keeps the face visible behind the letters; mode and text colour are put back
  // afterwards for later drawing.
  const int previousMode = SetBkMode(m_dc, TRANSPARENT);
  const COLORREF previousColor = SetTextColor(m_dc, color);
  DrawTextW(m_dc, caption.c_str(), static_cast<int>(caption.size()), &box, kCaptionFormat);
  SetTextColor(m_dc, previousColor);
  SetBkMode(m_dc, previousMode);
}

// Rounding means painting the four corner pixels white, so it has to come after anything that
// draws over them.
void CKRVRenderContext::RoundCorners(const RECT& face) {
  const COLORREF white = RGB(255, 255, 255);
  SetPixel(m_dc, face.left, face.top, white);
  SetPixel(m_dc, face.right - 1, face.top, white);
  SetPixel(m_dc, face.left, face.bottom - 1, white);
  SetPixel(m_dc, face.right - 1, face.bottom - 1, white);
}

void CKRVRenderContext::DrawRaisedButton(const std::u16string& caption, const RECT& rect, uint8_t textColor,
                                         uint8_t edgeStyle) {
  const RECT face = ButtonFace(rect);
  DrawButtonFace(face, RGB(0, 0, 0));
  // Raised buttons are rounded unless the square flag is set. The frames drawn next start at inset
  // 1 and don't touch the corner pixels.
  if (!(edgeStyle & RENDER_BUTTON_EDGE_SQUARE)) RoundCorners(face);
  // Two nested frames make a bevel two pixels thick and leave the black border at inset 0 visible.
  for (int inset = 1; inset <= 2; ++inset) DrawInnerFrame(m_dc, face, inset, RGB(255, 255, 255), RENDER_BUTTON_GREY);
  // Measured from the face, the margins are 8 at the sides and 6 at top and bottom; the right edge
  // is 13 because the shadow takes 5 more pixels, the bottom 9 because it takes 3.
  DrawCaption(caption, {rect.left + 8, rect.top + 6, rect.right - 13, rect.bottom - 9}, PaletteColor(textColor));
}

void CKRVRenderContext::DrawFlatButton(const std::u16string& caption, const RECT& rect, uint8_t edgeStyle) {
  const RECT face = ButtonFace(rect);
  // Border and fill share one colour, so no frame shows until the lines below draw one.
  DrawButtonFace(face, RENDER_BUTTON_SILVER);
  const LONG right = face.right - 1, bottom = face.bottom - 1;
  // Grey runs one pixel inside the black right and bottom edges and forms a soft shadow.
  DrawLine(m_dc, RENDER_BUTTON_GREY, {right - 1, face.top + 1}, {right - 1, bottom - 1});
  DrawLine(m_dc, RENDER_BUTTON_GREY, {right - 1, bottom - 1}, {face.left, bottom - 1});
  DrawLine(m_dc, RGB(0, 0, 0), {right, face.top}, {right, bottom});
  DrawLine(m_dc, RGB(0, 0, 0), {right, bottom}, {face.left - 1, bottom});
  DrawLine(m_dc, RGB(255, 255, 255), {face.left, bottom - 1}, {face.left, face.top});
  // The white line stops before the column at right, so the black edge keeps the top right corner.
  DrawLine(m_dc, RGB(255, 255, 255), {face.left, face.top}, {right, face.top});
  // Flat buttons are square unless the round flag is set, the reverse of raised ones. The edge
  // lines above cover the corner pixels, so rounding waits until they are drawn.
  if (edgeStyle & RENDER_BUTTON_EDGE_ROUND) RoundCorners(face);
  // The box starts 2 pixels higher than on a raised button and ends 1 pixel lower; the text is
  // grey, with no colour taken from the caller.
  DrawCaption(caption, {rect.left + 8, rect.top + 6 - 2, rect.right - 13, rect.bottom - 6 - 2}, RENDER_BUTTON_GREY);
}
