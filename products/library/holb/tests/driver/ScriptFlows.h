// The flows the library manager's driver script can run in a krvrun process, one per
// value of $HOLB_SCRIPT_FLOW: each drives the main window as a user would and answers what
// was wrong, one line each ("" when all was as expected).
#pragma once
#include <string>

#include "afxdriver.h"

using ScriptFlow = std::string (*)(CScriptedDriver& driver, CDialogHandle& main);

// The template library opened, elements copied with inheritance, a group object made of
// them, the database synchronised after the template changed.
std::string CopyGroupAndSynchronise(CScriptedDriver& driver, CDialogHandle& main);
// Name clashes of one element and of three: Cancel, then Skip and Replace for all.
std::string AnswerNameClashes(CScriptedDriver& driver, CDialogHandle& main);
// The first group object of a database without an icon note, a resync, and its editor.
std::string EditFirstGroupObject(CScriptedDriver& driver, CDialogHandle& main);
// A library that is not there.
std::string OpenMissingLibrary(CScriptedDriver& driver, CDialogHandle& main);
// The questions of the main window answered Yes: a new copy-history log, the dependency
// scan's copy, the refresh prohibition of a whole database.
std::string CreateHistoryLog(CScriptedDriver& driver, CDialogHandle& main);
