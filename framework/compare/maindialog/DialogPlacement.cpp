/*
 * Works in plain pixel arithmetic and keeps no state: a caller first gets the check box row, then
 * passes the resulting places to be moved together.
 */
#include "compare/maindialog/DialogPlacement.h"

namespace {
constexpr int WIDTH_SHARE_NUMERATOR = 3;
constexpr int WIDTH_SHARE_DENOMINATOR = 4;
constexpr int HEIGHT_SHARE_DENOMINATOR = 2;
// Pixels between the check boxes and the buttons, and the check boxes' lift from the bottom
// beside the buttons and above them.
constexpr int BOX_BUTTON_GAP = 6;
constexpr int BOX_BOTTOM_BESIDE = 5;
constexpr int BOX_BOTTOM_ABOVE = 4;
}  // namespace

void SizeToScreenShare(CWnd& dialog) {
  const int width = GetSystemMetrics(SM_CXFULLSCREEN) * WIDTH_SHARE_NUMERATOR / WIDTH_SHARE_DENOMINATOR;
  const int height = GetSystemMetrics(SM_CYFULLSCREEN) / HEIGHT_SHARE_DENOMINATOR;
  dialog.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Centring uses the dialog's current size, so it has to follow the resize.
  dialog.CenterWindow();
}

void PlaceControls(CWnd& dialog, std::span<const ControlPlace> places) {
  HDWP batch = BeginDeferWindowPos(static_cast<int>(places.size()));
  for (const ControlPlace& place : places) {
    if (CWnd* control = dialog.GetDlgItem(static_cast<int>(place.id)))
      batch = DeferWindowPos(batch, control->GetSafeHwnd(), nullptr, place.x, place.y, place.width, place.height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
  }
  EndDeferWindowPos(batch);
}

BoxRow PlaceBoxRow(int boxesRight, int buttonsLeft, int buttonTop, int boxHeight, int cy) {
  // With boxes ending at 200, a first button at 206 still counts as beside, at 205 no longer. For
  // buttonTop 270 and boxHeight 16 the separate row starts at 250 and takes 20.
  if (boxesRight + BOX_BUTTON_GAP <= buttonsLeft) return {cy - boxHeight - BOX_BOTTOM_BESIDE, 0};
  return {buttonTop - boxHeight - BOX_BOTTOM_ABOVE, boxHeight + BOX_BOTTOM_ABOVE};
}
