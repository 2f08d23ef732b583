// A GDI object selected into a device context for one drawing step: the previous object
// comes back and a created object is deleted when the step ends. Stock objects and null
// handles are selected but never deleted.
#pragma once
#include "wingdi.h"

class CKRVGdiSelection {
 public:
  // `owned`: the object was created for this step. A null object selects the stock one of
  // `stockIfNull`.
  CKRVGdiSelection(HDC dc, HGDIOBJ object, int stockIfNull)
      : m_dc(dc), m_owned(object), m_previous(SelectObject(dc, object ? object : GetStockObject(stockIfNull))) {}
  ~CKRVGdiSelection() {
    SelectObject(m_dc, m_previous);
    if (m_owned) DeleteObject(m_owned);
  }
  CKRVGdiSelection(const CKRVGdiSelection&) = delete;
  CKRVGdiSelection& operator=(const CKRVGdiSelection&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_owned;
  HGDIOBJ m_previous;
};
