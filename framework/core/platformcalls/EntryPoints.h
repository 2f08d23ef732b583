// Platform functions that older platform releases do not export, found by name at run time
// in the platform library already loaded in the process, and the wrappers that choose
// between an old and an extended form of such a function.
#pragma once
#include <cstdint>

#include "libloaderapi.h"
#include "rivov/types.h"

// The function the platform library exports under `name`, or null when the library is
// not loaded or lacks it. Never loads a library; keeps nothing between calls.
FARPROC LookupRivovEntryPoint(const char* name);

// Compound text: a run of text (line delimiter "\r\n" ending paragraphs), or a new
// paragraph holding the text, through the extended entry when the platform has it, else
// the plain one; the choice is made once per process. The function's status, or
// MSG_ENTRY_NOT_FOUND (core/messages/FrameworkMessages.h) when neither exists.
uint32_t CompoundTextAddTextCompat(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                   uint32_t length);
uint32_t CompoundTextAddParagraphCompat(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                        uint32_t length);

// The platform's note expansion, looked up once per process; MSG_ENTRY_NOT_FOUND when
// the platform lacks it.
uint32_t NoteExpandCompat(NOTEHANDLE note);
