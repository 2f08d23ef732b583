// Four horizontal dialog units are one average character of the dialog's font.
#include "core/hostui/DialogMetrics.h"

int DialogAverageCharWidth(const CWnd& dialog) {
  RECT units = {0, 0, 4, 8};
  ::MapDialogRect(dialog.GetSafeHwnd(), &units);
  return units.right;
}
