// Shared text drawing: UTF-16 to Qt text, the DC's current font, and one run of text drawn
// with its cell's top-left corner at a logical point.
#pragma once
#include <QString>

#include "devicecontext.h"

namespace gdi {

// A count below 0 means the text runs to its NUL.
QString ToQString(LPCWSTR text, int count);

// The selected font, or the system font when none is selected.
Font& CurrentFont(DeviceContext& dc);

// Draws the run in the text colour; an opaque run first fills its cell in the background colour.
void DrawRun(QPainter& painter, DeviceContext& dc, Font& font, const QString& text, QPoint topLeft, bool opaque);

}  // namespace gdi
