// Script kept in records rather than text items: the RivovScript action record of an
// agent's $AssistAction, whose object code goes to $AssistAction_Ex, and the hotspots and
// navigator actions of $Body and $ViewMapLayout that run a script, each followed by an
// object-code record.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov::script {

// Compiles one module's source (errors named after `file`) into object code, behind the
// 14-byte prefix when `prefixed`; STATUS_SCRIPT_SYNTAX after the error was reported.
using SourceCompiler =
    std::function<STATUS(std::string_view source, const char* file, bool prefixed, std::vector<uint8_t>* code)>;

// The action record's source, when it holds one, compiled into $AssistAction_Ex.
STATUS CompileActionRecord(NOTEHANDLE note, const SourceCompiler& compile);

// Every script hotspot and navigator action of $Body and $ViewMapLayout compiled into the object-code record
// after it (replacing the one there); the items are rewritten only when a hotspot compiled.
// A hotspot that does not compile keeps its old record; the answer is then 12051.
STATUS CompileHotspots(NOTEHANDLE note, const SourceCompiler& compile);

}  // namespace rivov::script
