// Device-context factory slot and the current WM_PAINT painter.
#include "paint_bridge.h"

namespace {
PaintDCFactory g_acquire = nullptr;
PaintDCRelease g_release = nullptr;
thread_local QPainter* t_paintPainter = nullptr;
}  // namespace

void SetPaintDCFactory(PaintDCFactory acquire, PaintDCRelease release) {
  g_acquire = acquire;
  g_release = release;
}

HDC AcquirePaintDC(QPainter* painter) { return g_acquire ? g_acquire(painter) : nullptr; }

void ReleasePaintDC(HDC dc) {
  if (dc && g_release) g_release(dc);
}

QPainter* CurrentPaintPainter() { return t_paintPainter; }

PaintScope::PaintScope(QPainter* painter) : m_previous(t_paintPainter) { t_paintPainter = painter; }

PaintScope::~PaintScope() { t_paintPainter = m_previous; }
