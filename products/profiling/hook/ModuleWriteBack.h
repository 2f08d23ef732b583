// WriteModuleToNote: an instrumented module written back into its note item: the
// "%X_KRV" item keeping its previous id, the item's instances replaced by pieces of the
// new object code, and the note's signature removed or renewed.
#pragma once
#include <cstdint>

#include "objectcode/module/ScriptModule.h"
#include "rivov/types.h"

// Pieces of an object-code item, and an agent's code beyond one piece (read by the platform
// from "$AgentHScript_O" pieces announced by "$AssistAction_Ex").
enum : uint32_t { OBJECT_CODE_PIECE_MAX = 61310 };

// Writes `module` as item `itemName` of `note`; `unsign` removes the note's signature
// (the caller signs again). The first failing status; a missing item is no failure.
uint32_t WriteModuleToNote(CLSScriptModule& module, NOTEHANDLE note, const char* itemName, bool unsign);
