// Moving a dialog's control within a deferred-position batch, by its id.
#pragma once
#include "afxwin.h"

// Flags of a move that keeps the z-order and the activation; SWP_NOSIZE added keeps the size.
constexpr UINT DEFER_MOVE = SWP_NOZORDER | SWP_NOACTIVATE;

// The batch with the control placed; a control the dialog lacks is skipped.
inline HDWP DeferControl(HDWP batch, CWnd& dialog, UINT id, int x, int y, int width, int height,
                         UINT flags = DEFER_MOVE) {
  CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
  return control ? DeferWindowPos(batch, control->GetSafeHwnd(), nullptr, x, y, width, height, flags) : batch;
}
