// The image list class: an owned HIMAGELIST and its calls.
#include <utility>

#include "afxgdi.h"

// An image list handle has one owner, the object it is attached to, and is destroyed with it
// unless Detach takes it out first. Both Create overloads end in Attach, so a list that is already
// held is never replaced. No handle map is kept here.
CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Attach(HIMAGELIST list) {
  if (!list || m_hImageList) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

// The handle is detached first, so the object is empty whatever ImageList_Destroy returns.
BOOL CImageList::DeleteImageList() { return m_hImageList ? ImageList_Destroy(Detach()) : FALSE; }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  HIMAGELIST list = ImageList_Create(cx, cy, flags, initial, grow);
  if (list && Attach(list)) return TRUE;
  // Attach refused because a list is already held; the new one would leak otherwise.
  if (list) ImageList_Destroy(list);
  return FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor) {
  CBitmap strip;
  BITMAP size{};
  if (!strip.LoadBitmap(bitmapId) || !strip.GetBitmap(&size)) return FALSE;
  // The strip's width sets the initial capacity: 64 pixels at cx 16 make room for 4 images. The
  // inner test avoids dividing by zero.
  if (!Create(cx, size.bmHeight, ILC_COLOR32 | ILC_MASK, size.bmWidth / (cx > 0 ? cx : 1), grow)) return FALSE;
  return Add(&strip, maskColor) >= 0;
}

// A null image gives -1, the same failure value as ImageList_Add.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return image ? ImageList_Add(m_hImageList, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr) : -1;
}
int CImageList::Add(CBitmap* image, COLORREF maskColor) {
  return image ? ImageList_AddMasked(m_hImageList, *image, maskColor) : -1;
}
BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask) {
  return image && ImageList_Replace(m_hImageList, index, *image, mask ? static_cast<HBITMAP>(*mask) : nullptr);
}
BOOL CImageList::Remove(int index) { return ImageList_Remove(m_hImageList, index); }
int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
COLORREF CImageList::SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style) {
  return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, point.x, point.y, style);
}
