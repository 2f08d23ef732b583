// The work of ndbnolva's C exports for scripts and other programs: check an element in or
// out, ask whether a database is all checked in, make a version, and write the change and
// check-out reports. Each runs in an export call of its own (ExportCall.h).
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Option bits a script may not set: "permission already tested" and "need not be checked
// out to the user" belong to the library's own callers. Cleared on entry.
constexpr uint32_t SCRIPT_REFUSED_OPTIONS = 0x40000000 | 0x40;
// Flags NOLVACreateChangeList knows: silent, and the report's choices.
constexpr uint32_t CHANGE_LIST_KNOWN_FLAGS = 0x0001 | 0xF800;

// Element operations on a database the caller opened.
KRVSTATUS ScriptCheckOutNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options);
KRVSTATUS ScriptCheckInNote(DBHANDLE db, NOTEID noteId, const char* comment, uint32_t options);
KRVSTATUS ScriptAllCheckedIn(DBHANDLE db, uint8_t* allCheckedIn);

// Work on a database named by path.
KRVSTATUS ScriptMakeVersion(const char* path, const char* label, const char* comment, uint32_t options,
                            uint32_t uiWord);
KRVSTATUS ScriptCreateChangeList(const char* path, const char* reportPath, const char* reportDbTitle,
                                 const char* firstLabel, const char* secondLabel, uint32_t flags);
KRVSTATUS ScriptCreateCheckoutReport(const char* path, const char* reportPath, const char* reportDbTitle,
                                     const char* reportTitle);
