// The average character width that a client device context of a window reports, for
// layouts that size a control to a number of characters.
#pragma once
#include "afxwin.h"

int DialogAverageCharWidth(const CWnd& dialog);
