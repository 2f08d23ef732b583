// Placing the comparison's resizable dialogs: where the main compare dialog, the preview
// dialog and the help viewer open (three quarters of the screen's work-area width, half its
// height, centred), and moving a dialog's controls together on every size change.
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
