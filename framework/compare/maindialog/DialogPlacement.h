// Placing the comparison's resizable dialogs: where the main compare dialog, the preview
// dialog and the help viewer open (three quarters of the screen's work-area width, half its
// height, centred), moving a dialog's controls together on every size change, and the row
// of check boxes beside or above the buttons.
#pragma once
#include <span>

#include "afxwin.h"

void SizeToScreenShare(CWnd& dialog);

// One control's place in a dialog's client area (pixels).
struct ControlPlace {
  UINT id;
  int x, y, width, height;
};
// Moves the controls in one deferred batch; ids the dialog does not have are skipped.
void PlaceControls(CWnd& dialog, std::span<const ControlPlace> places);

// The row of check boxes at the bottom of a dialog of client height `cy`: beside the row of
// buttons when the boxes end short of the first button, else on a row of its own above the
// buttons; `above` is the height the row takes from what stands over the buttons.
struct BoxRow {
  int top;
  int above;
};
BoxRow PlaceBoxRow(int boxesRight, int buttonsLeft, int buttonTop, int boxHeight, int cy);
