// The average character width of a dialog's text in pixels, for layouts that size a control
// to a number of characters.
#pragma once
#include "afxwin.h"

int DialogAverageCharWidth(const CWnd& dialog);
