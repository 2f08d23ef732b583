// Window device contexts: paint DCs over the widget in its paint event; other window DCs
// measure and answer capabilities (Qt draws on widgets only while they paint).
#include "paint_bridge.h"

#include "gdisurface.h"
#include "wingdi.h"
#include "window_record.h"

namespace {
// PaintScope marks one widget per thread as being painted, and BeginPaint compares its window's
// widget with that mark to choose between a DC that draws and one that only measures.
// SendDrawWholeItem doesn't consult the mark: it draws straight on the widget it is given, so it
// belongs inside that widget's paint event. EndPaint, ReleaseDC and the owner-draw path all free
// their DC through DeleteWidgetDC.
thread_local QWidget* t_paintWidget = nullptr;

HDC InformationDC() { return CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr); }
}  // namespace

HDC CreateWidgetDC(QWidget* widget) { return GdiCreatePaintDeviceDC(static_cast<QPaintDevice*>(widget)); }

void DeleteWidgetDC(HDC dc) {
  if (dc) DeleteDC(dc);
}

void SendDrawWholeItem(QWidget* widget, HWND control, UINT ctlType, UINT itemState) {
  WindowRecord* record = FindWindowRecord(control);
  if (!record || !record->parent) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ctlType;
  item.CtlID = record->id;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState | (widget->isEnabled() ? 0 : ODS_DISABLED) | (widget->hasFocus() ? ODS_FOCUS : 0);
  item.hwndItem = control;
  item.hDC = CreateWidgetDC(widget);
  item.rcItem = RECT{0, 0, widget->width(), widget->height()};
  // The send returns only after the owner has drawn, so the item on this stack and its DC stay
  // valid throughout.
  SendMessage(record->parent, WM_DRAWITEM, record->id, reinterpret_cast<LPARAM>(&item));
  DeleteWidgetDC(item.hDC);
}

QWidget* CurrentPaintWidget() { return t_paintWidget; }

// Keeps the widget that was current before, so a paint nested in another hands the mark back to
// the outer one.
PaintScope::PaintScope(QWidget* widget) : m_previous(t_paintWidget) { t_paintWidget = widget; }

PaintScope::~PaintScope() { t_paintWidget = m_previous; }

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !paint) return nullptr;
  bool painting = record->widget && CurrentPaintWidget() == record->widget;
  HDC dc = painting ? CreateWidgetDC(record->widget) : InformationDC();
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  GetClientRect(hwnd, &paint->rcPaint);
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (paint) DeleteWidgetDC(paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd && !FindWindowRecord(hwnd)) return nullptr;
  return InformationDC();
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC dc) {
  DeleteWidgetDC(dc);
  return 1;
}
