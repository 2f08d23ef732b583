// The code writers: an element's RivovScript source as coloured code, the HTML attributes of
// a part, and the class, code path and files of a Java program.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Deletes `analysisItem`, then writes the source of the design note's script item as
// RivovScript-coloured code there: the status of that write; 0 with nothing written when the
// platform lacks the loader or the item cannot be loaded.
KRVSTATUS LoadScriptItemSource(NOTEHANDLE designNote, NOTEHANDLE note, const char* scriptItem,
                               const char* analysisItem);
// fhtmID, fhtmClass, fhtmStyle, fhtmTitle, fhtmOther, fhtmName for each non-empty text of an
// HTML-attribute record; `defaultName` (may be null) stands for an empty name. A record whose
// texts run past it writes nothing. Always 0.
KRVSTATUS WriteHtmlAttributes(std::span<const uint8_t> record, NOTEHANDLE note, const char* defaultName);
// Deletes the six items WriteHtmlAttributes writes.
void DeleteHtmlAttributes(NOTEHANDLE note);
// fccdJavaClassName, fccdJavaCodePath, fccdJavaFiles, fccdJavaLibraryFiles from a Java
// record, each only when not empty; a record whose parts run past it writes nothing. Always 0.
KRVSTATUS WriteJavaProperties(NOTEHANDLE note, std::span<const uint8_t> record);
