// The snapshot browser's tree read as any process reads a tree control (through its
// messages), and its branches opened as a user opens them: shared by the tests and by the
// script that drives a browser the launcher started.
#pragma once
#include <string>
#include <vector>

#include "afxdriver.h"

namespace tolmek_test {

std::vector<HTREEITEM> TreeChildren(HWND tree, HTREEITEM parent);
std::u16string TreeText(HWND tree, HTREEITEM item);
// The first child of `parent` whose text starts with `prefix` (expanding nothing).
HTREEITEM TreeChild(HWND tree, HTREEITEM parent, const std::u16string& prefix);
// The texts of a level, and a state picture.
std::vector<std::u16string> TreeTexts(HWND tree, HTREEITEM parent);
int StatePicture(HWND tree, HTREEITEM item);

// Opens every branch of the window's tree by its state picture.
void ExpandAll(CDialogHandle& d);
// The snapshot items of a note, first child first.
std::vector<HTREEITEM> SnapshotsOf(CDialogHandle& d, const std::u16string& category, const std::u16string& note);

}  // namespace tolmek_test
