// The GDI object classes: owned handles, the handle maps and each class's creators.
#include "afxgdi.h"
#include "gdisurface.h"
#include "handlemap.h"

namespace {

// Wrappers and the handles they own are paired in this map. Creators hand a new handle to Take,
// Attach records it here, Detach removes it, and each FromHandle looks a handle up. The map is
// thread_local, so a wrapper attached on one thread is not found from another and must be detached
// on the thread that attached it.
gdi::HandleMap<CGdiObject, HGDIOBJ>& Objects() {
  thread_local gdi::HandleMap<CGdiObject, HGDIOBJ> map;
  return map;
}

// T is only the wrapper type wanted; all classes share the one map, which is told through the
// member pointer where a wrapper keeps its handle.
template <class T>
T* Wrap(HGDIOBJ handle) {
  return Objects().Find<T>(handle, &CGdiObject::m_hObject);
}

// Stores a newly created handle; an object that already holds one refuses it.
BOOL Take(CGdiObject& object, HGDIOBJ handle) {
  // A null handle means the GDI call failed, so there is nothing to store or to free.
  if (!handle) return FALSE;
  if (object.Attach(handle)) return TRUE;
  ::DeleteObject(handle);
  // The refused handle has no other owner and was deleted above. A second CreatePen on the same
  // CPen thus returns FALSE and leaves the first pen in place.
  return FALSE;
}

// MAKEINTRESOURCE: a small integer id in place of a resource name.
LPCWSTR ResourceId(UINT id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))); }

}  // namespace

// The wrapper owns its handle: one that must outlive the object has to be taken out with Detach
// first.
CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return Wrap<CGdiObject>(handle); }

// Reaches the calling thread's map only.
void CGdiObject::DeleteTempMap() { Objects().ClearTemporary(&CGdiObject::m_hObject); }

// On success ownership passes to this object; on FALSE it stays with the caller, which must still
// free the handle.
BOOL CGdiObject::Attach(HGDIOBJ handle) {
  // Overwriting a held handle would leak it and leave its map entry pointing here.
  if (!handle || m_hObject) return FALSE;
  m_hObject = handle;
  Objects().SetPermanent(handle, this);
  return TRUE;
}

// Hands ownership back to the caller and leaves the wrapper empty and ready for another Attach. An
// empty wrapper returns null.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle) Objects().RemovePermanent(handle);
  m_hObject = nullptr;
  return handle;
}

// Detach runs before the global call, so the map has already forgotten the handle when it dies and
// a reused handle value cannot lead to this wrapper. The wrapper ends up empty even if the global
// call fails.
BOOL CGdiObject::DeleteObject() { return m_hObject ? ::DeleteObject(Detach()) : FALSE; }

BOOL CGdiObject::CreateStockObject(int index) { return Take(*this, ::GetStockObject(index)); }

int CGdiObject::GetObject(int count, LPVOID buffer) const { return ::GetObjectW(m_hObject, count, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

// A constructor cannot report failure: if creation fails, the object is left with a null
// m_hObject.
CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
CPen* CPen::FromHandle(HPEN handle) { return Wrap<CPen>(handle); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Take(*this, ::CreatePen(style, width, color)); }
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) { return Take(*this, ::CreatePenIndirect(pen)); }
int CPen::GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
CBrush::CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return Wrap<CBrush>(handle); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Take(*this, ::CreateSolidBrush(color)); }
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) { return Take(*this, ::CreateHatchBrush(hatch, color)); }
// A null bitmap yields FALSE before it is dereferenced, so the CBrush constructor taking a bitmap
// leaves an empty brush in that case.
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap && Take(*this, ::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject)));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) { return Take(*this, ::CreateBrushIndirect(brush)); }
BOOL CBrush::CreateSysColorBrush(int index) { return Take(*this, ::GetSysColorBrush(index)); }
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }

CFont* CFont::FromHandle(HFONT handle) { return Wrap<CFont>(handle); }
BOOL CFont::CreateFontIndirect(const LOGFONTW* font) { return Take(*this, ::CreateFontIndirectW(font)); }

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCWSTR face) {
  return Take(*this, ::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                   charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc) {
  LOGFONTW font{};
  // Zeroed memory would otherwise ask for ANSI_CHARSET, whose value is 0.
  font.lfCharSet = DEFAULT_CHARSET;
  // Still tenths of a point here, so 120 means 12 points; the indirect version converts it.
  font.lfHeight = pointSize;
  // Stops one short of LF_FACESIZE so that the zeroed last element ends a long name. A null face
  // leaves the name empty.
  for (size_t i = 0; face && face[i] && i + 1 < LF_FACESIZE; ++i) font.lfFaceName[i] = face[i];
  return CreatePointFontIndirect(&font, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC* dc) {
  if (!font) return FALSE;
  // lfHeight holds tenths of a point: turn it into a character height in pixels.
  HDC measure = dc && dc->m_hAttribDC ? dc->m_hAttribDC : ::CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  const int dpi = ::GetDeviceCaps(measure, LOGPIXELSY);
  // Deletes only a DC created here; the caller's attribute DC stays open.
  if (!(dc && dc->m_hAttribDC)) ::DeleteDC(measure);
  LOGFONTW scaled = *font;
  // There are 720 tenths of a point to an inch, and 360 rounds to the nearest pixel. At 96 dpi a
  // height of 110 gives (10560 + 360) / 720 = 15. The minus sign asks for character height, not
  // cell height.
  scaled.lfHeight = -((font->lfHeight * dpi + 360) / 720);
  return CreateFontIndirect(&scaled);
}

int CFont::GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }

CBitmap* CBitmap::FromHandle(HBITMAP handle) { return Wrap<CBitmap>(handle); }
BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(ResourceId(id)); }
BOOL CBitmap::LoadBitmap(LPCWSTR name) { return Take(*this, ::LoadBitmapW(nullptr, name)); }
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Take(*this, ::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
// Follows the surface of m_hDC: a memory DC still holding its first 1x1 bitmap gives a monochrome
// result.
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return dc && Take(*this, ::CreateCompatibleBitmap(dc->m_hDC, width, height));
}
int CBitmap::GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }

CPalette* CPalette::FromHandle(HPALETTE handle) { return Wrap<CPalette>(handle); }
BOOL CPalette::CreatePalette(const LOGPALETTE* palette) { return Take(*this, ::CreatePalette(palette)); }
// For a palette GetObject writes just a WORD with the number of entries; a failed call counts as
// 0.
int CPalette::GetEntryCount() const {
  WORD count = 0;
  return GetObject(sizeof count, &count) ? count : 0;
}
UINT CPalette::GetPaletteEntries(UINT start, UINT count, LPPALETTEENTRY entries) const {
  return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
}

CRgn* CRgn::FromHandle(HRGN handle) { return Wrap<CRgn>(handle); }
BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  return Take(*this, ::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return Take(*this, ::CreateRectRgnIndirect(rect)); }
BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  return Take(*this, ::CreateEllipticRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  return Take(*this, ::CreateRoundRectRgn(left, top, right, bottom, ellipseWidth, ellipseHeight));
}
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  return Take(*this, ::CreatePolygonRgn(points, count, fillMode));
}
// The result replaces the contents of this region, so it must already hold one. Null operands pass
// through as null handles, which CopyRgn relies on for its unused second operand.
int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode) {
  return ::CombineRgn(*this, first ? static_cast<HRGN>(*first) : nullptr, second ? static_cast<HRGN>(*second) : nullptr,
                      mode);
}
int CRgn::CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
// Changes the existing region in place, where CreateRectRgn would be refused because a handle is
// already held.
void CRgn::SetRectRgn(int left, int top, int right, int bottom) { ::SetRectRgn(*this, left, top, right, bottom); }
int CRgn::OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
int CRgn::GetRgnBox(LPRECT box) const { return ::GetRgnBox(*this, box); }
BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
BOOL CRgn::EqualRgn(const CRgn* other) const { return other && ::EqualRgn(*this, *other); }
