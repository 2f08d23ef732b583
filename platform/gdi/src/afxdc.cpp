// The device context class: a thin owner of an HDC whose calls forward to the flat calls,
// answering selected objects as the class objects that own them.
#include "afxgdi.h"
#include "handlemap.h"

namespace {

// Each thread has its own map, built on first use, so a CDC attached on one thread is not found by
// FromHandle on another.
gdi::HandleMap<CDC, HDC>& Dcs() {
  thread_local gdi::HandleMap<CDC, HDC> map;
  return map;
}

// Turns a null object pointer into a null handle, so the members below can take null. The handle
// comes back untyped; the static_casts at the calls rely on the parameter class to name the right
// kind.
HGDIOBJ HandleOf(const CGdiObject* object) { return object ? object->m_hObject : nullptr; }

// Rectangles and sizes through the point conversions (identity offsets for sizes).
template <class Convert>
void ConvertRect(HDC hdc, LPRECT rect, Convert convert) {
  // A RECT is four LONGs in the order left, top, right, bottom, so it can be converted in place as
  // two points. With an offset of (5, 3), {0, 0, 10, 20} becomes {5, 3, 15, 23}. A null rectangle
  // is skipped.
  if (rect) convert(hdc, reinterpret_cast<LPPOINT>(rect), 2);
}

}  // namespace

// Any handle still attached is deleted, wherever it came from, so a caller who only lent one must
// call Detach first. Detach runs before ::DeleteDC and takes the handle out of the map while it is
// still valid.
CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

// The answer may be a temporary object that DeleteTempMap clears later, so use it at once and keep
// the HDC, not the pointer.
CDC* CDC::FromHandle(HDC hdc) { return Dcs().Find<CDC>(hdc, &CDC::m_hDC); }

// The map is handed the m_hDC member so that it can reach the handle inside each object. That
// matters because a CDC destroyed with a non-null m_hDC deletes the device context.
void CDC::DeleteTempMap() {
  Dcs().ClearTemporary(&CDC::m_hDC);
}

// Refuses a null handle, and refuses when a handle is already held, since overwriting it would
// lose the old context. On success this object owns the handle, both members name the same
// context, and FromHandle finds this object.
BOOL CDC::Attach(HDC hdc) {
  if (!hdc || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  Dcs().SetPermanent(hdc, this);
  return TRUE;
}

// The handle is read first because it is the key of the map entry and is cleared afterwards.
// Nothing is deleted: the caller takes over the handle, or gets null if none was held.
HDC CDC::Detach() {
  HDC hdc = m_hDC;
  if (hdc) Dcs().RemovePermanent(hdc);
  m_hDC = m_hAttribDC = nullptr;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  HDC created = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  // Attach fails when this object already holds a context. The new one is then deleted so that it
  // does not leak, and the old one stays attached.
  if (created && Attach(created)) return TRUE;
  if (created) ::DeleteDC(created);
  return FALSE;
}

BOOL CDC::CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData) {
  HDC created = ::CreateDCW(driver, device, output, initData);
  if (created && Attach(created)) return TRUE;
  if (created) ::DeleteDC(created);
  return FALSE;
}

// Detaching first leaves the object empty, so the destructor does not delete the handle again and
// the object can be attached anew. Without a handle the answer is FALSE.
BOOL CDC::DeleteDC() { return m_hDC ? ::DeleteDC(Detach()) : FALSE; }
int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int savedDc) { return ::RestoreDC(m_hDC, savedDc); }
// Queries about attributes and measurements such as this one read m_hAttribDC, while drawing goes
// to m_hDC. Attach sets both to the same handle.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
// The previous handle is mapped back to an object, which is the caller's own CPen if it was
// attached on this thread. Select that object back before the new pen is destroyed. The overloads
// below work alike, except the one for regions.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, HandleOf(pen)))); }
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, HandleOf(brush))));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, HandleOf(font))));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, HandleOf(bitmap))));
}
// Regions differ from the other kinds: this sets the clip region and answers its complexity as an
// int, not the object selected before. Null removes the clipping.
int CDC::SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region))); }
CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, HandleOf(object)));
}
CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  return CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(HandleOf(palette)), forceBackground));
}
UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF CDC::SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
int CDC::SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
UINT CDC::SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

int CDC::SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
int CDC::GetMapMode() const { return ::GetMapMode(m_hDC); }
POINT CDC::SetViewportOrg(int x, int y) {
  // Starts at (0, 0), so if the call fails without writing to it, the answer is a defined value,
  // though one that looks like a real origin. The other origin and position members do the same.
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}
POINT CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}
POINT CDC::GetViewportOrg() const {
  POINT origin{};
  ::GetViewportOrgEx(m_hDC, &origin);
  return origin;
}
POINT CDC::SetWindowOrg(int x, int y) {
  POINT previous{};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}
POINT CDC::OffsetWindowOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetWindowOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}
POINT CDC::GetWindowOrg() const {
  POINT origin{};
  ::GetWindowOrgEx(m_hDC, &origin);
  return origin;
}
void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(m_hAttribDC, points, count); }
void CDC::LPtoDP(LPRECT rect) const { ConvertRect(m_hAttribDC, rect, ::LPtoDP); }
void CDC::LPtoDP(LPSIZE) const {}  // one logical unit is one pixel
void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(m_hAttribDC, points, count); }
void CDC::DPtoLP(LPRECT rect) const { ConvertRect(m_hAttribDC, rect, ::DPtoLP); }
void CDC::DPtoLP(LPSIZE) const {}

int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  return ::IntersectClipRect(m_hDC, left, top, right, bottom);
}
int CDC::IntersectClipRect(LPCRECT rect) {
  // A null rectangle answers ERROR and leaves the clipping alone, unlike a null region in
  // SelectClipRgn, which removes it.
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}
int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
  return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
}
int CDC::ExcludeClipRect(LPCRECT rect) {
  return rect ? ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}
int CDC::SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, static_cast<HRGN>(HandleOf(region))); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

POINT CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
POINT CDC::GetCurrentPosition() const {
  POINT position{};
  ::GetCurrentPositionEx(m_hDC, &position);
  return position;
}
BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
// The null test short-circuits, so a missing rectangle gives FALSE without drawing. The && also
// reduces the answer to 0 or 1.
BOOL CDC::Rectangle(LPCRECT rect) { return rect && Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
BOOL CDC::Ellipse(int left, int top, int right, int bottom) { return ::Ellipse(m_hDC, left, top, right, bottom); }
BOOL CDC::Ellipse(LPCRECT rect) { return rect && Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return ::RoundRect(m_hDC, left, top, right, bottom, ellipseWidth, ellipseHeight);
}
BOOL CDC::RoundRect(LPCRECT rect, POINT ellipse) {
  return rect && RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush))); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, static_cast<HBRUSH>(HandleOf(brush))); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rect, edge, flags); }

// With no text and a count of 0, ETO_OPAQUE just fills the rectangle with the background colour,
// so no brush has to be created. The background colour stays changed afterwards, which shows in
// later opaque text unless the caller sets it again.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
  // Right and bottom are exclusive edges: x 10 with width 5 covers columns 10 to 14. A negative
  // size gives a reversed rectangle, a form Draw3dRect uses.
  const RECT rect{x, y, x + width, y + height};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left strips stop one pixel short, so the top right and bottom left corners take
  // the bottomRight colour. For a 10 by 6 box at (0, 0), the top covers columns 0 to 8 and the
  // left side rows 0 to 4.
  FillSolidRect(x, y, width - 1, 1, topLeft);
  FillSolidRect(x, y, 1, height - 1, topLeft);
  // The width of -1 reaches back from the outer edge: for x 0 and width 10 the rectangle runs from
  // 10 to 9, naming column 9, the last one inside the box. The bottom strip does the same with its
  // height.
  FillSolidRect(x + width, y, -1, height, bottomRight);
  FillSolidRect(x, y + height, width, -1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  return ::FillRgn(m_hDC, static_cast<HRGN>(HandleOf(region)), static_cast<HBRUSH>(HandleOf(brush)));
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
BOOL CDC::TextOut(int x, int y, LPCWSTR text) {
  // Counts UTF-16 units up to the NUL, so a character outside the basic plane counts as two. Null
  // text stops the loop at once and gives a count of 0.
  int count = 0;
  while (text && text[count]) ++count;
  return TextOut(x, y, text, count);
}
BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, const INT* dx) {
  return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, dx);
}
// The rectangle is writable because DT_CALCRECT stores the measured size in it instead of drawing.
// A count of -1 is passed on unchanged, so no length is worked out here.
int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawTextW(m_hDC, text, count, rect, format);
}
SIZE CDC::GetTextExtent(LPCWSTR text, int count) const {
  // Stays (0, 0) if the measuring call fails without writing. The font that counts is the one
  // selected in m_hAttribDC, so select it before measuring.
  SIZE size{0, 0};
  ::GetTextExtentPoint32W(m_hAttribDC, text, count, &size);
  return size;
}
SIZE CDC::GetTextExtent(LPCWSTR text) const {
  int count = 0;
  while (text && text[count]) ++count;
  return GetTextExtent(text, count);
}
BOOL CDC::GetTextMetrics(LPTEXTMETRICW metrics) const { return ::GetTextMetricsW(m_hAttribDC, metrics); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
  // A null source is passed on as a null handle, which suits raster operations that read no
  // source, such as BLACKNESS or PATCOPY. SRCCOPY and the others that combine source pixels need a
  // real one.
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceWidth,
                      sourceHeight, rop);
}
BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
