#include "compare/maindialog/DialogPlacement.h"

namespace {
constexpr int WIDTH_SHARE_NUMERATOR = 3;
constexpr int WIDTH_SHARE_DENOMINATOR = 4;
constexpr int HEIGHT_SHARE_DENOMINATOR = 2;
}  // namespace

void SizeToScreenShare(CWnd& dialog) {
  const int width = GetSystemMetrics(SM_CXFULLSCREEN) * WIDTH_SHARE_NUMERATOR / WIDTH_SHARE_DENOMINATOR;
  const int height = GetSystemMetrics(SM_CYFULLSCREEN) / HEIGHT_SHARE_DENOMINATOR;
  dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  dialog.CenterWindow();
}
