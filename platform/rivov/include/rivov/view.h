// Views and design notes by name: the design note of a class whose title (or one of its
// "|" aliases) matches a name.
#pragma once
#include "status.h"
#include "types.h"

// Finds a design note of `class_mask` whose title or alias equals `name` without regard
// to case; class 8 (views) also finds the view notes of class 0x0020. 1028 when none.
// Ext also finds private design notes and compares names with or without surrounding
// parentheses.
RIVOV_API STATUS DesignNoteFind(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id);
RIVOV_API STATUS DesignNoteFindExt(DBHANDLE db, const char* name, uint16_t class_mask, NOTEID* note_id);
