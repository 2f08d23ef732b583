// CKRVRenderContext: the device context a preview is laid out and drawn on, with the
// drawing routines of the render objects. Every routine creates the pens and brushes it
// needs, selects them, draws, restores what was selected and deletes what it created, so
// the context's selection is the same before and after each call.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/routines/ColorValue.h"
#include "wingdi.h"

// One cached preview font: the font id it was built for and its handle (null when it
// could not be made).
struct KRVFontEntry {
  uint32_t fontId = 0;
  HFONT font = nullptr;
};

// Bevel and button colours the routines fix themselves.
enum : COLORREF {
  RENDER_BEVEL_DARK = 0x4F4F4F,
  RENDER_BUTTON_SILVER = 0xC0C0C0,
  RENDER_BUTTON_GREY = 0x808080,
  RENDER_FACE_LIGHT_EDGE = 0xE0E0E0,
};
// Edge styles of a button face: the high byte of the button record's flags (0x1000 round
// edges, 0x2000 square edges).
enum : uint8_t { RENDER_BUTTON_EDGE_ROUND = 0x10, RENDER_BUTTON_EDGE_SQUARE = 0x20 };
// Flags of DrawResourceBitmap: the point is the bitmap's bottom-right corner.
enum : uint32_t { RESOURCE_BITMAP_FROM_BOTTOM_RIGHT = 1 };
// Styles of Draw3DFrame: dark edges at 95 % (0) or at 65.8 % (1).
enum : int { FRAME_3D_SOFT = 0, FRAME_3D_DEEP = 1 };

class CKRVRenderContext {
 public:
  // The context draws on `dc`, which stays the caller's.
  explicit CKRVRenderContext(HDC dc) : m_dc(dc) {}
  HDC GetDC() const { return m_dc; }
  // Background mode of text drawn by the render objects.
  int GetBackgroundMode() const { return m_backgroundMode; }
  void SetBackgroundMode(int mode) { m_backgroundMode = mode; }

  // Fonts: the entry's font with the palette colour of its font id's colour byte, or black
  // text in the stock system font when there is no entry or it holds no font.
  void SelectFontEntry(const KRVFontEntry* entry);
  void ResetFont();

  // Shapes with a palette pen (index 255 none, width 0 dotted) and fill (255 none).
  void DrawRect(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth);
  void DrawEllipse(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth);
  void DrawPolygon(const POINT* points, int count, uint8_t pen, uint8_t fill, int penWidth);
  void DrawBevelledRect(const RECT& rect, uint8_t pen, uint8_t fill, int bevel);
  void MoveTo(int x, int y);
  // A line to (x, y) from the current position with a colour-value pen.
  void LineTo(int x, int y, const KRVColorValue& color, int penWidth);

  // Frames and faces in colour values.
  void Draw3DFrame(const RECT& rect, const KRVColorValue& color, int style);
  void DrawFilledFace(const RECT& rect, const KRVColorValue& color);
  void DrawGradientFace(const RECT& rect, const KRVColorValue& color, const KRVColorValue& second, bool vertical);
  void DrawGradient(const RECT& rect, const KRVColorValue& start, const KRVColorValue& end, bool verticalLines);
  // Button faces; the edge style (RENDER_BUTTON_EDGE_*) rounds or squares the corners,
  // else each face keeps its own (raised: rounded, flat: square).
  void DrawRaisedButton(const std::u16string& caption, const RECT& rect, uint8_t textColor, uint8_t edgeStyle = 0);
  void DrawFlatButton(const std::u16string& caption, const RECT& rect, uint8_t edgeStyle = 0);

  // Bitmaps: one of the module's bitmap resources, and 8-bit top-down pixels (`pixels`
  // bytes, rows of `width` bytes) painted with `colorCount` RGB triples; pixels of any of
  // the transparent colours leave the background as it was. Pixel indexes without a colour
  // draw black; missing rows draw nothing.
  void DrawResourceBitmap(int x, int y, uint16_t resourceId, uint32_t flags);
  void DrawPaletteBitmap(int x, int y, int width, int height, int colorCount, const uint8_t* colors,
                         const uint8_t* pixels, size_t pixelBytes, int transparentCount,
                         const uint8_t* transparentColors);

 private:
  HDC m_dc;
  int m_backgroundMode = TRANSPARENT;

  void DrawShape(const RECT& rect, uint8_t pen, uint8_t fill, int penWidth, bool ellipse);
  void DrawFaceEdges(const RECT& rect, COLORREF color);
  void DrawButtonFace(const RECT& face, COLORREF border);
  void RoundCorners(const RECT& face);
  void DrawCaption(const std::u16string& caption, RECT box, COLORREF color);
};

// The pen and brush rules, for render objects that draw with the context's DC themselves.
// A pen of a palette index or colour value (null: no pen), and a palette fill (null: none);
// the caller deletes a non-null result.
HPEN CreatePalettePen(uint8_t index, int width);
HPEN CreateColorValuePen(const KRVColorValue& color, int width);
HBRUSH CreatePaletteBrush(uint8_t index);

// CKRVColorPenHolder: a one-pixel solid pen of a colour value, kept with the value (frame
// borders and table lines).
class CKRVColorPenHolder {
 public:
  explicit CKRVColorPenHolder(const KRVColorValue& color);
  ~CKRVColorPenHolder();
  CKRVColorPenHolder(const CKRVColorPenHolder&) = delete;
  CKRVColorPenHolder& operator=(const CKRVColorPenHolder&) = delete;
  HPEN GetPen() const { return m_pen; }
  const KRVColorValue& GetColor() const { return m_color; }

 private:
  KRVColorValue m_color;
  HPEN m_pen;
};
