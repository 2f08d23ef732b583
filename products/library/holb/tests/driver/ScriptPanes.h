// What the library manager's driver scripts share: the pictures' folder the test passes, the
// panes' entries read through the library's own node objects, and selecting, expanding
// and opening as the user does.
#pragma once
#include <string>
#include <vector>

#include "afxdriver.h"
#include "engine/nodes/AUINode.h"

// The picture file of that name in the test's picture folder.
std::string ScriptPicture(const char* name);

// The node data of a list entry of a pane (or of the group-object editor's member tree).
const AUINode* EntryData(CDialogHandle& dialog, UINT list, int index);
// The entry whose node shows this title (headers aside); -1 when none.
int IndexOf(CDialogHandle& dialog, UINT list, const std::string& text);
// The text a node shows (its title only for an element).
std::string NodeText(const AUINode& node);
// How many header entries of a design-element kind the list shows.
int HeaderCount(CDialogHandle& dialog, UINT list, DesignElementKind kind);

// Selects the named entries as the user does: a click, then clicks with Ctrl held.
std::string SelectEntries(CDialogHandle& main, UINT pane, const std::vector<std::string>& texts);
std::string ExpandAll(CDialogHandle& main, UINT pane);
// Library > Open... with the file name typed into the open-database dialog.
std::string OpenLibrary(CScriptedDriver& driver, CDialogHandle& main, const char16_t* file);
// The overlapping controls of a dialog, one line each ("" when none).
std::string Overlaps(const CDialogHandle& dialog);
