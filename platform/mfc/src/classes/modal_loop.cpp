// The modal loop of a modeless dialog.
#include "afxmodal.h"

#include "window_level.h"

INT_PTR AfxRunModalLoop(CDialog* dialog) {
  const HWND window = dialog ? dialog->GetSafeHwnd() : nullptr;
  return window ? RunModalLoop(window) : -1;
}
