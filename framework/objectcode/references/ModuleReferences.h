// The reference scan of one loaded module: every procedure is disassembled and the
// procedures, constructors and properties its code loads are recorded with the module
// that owns them and the line they are loaded on.
#pragma once
#include <cstdint>

#include "objectcode/module/ScriptModule.h"
#include "objectcode/references/ScriptReference.h"

// The loads that name a procedure, constructor or property.
inline constexpr int kReferenceOpcodes[] = {41, 42, 44, 45, 46, 47, 48, 83, 84};
enum : int { OPCODE_LOAD_CONSTRUCTOR = 42 };
// The module name whose targets count as the calling note's.
inline constexpr char kGlobalsModuleName[] = "(GLOBALS)";

// Adds each procedure's references under its formatted name (a name already in the map
// keeps its list); a procedure that does not disassemble gets no entry.
void AnalyzeModule(CLSScriptModule& module, ScriptReferenceMap& map);
// Appends the reference of the load of `operand` on `line`, or nothing when the operand
// names no procedure.
void ResolveReference(CLSScriptModule& module, int32_t line, uint32_t operand, bool constructor,
                      ScriptReferenceList& references);
