// Window device contexts: paint DCs over the widget in its paint event; other window DCs
// measure and answer capabilities (Qt draws on widgets only while they paint).
#include "paint_bridge.h"

#include "gdisurface.h"
#include "userdraw.h"
#include "wingdi.h"
#include "window_record.h"

namespace {
thread_local QWidget* t_paintWidget = nullptr;

HDC InformationDC() { return CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr); }
}  // namespace

HDC CreateWidgetDC(QWidget* widget) {
  HDC dc = GdiCreatePaintDeviceDC(static_cast<QPaintDevice*>(widget));
  // A window's client area begins below its menu bar.
  WindowRecord* record = FindWindowRecord(HwndOfWidget(widget));
  if (int top = record ? MenuBarHeight(*record) : 0) SetViewportOrgEx(dc, 0, top, nullptr);
  return dc;
}

HDC CreateControlDC(QWidget* widget, HWND control) {
  HDC dc = CreateWidgetDC(widget);
  WindowRecord* record = FindWindowRecord(control);
  SelectObject(dc, record && record->font ? static_cast<HGDIOBJ>(record->font) : GetStockObject(DEFAULT_GUI_FONT));
  return dc;
}

LRESULT SendPrePaint(HWND control, HDC dc, RECT client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  NMLVCUSTOMDRAW draw{};  // the list's and the tree's records begin alike
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = client;
  return SendNotify(control, &draw.nmcd.hdr);
}

PaintedControl::PaintedControl(HWND hwnd, QWidget* parent, Painter painter, bool takesFocus)
    : QWidget(parent), m_hwnd(hwnd), m_painter(painter) {
  setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
  setMouseTracking(true);
}

void PaintedControl::paintEvent(QPaintEvent*) {
  PaintScope scope(this);
  m_painter(this, m_hwnd);
}

void RepaintWidget(WindowRecord& record) {
  if (record.widget) record.widget->update();
}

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
  SendMessage(record->parent, WM_DRAWITEM, record->id, reinterpret_cast<LPARAM>(&item));
  DeleteWidgetDC(item.hDC);
}

QWidget* CurrentPaintWidget() { return t_paintWidget; }

void SendPaintMessages(QWidget* widget, HWND hwnd) {
  PaintScope scope(widget);
  HDC dc = CreateWidgetDC(widget);
  SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  DeleteWidgetDC(dc);
  if (IsWindow(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
}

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
  WindowRecord* record = FindWindowRecord(hwnd);
  if (hwnd && !record) return nullptr;
  // While an ancestor paints, a child's DC draws on the ancestor's surface under the
  // child, moved to the child's origin and clipped to it.
  QWidget* painting = CurrentPaintWidget();
  if (record && record->widget && painting && painting->isAncestorOf(record->widget)) {
    HDC dc = CreateWidgetDC(painting);
    QPoint origin = record->widget->mapTo(painting, QPoint(0, 0));
    SetViewportOrgEx(dc, origin.x(), origin.y(), nullptr);
    IntersectClipRect(dc, 0, 0, record->widget->width(), record->widget->height());
    return dc;
  }
  return InformationDC();
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

int ReleaseDC(HWND, HDC dc) {
  DeleteWidgetDC(dc);
  return 1;
}
