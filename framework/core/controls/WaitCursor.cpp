// Ending a wait cursor begun directly on the module's application object.
#include "core/controls/WaitCursor.h"

void EndWaitCursorGlobal() {
  // Nothing was begun on an application object that does not exist.
  if (CWinApp* app = AfxGetApp()) app->EndWaitCursor();
}
