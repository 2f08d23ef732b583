// A modal loop on a dialog that was created modeless: the window stays what it is and
// the caller waits, as for DoModal, until the dialog ends with EndDialog.
#pragma once
#include "afxwin.h"

// Shows the dialog and runs its modal loop (the scripted driver answers it by template
// id); the EndDialog result, or -1 when the dialog has no window.
INT_PTR AfxRunModalLoop(CDialog* dialog);
