// The widgets that draw a window's scroll bars: one per shown bar, lying over the window's
// widget outside its client area, drawn through the drawing layer's DC (raised arrow
// buttons with their arrows, the track, the raised thumb). The mouse over them goes the
// way any mouse message goes (DeliverMouse), where the bar's hit test picks it up.
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "paint_bridge.h"
#include "scroll_bars.h"
#include "userdraw.h"
#include "wingdi.h"

namespace {

class ScrollBarWidget : public QWidget {
 public:
  ScrollBarWidget(HWND hwnd, int bar, QWidget* parent) : QWidget(parent), m_hwnd(hwnd), m_bar(bar) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  void Show(const ScrollBarLayout& l) {
    const QRect geometry(l.rect.left, l.rect.top, l.rect.right - l.rect.left, l.rect.bottom - l.rect.top);
    if (geometry != this->geometry()) setGeometry(geometry);
    if (isHidden()) {
      raise();
      show();
    }
    if (l.thumbStart != m_shown.thumbStart || l.thumbEnd != m_shown.thumbEnd) update();
    m_shown = l;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    WindowRecord* record = FindWindowRecord(m_hwnd);
    if (!record) return;
    ScrollBarLayout l = LayoutScrollBar(*record, m_bar);
    // Drawn in the bar's own coordinates.
    OffsetRect(&l.rect, -l.rect.left, -l.rect.top);
    HDC dc = CreateWidgetDC(this);
    FillRect(dc, &l.rect, GetSysColorBrush(COLOR_SCROLLBAR));
    DrawButton(dc, l, PartRect(l, 0, l.arrow), false);
    DrawButton(dc, l, PartRect(l, l.Length() - l.arrow, l.Length()), true);
    if (l.CanScroll()) {
      RECT thumb = PartRect(l, l.thumbStart, l.thumbEnd);
      FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    DeleteWidgetDC(dc);
  }

  void mousePressEvent(QMouseEvent* e) override { Deliver(e, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Deliver(e, e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK); }
  void mouseReleaseEvent(QMouseEvent* e) override { Deliver(e, e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP); }
  void mouseMoveEvent(QMouseEvent* e) override { Deliver(e, WM_MOUSEMOVE); }

 private:
  // A stretch of the bar along its length, across its whole thickness.
  static RECT PartRect(const ScrollBarLayout& l, int from, int to) {
    return l.vertical ? RECT{l.rect.left, from, l.rect.right, to} : RECT{from, l.rect.top, to, l.rect.bottom};
  }

  // An arrow button: a raised square with a triangle pointing out of the bar's end.
  void DrawButton(HDC dc, const ScrollBarLayout& l, RECT r, bool towardsEnd) const {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    // A triangle 8 pixels wide at its base and 4 high, its tip towards the bar's end.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int d = towardsEnd ? 2 : -2;
    POINT arrow[3];
    if (l.vertical) {
      arrow[0] = POINT{cx - 4, cy - d};
      arrow[1] = POINT{cx + 4, cy - d};
      arrow[2] = POINT{cx, cy + d};
    } else {
      arrow[0] = POINT{cx - d, cy - 4};
      arrow[1] = POINT{cx - d, cy + 4};
      arrow[2] = POINT{cx + d, cy};
    }
    const int colour = l.CanScroll() ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    HBRUSH brush = GetSysColorBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, arrow, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }

  void Deliver(QMouseEvent* e, UINT message) {
    e->accept();
    const QPoint at = mapToParent(e->position().toPoint());
    WPARAM keys = (e->buttons() & Qt::LeftButton ? MK_LBUTTON : 0) | (e->buttons() & Qt::RightButton ? MK_RBUTTON : 0) |
                  (e->modifiers() & Qt::ControlModifier ? MK_CONTROL : 0) | (e->modifiers() & Qt::ShiftModifier ? MK_SHIFT : 0);
    DeliverMouse(m_hwnd, message, keys, POINT{at.x(), at.y()});
  }

  HWND m_hwnd;
  int m_bar;
  ScrollBarLayout m_shown;
};

// Shows what the bar's layout is now; repaints only when it changed (the list view asks
// for its bars while it paints).
void SyncBarWidget(WindowRecord& record, int bar) {
  QPointer<QWidget>& widget = record.scrollBars[bar].widget;
  if (!record.widget || !ScrollBarShown(record, bar)) {
    if (widget) widget->hide();
    return;
  }
  if (!widget) widget = new ScrollBarWidget(record.hwnd, bar, record.widget);
  static_cast<ScrollBarWidget*>(widget.data())->Show(LayoutScrollBar(record, bar));
}
}  // namespace

void SyncScrollBarWidgets(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || !DrawsScrollBars(*record)) return;
  auto shown = [&](int bar) { return record->scrollBars[bar].widget && !record->scrollBars[bar].widget->isHidden(); };
  const bool before[2] = {shown(SB_HORZ), shown(SB_VERT)};
  SyncBarWidget(*record, SB_VERT);
  SyncBarWidget(*record, SB_HORZ);
  // A bar that came or went changed the client area: the window shows it anew.
  if (record->widget && (before[SB_HORZ] != shown(SB_HORZ) || before[SB_VERT] != shown(SB_VERT))) record->widget->update();
}
