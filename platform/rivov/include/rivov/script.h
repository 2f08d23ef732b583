// RivovScript on design notes: compiling a note's script sources into its object-code
// items, and reading a script source item back as one text.
#pragma once
#include "types.h"

// Object code is written in pieces of at most this many bytes (several items of a name).
#define LS_OBJECT_PIECE_MAX 61310u

// What the error callback of NSFNoteLSCompileExt receives; the texts are LMBCS and live
// for the call only. The callback answers 0 to go on.
typedef struct {
  uint16_t version;
  uint16_t line;
  const char* error_text;
  const char* file_name;
} LSCOMPILE_ERRORINFO;
typedef STATUS (*LSCOMPILEERRPROC)(const LSCOMPILE_ERRORINFO* info, void* context);

// The script front end: a suite library named (bare) by this rivov.ini variable, loaded
// as hook libraries are, exporting LSFrontEndOutline under that name. For a module's
// source it answers a text block the platform frees, records one a line with fields
// separated by tabs; an "error", line, text record reports a syntax error, which is the
// compile's answer. The platform's own compiler translates what the front end passes;
// without a front end it checks the syntax alone.
#define LS_FRONTEND_VARIABLE "LSCOMPILER_FRONTEND"
#define LS_FRONTEND_ENTRY "LSFrontEndOutline"
typedef STATUS (*LSFRONTENDOUTLINEPROC)(const char* source, uint32_t source_length, uint16_t first_line,
                                        DHANDLE* outline, uint32_t* outline_length);

// Compiling: STATUS_SCRIPT_SYNTAX for a syntax error (its line and text go to the
// callback, the modules that compiled are written); any other non-zero status is a failure.
// Every script source of the note becomes its object code, replacing what it
// regenerates and leaving the rest of the note alone. 0 also for a note without script.
RIVOV_API STATUS NSFNoteLSCompile(DBHANDLE db, NOTEHANDLE note, uint32_t flags);
RIVOV_API STATUS NSFNoteLSCompileExt(DBHANDLE db, NOTEHANDLE note, uint32_t flags, LSCOMPILEERRPROC callback,
                                     void* context);

// The source text of a script item, its instances joined in order, in a block the caller
// frees; `reserved` is set to 0. 546 when the note has no such item.
RIVOV_API STATUS LSLoadScriptItem(NOTEHANDLE note, const char* name, uint16_t name_length, DHANDLE* text,
                                  uint32_t* text_length, uint32_t* reserved);
