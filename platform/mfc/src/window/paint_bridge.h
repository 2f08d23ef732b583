// Device contexts over widgets: owner-drawn controls and WM_PAINT draw through the
// drawing layer's DC on the widget while its paint event runs (no other painter may be
// active on the widget meanwhile).
#pragma once
#include <QWidget>

#include "winuser.h"

HDC CreateWidgetDC(QWidget* widget);
void DeleteWidgetDC(HDC dc);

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
