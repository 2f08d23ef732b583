// Window device contexts: paint DCs over the widget in its paint event; other client DCs
// measure and answer capabilities (Qt draws on widgets only while they paint). A window DC
// taken outside painting draws marks that invert what lies under them (tracking
// rectangles drawn with DSTINVERT), kept until drawn over again.
#include "paint_bridge.h"

#include <QPainter>
#include <QPointer>
#include <map>

#include "gdisurface.h"
#include "userdraw.h"
#include "wingdi.h"
#include "window_record.h"

namespace {
thread_local QWidget* t_paintWidget = nullptr;

HDC InformationDC() { return CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr); }

// The marks over a top-level window: an image as large as the window, black where nothing
// is marked; drawn over the window as a difference, so a pixel inverted on it (white) shows
// the window's pixel inverted, and inverting it again takes the mark away.
class InvertOverlay : public QWidget {
 public:
  explicit InvertOverlay(QWidget* top) : QWidget(top) {
    setObjectName(kName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  static constexpr const char* kName = "suite_invert_overlay";

  // Covers the whole window, on top of its children; marks go when the window's size changes.
  QImage& Fit() {
    QSize size = parentWidget()->size();
    if (m_image.size() != size) {
      m_image = QImage(size, QImage::Format_RGB32);
      m_image.fill(Qt::black);
    }
    setGeometry(0, 0, size.width(), size.height());
    raise();
    show();
    return m_image;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.drawImage(0, 0, m_image);
  }

 private:
  QImage m_image;
};

std::map<HDC, QPointer<InvertOverlay>>& OverlayDCs() {
  static std::map<HDC, QPointer<InvertOverlay>> dcs;
  return dcs;
}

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

HDC GetWindowDC(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !record->widget || CurrentPaintWidget()) return GetDC(hwnd);
  QWidget* top = record->widget->window();
  auto* overlay = top->findChild<InvertOverlay*>(InvertOverlay::kName, Qt::FindDirectChildrenOnly);
  if (!overlay) overlay = new InvertOverlay(top);
  HDC dc = GdiCreateImageDC(&overlay->Fit());
  QPoint origin = record->widget->mapTo(top, QPoint(0, 0));
  SetViewportOrgEx(dc, origin.x(), origin.y(), nullptr);
  IntersectClipRect(dc, 0, 0, record->widget->width(), record->widget->height());
  OverlayDCs()[dc] = overlay;
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  QPointer<InvertOverlay> overlay;
  if (auto it = OverlayDCs().find(dc); it != OverlayDCs().end()) {
    overlay = it->second;
    OverlayDCs().erase(it);
  }
  DeleteWidgetDC(dc);
  if (overlay) overlay->update();
  return 1;
}
