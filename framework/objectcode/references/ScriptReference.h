// ScriptReference: one call a compiled procedure makes to a procedure, constructor or
// property, with the module that owns the target and the line of the call; and the map
// of a design note's procedures to the references each makes.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/string/KRVString.h"
#include "core/string/NoCaseLess.h"

struct ScriptReference {
  CKRVString moduleName;  // empty for a target in the calling module
  uint32_t noteId = 0;    // the note's id for targets in it (or in "(GLOBALS)"), else 0
  CKRVString className;   // the target's container, empty at module level
  CKRVString procedureName;
  uint32_t targetKind = 0;
  uint32_t targetFlags = 0;
  int32_t line = 0;  // relative to the calling procedure
};
using ScriptReferenceList = std::vector<ScriptReference>;

// Procedure name (without regard to case) -> its references in code order; the first list
// stored under a name stays.
using ScriptReferenceMap = std::map<CKRVString, ScriptReferenceList, CKRVStringNoCaseLess>;
