// Device contexts for owner-drawn controls and painted windows: the drawing layer
// supplies a factory that wraps a widget's painter in an HDC. Until one is installed,
// owner-draw messages carry a null HDC and owners draw nothing.
#pragma once
#include <QPainter>

#include "wndapi.h"

using PaintDCFactory = HDC (*)(QPainter* painter);
using PaintDCRelease = void (*)(HDC dc);

void SetPaintDCFactory(PaintDCFactory acquire, PaintDCRelease release);
HDC AcquirePaintDC(QPainter* painter);
void ReleasePaintDC(HDC dc);

// The painter of the WM_PAINT being handled (for BeginPaint), or nullptr.
QPainter* CurrentPaintPainter();

// Scope of one WM_PAINT: makes the painter current while the message runs.
class PaintScope {
 public:
  explicit PaintScope(QPainter* painter);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  QPainter* m_previous;
};
