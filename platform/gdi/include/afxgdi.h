// The class library's drawing classes: GDI objects (pens, brushes, fonts, bitmaps,
// palettes, regions), the device context class and image lists. They own their handles,
// destroy them with themselves, and wrap foreign handles in temporary objects.
#pragma once
#include "imagelist.h"
#include "userdraw.h"
#include "wingdi.h"

// Wraps drawing handles in C++ objects, so that a handle's lifetime follows its object. A caller
// fills an empty object through a Create call or Attach, selects it into a CDC, draws, and selects
// the earlier object back before its own goes away. The pen-to-region classes share the one handle
// stored in CGdiObject and add typed casts and creation calls; CDC and CImageList hold their
// handles themselves. Copying is deleted in these classes, since two owners would destroy the same
// handle twice.
class CDC;

// Base of the GDI object classes: one handle, deleted with the object unless detached.
class CGdiObject {
 public:
  // Null while the object holds nothing. The derived classes' typed conversions cast this field
  // without a check, so the handle attached must be of the class's own kind.
  HGDIOBJ m_hObject = nullptr;

  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // The object that owns a handle, or a temporary wrapper kept until DeleteTempMap.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  // Wrappers that FromHandle made for foreign handles end here, so a pointer from it must not be
  // kept across this call.
  static void DeleteTempMap();

  BOOL Attach(HGDIOBJ handle);
  // Gives up ownership: the caller must now delete the handle, and the destructor no longer does.
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  int GetObject(int count, LPVOID buffer) const;
  UINT GetObjectType() const;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color);
  // Hides the base class's FromHandle, so callers get a typed pointer without casting; the handle
  // must really be a pen's.
  static CPen* FromHandle(HPEN handle);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  int GetLogPen(LOGPEN* pen) const;
};

class CBitmap;

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color);
  // Both parameters are integers, so swapped arguments still compile: the hatch style comes first,
  // the colour second.
  CBrush(int hatch, COLORREF color);
  explicit CBrush(CBitmap* bitmap);
  static CBrush* FromHandle(HBRUSH handle);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* brush) const;
};

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT handle);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  // A negative lfHeight asks for a character height, a positive one for a cell height that
  // includes the internal leading.
  BOOL CreateFontIndirect(const LOGFONTW* font);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR face);
  // A size in tenths of a point, converted at the DC's (or the screen's) resolution.
  BOOL CreatePointFont(int pointSize, LPCWSTR face, CDC* dc = nullptr);
  // Here lfHeight counts tenths of a point: 90 is 9 points, which at 96 dots per inch makes 9 * 96
  // / 72 = 12 pixels.
  BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
  int GetLogFont(LOGFONTW* font) const;
};

class CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP handle);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCWSTR name);
  // Rows in bits are padded to 16-bit boundaries: at one bit per pixel, a row 17 pixels wide takes
  // 4 bytes, not 3.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const;
};

class CPalette : public CGdiObject {
 public:
  static CPalette* FromHandle(HPALETTE handle);
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
  BOOL CreatePalette(const LOGPALETTE* palette);
  int GetEntryCount() const;
  UINT GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const;
};

class CRgn : public CGdiObject {
 public:
  static CRgn* FromHandle(HRGN handle);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  // Writes the result into this object's region, which must already exist; the return value tells
  // the kind of region that came out, or ERROR.
  int CombineRgn(const CRgn* first, const CRgn* second, int mode);
  int CopyRgn(const CRgn* source);
  void SetRectRgn(int left, int top, int right, int bottom);
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(LPRECT box) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL EqualRgn(const CRgn* other) const;
};

// A device context. It deletes a DC it created or attached when destroyed; window DCs
// (paint and client DCs of the window layer) detach theirs first.
class CDC {
 public:
  HDC m_hDC = nullptr;
  // The handle for attribute queries, kept apart from the output handle; the HDC conversion and
  // GetSafeHdc give m_hDC, not this one.
  HDC m_hAttribDC = nullptr;

  CDC() = default;
  // A derived destructor runs before this one, which is what lets a window DC detach its handle in
  // time.
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC hdc);
  static void DeleteTempMap();
  BOOL Attach(HDC hdc);
  HDC Detach();

  // Creation and state.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData);
  BOOL DeleteDC();
  int SaveDC();
  // Takes a level that SaveDC returned, or -1 for the latest. Going back to level 1 after saves 1
  // and 2 discards both.
  BOOL RestoreDC(int savedDc);
  int GetDeviceCaps(int index) const;

  // Selection: each answers what was selected before.
  CGdiObject* SelectStockObject(int index);
  // Keep the returned pointer and select it back before the new pen is destroyed, as the DC would
  // otherwise still hold a deleted pen.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // Unlike the other overloads this returns a region kind, not the earlier object: the region is
  // copied into the clip, so there is nothing to select back.
  int SelectObject(CRgn* region);
  // A CPalette pointer also lands here by conversion to its base, but palettes have to go through
  // SelectPalette.
  CGdiObject* SelectObject(CGdiObject* object);
  CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
  UINT RealizePalette();
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // Attributes.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  int SetStretchBltMode(int mode);

  // Coordinates.
  int SetMapMode(int mode);
  int GetMapMode() const;
  POINT SetViewportOrg(int x, int y);
  POINT SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  POINT OffsetViewportOrg(int dx, int dy);
  POINT GetViewportOrg() const;
  // The window origin is subtracted and the viewport origin added: in MM_TEXT, with origins 10 and
  // 30, logical x 15 becomes device x 15 - 10 + 30 = 35.
  POINT SetWindowOrg(int x, int y);
  POINT SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  POINT OffsetWindowOrg(int dx, int dy);
  POINT GetWindowOrg() const;
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(LPSIZE size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(LPSIZE size) const;

  // Clipping.
  int GetClipBox(LPRECT rect) const;
  // Can only narrow the clip; to widen it again, bracket the call with SaveDC and RestoreDC.
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(LPCRECT rect);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(LPCRECT rect);
  // The region is in device units, unlike the logical rectangles of the calls above; null removes
  // the clip region.
  int SelectClipRgn(CRgn* region);
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(LPCRECT rect) const;

  // Lines and shapes.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Leaves out the end point but moves the current position to it: from (0,0) to (10,0) it draws x
  // 0 to 9, so joined lines do not draw a corner twice.
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  POINT GetCurrentPosition() const;
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(LPCRECT rect);
  BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
  BOOL RoundRect(LPCRECT rect, POINT ellipse);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;

  // Rectangles and edges.
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void InvertRect(LPCRECT rect);
  // Drawn by XOR, so a second call with the same rectangle erases the first.
  void DrawFocusRect(LPCRECT rect);
  BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
  void FillSolidRect(LPCRECT rect, COLORREF color);  // leaves the background colour set to it
  void FillSolidRect(int x, int y, int width, int height, COLORREF color);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight);
  BOOL FillRgn(CRgn* region, CBrush* brush);

  // Text.
  BOOL TextOut(int x, int y, LPCWSTR text, int count);
  BOOL TextOut(int x, int y, LPCWSTR text);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, const INT* dx);
  // The rectangle is not const because DT_CALCRECT writes the measured size into it instead of
  // drawing.
  int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
  int DrawText(LPCWSTR text, LPRECT rect, UINT format) { return DrawText(text, -1, rect, format); }
  SIZE GetTextExtent(LPCWSTR text, int count) const;
  SIZE GetTextExtent(LPCWSTR text) const;
  BOOL GetTextMetrics(LPTEXTMETRICW metrics) const;

  // Bitmaps.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, DWORD rop);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
};

// An image list owning its HIMAGELIST.
class CImageList {
 public:
  HIMAGELIST m_hImageList = nullptr;

  CImageList() = default;
  virtual ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // From a bitmap resource: pictures cx wide, the mask colour made transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
  // Returns the index of the first new picture, or -1 on failure. The count follows from the
  // bitmap's width: 64 pixels in a list of 16-pixel pictures adds four. The list copies the
  // pixels, so the caller still owns both bitmaps.
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  BOOL Replace(int index, CBitmap* image, CBitmap* mask);
  // Later pictures move down by one, so indices stored elsewhere shift; -1 removes them all.
  BOOL Remove(int index);
  int GetImageCount() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  BOOL Draw(CDC* dc, int index, POINT point, UINT style);
};
