// The compiled RivovScript of a design note: its object-code items and the object code in
// the rich text of "$Body", each loaded into a module and scanned for the references its
// procedures make.
#pragma once
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "objectcode/module/ScriptModule.h"
#include "objectcode/references/ScriptReference.h"
#include "rivov/types.h"

// The item whose rich text holds object code parts, and the item whose module reads as the
// note's globals.
inline constexpr char kBodyItemName[] = "$Body";
inline constexpr char kGlobalsItemName[] = "$$Script_O";
inline constexpr char kGlobalsTitleSuffix[] = " (Globals)";
// Bytes of "$TITLE" read for a module's title; an object-code part needs more than
// OBJECT_PART_MIN bytes to be loaded.
enum : uint16_t { MODULE_TITLE_MAX = 130, OBJECT_PART_MIN = 2 };

// Scans every object-code item of `note` into `map`; the status of the item scan (0 when it
// succeeded, whatever single modules do).
KRVSTATUS ReadNoteObjectCode(NOTEHANDLE note, ScriptReferenceMap& map);
// Loads the item `name` into `module`: every instance of the name joined in item order
// (object code or text), or the first alone when the joined value does not load. False
// for a missing item, another type, or a value that does not load.
bool LoadObjectCodeItem(CLSScriptModule& module, NOTEHANDLE note, const char* name);
