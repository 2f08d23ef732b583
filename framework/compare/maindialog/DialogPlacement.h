// Where the main compare dialog, the preview dialog and the help viewer open: three
// quarters of the screen's work-area width, half its height, centred.
#pragma once
#include "afxwin.h"

void SizeToScreenShare(CWnd& dialog);
