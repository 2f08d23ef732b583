// Compiling the RivovScript of a design note before it is saved: the platform's compile call
// looked up by name, the compile error as text, and the note put back as it was when the
// compile fails.
#pragma once
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/KRVString.h"
#include "rivov/script.h"
#include "rivov/types.h"

// Statuses: a hidden design is refused with MSG_DESIGN_HIDDEN; STATUS_ITEM_NOT_FOUND (546)
// means there was nothing the platform could compile (no compile call, or an agent action
// without script text), which callers treat as nothing to do.

// The first platform release whose compile call reports errors through a callback, and the
// one from which agents need no checks of their own.
constexpr uint16_t COMPILE_ERROR_TEXT_RELEASE = 7;
constexpr uint16_t COMPILE_AGENT_CHECK_BELOW_RELEASE = 6;
constexpr size_t COMPILE_ERROR_TEXT_MAX_BYTES = 2047;

// Compiles the note in *note. On a failure other than a syntax error (12051) *note holds
// the uncompiled note again; *restoreFailed says that putting it back failed and *note is
// unusable. `errorText` (may be null) receives the compile error's text.
KRVSTATUS CompileNoteScript(DBHANDLE db, NOTEHANDLE* note, uint8_t* restoreFailed, CKRVString* errorText);
// The same for a given platform major release.
KRVSTATUS CompileNoteScriptForRelease(uint16_t release, DBHANDLE db, NOTEHANDLE* note, uint8_t* restoreFailed,
                                      CKRVString* errorText);

// The error callback of the extended compile: "Error in Compile at line %d with error %s
// and file %s" into the caller's string; always 0, so that compiling goes on.
STATUS CompileErrorToText(const LSCOMPILE_ERRORINFO* info, void* errorText);
