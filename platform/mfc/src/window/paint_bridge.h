// Device contexts over widgets: owner-drawn controls and WM_PAINT draw through the
// drawing layer's DC on the widget while its paint event runs (no other painter may be
// active on the widget meanwhile).
#pragma once
#include <QWidget>

#include "commctrl.h"
#include "winuser.h"

struct WindowRecord;

HDC CreateWidgetDC(QWidget* widget);
void DeleteWidgetDC(HDC dc);
// A DC on the widget with the control's font selected (WM_SETFONT's, else the default
// GUI font), as the control's own drawing and its owner's custom drawing expect it.
HDC CreateControlDC(QWidget* widget, HWND control);

// The start of a custom-drawn control's paint: its client area in the window colour, then
// NM_CUSTOMDRAW at the CDDS_PREPAINT stage; answers the owner's CDRF_ flags.
LRESULT SendPrePaint(HWND control, HDC dc, RECT client);
// The widget of a control that draws itself from its record (list view, header, tree
// view): its paint event runs the class's painter; it takes the focus and follows the
// mouse as the control's kind asks.
class PaintedControl : public QWidget {
 public:
  using Painter = void (*)(QWidget* widget, HWND hwnd);
  PaintedControl(HWND hwnd, QWidget* parent, Painter painter, bool takesFocus);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  HWND m_hwnd;
  Painter m_painter;
};

// The sync step of controls whose widgets draw from the record: a repaint.
void RepaintWidget(WindowRecord& record);

// Asks a control's owner to draw the whole control (buttons and statics) in its paint event.
void SendDrawWholeItem(QWidget* widget, HWND control, UINT ctlType, UINT itemState);

// A paint event of a window painted by its owner code: WM_ERASEBKGND with a DC on the
// widget, then WM_PAINT (BeginPaint draws on the widget meanwhile).
void SendPaintMessages(QWidget* widget, HWND hwnd);

// The widget whose paint event is sending WM_PAINT (for BeginPaint), or nullptr.
QWidget* CurrentPaintWidget();

class PaintScope {
 public:
  explicit PaintScope(QWidget* widget);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  QWidget* m_previous;
};
