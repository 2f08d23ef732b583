// Measured on a client device context of the window, with the font it starts with.
#include "core/hostui/DialogMetrics.h"

#include "wingdi.h"

int DialogAverageCharWidth(const CWnd& dialog) {
  HWND window = dialog.GetSafeHwnd();
  HDC dc = GetDC(window);
  TEXTMETRICW metrics{};
  const bool measured = dc && GetTextMetricsW(dc, &metrics);
  if (dc) ReleaseDC(window, dc);
  return measured ? static_cast<int>(metrics.tmAveCharWidth) : 0;
}
