// What a user's typing, clicking and picking does to each control, in one routine per
// action: the widgets' signals and the scripted driver both call these.
#pragma once
#include <string>

#include "winuser.h"

// Text typed into an edit (or the edit of a combo box); fromWidget when the widget
// already shows it.
void EditUserInput(HWND edit, const std::u16string& text, bool fromWidget);
void ComboUserEdit(HWND combo, const std::u16string& text, bool fromWidget);
// An entry picked in a combo box's list.
void ComboUserSelect(HWND combo, int index);
// A click (or double click) on a list box entry, with the modifier keys held.
void ListBoxUserClick(HWND listBox, int index, bool ctrl, bool shift);
void ListBoxUserDoubleClick(HWND listBox, int index);
