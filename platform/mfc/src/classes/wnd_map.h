// The windows this module's objects are bound to: the permanent object of a window, and
// the temporary wrappers FromHandle hands out for the others, kept until the window goes.
#pragma once
#include "afxwin.h"

// The object bound to the window, or nullptr.
CWnd* PermanentWnd(HWND hwnd);
// Binds (or, with nullptr, unbinds) the window's object.
void SetPermanentWnd(HWND hwnd, CWnd* wnd);
// A wrapper of this module for a window that has no object here.
CWnd* TemporaryWnd(HWND hwnd);
// The object that the next window this thread creates is bound to (nullptr: none).
void ExpectWindowFor(CWnd* wnd);
