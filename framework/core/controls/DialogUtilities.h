// Small operations the products' dialogs share: UTF-8 text of a wide string, the window
// placement remembered in the suite's settings file and restored from it, deleting a file
// by name, and a report list's column widened to show its texts.
#pragma once
#include <string>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "winuser.h"

// The UTF-8 form of `length` UTF-16 units of `text` (-1: up to its NUL), up to the first NUL.
std::string WideToUtf8String(const char16_t* text, int length);

// The key the placement is kept under in a product's section.
constexpr char WINDOW_PLACEMENT_KEY[] = "WindowInfo";

// Writes "top,left,bottom,right,maximised" of the normal position to `key` of the
// product's `section` of the suite's settings file; WriteIniString's status.
KRVSTATUS SaveWindowPlacement(const WINDOWPLACEMENT& placement, const char* section,
                              const char* key = WINDOW_PLACEMENT_KEY);

// Reads what SaveWindowPlacement wrote and gives it to `window` (maximised when the fifth
// number is 1) when all five numbers read, the rectangle reaches into the virtual screen
// shrunk on every side by the larger icon dimension, and it is at least the minimum size;
// otherwise the window keeps its placement. True when the placement was applied.
bool RestoreWindowPlacement(HWND window, const char* section, int minimumWidth, int minimumHeight,
                            const char* key = WINDOW_PLACEMENT_KEY);

// Deletes the file `path` (LMBCS); true when it was deleted.
bool DeleteFileByName(const CKRVString& path);

// Widens column `column` of the report list `list` when its title or a row's text needs
// more than its width, so they show whole; a wide enough column keeps its width.
void WidenColumnToFit(HWND list, int column);
