// Where a design note keeps its script: which text items hold source and which items
// take the object code compiled from each, and reading and writing those items.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "rivov/types.h"

namespace rivov::script {

// A source item and the object-code item it compiles into; `agent` items above one
// piece go to text-typed pieces plus the extended action item.
struct ScriptItemPair {
  std::string source;
  std::string object;
  bool agent = false;
};

// The pairs of the note's source items, in note order, each once.
STATUS FindScriptItems(NOTEHANDLE note, std::vector<ScriptItemPair>* pairs);

// The object-code item of script libraries.
inline constexpr char kScriptLibraryObject[] = "$ScriptLib_O";

// The script library of `title` (without regard to case) in `db`; 546 when there is none.
STATUS FindScriptLibrary(DBHANDLE db, const std::string& title, NOTEID* id);

// All instances of a text item joined in order; 546 when the note has none.
STATUS JoinedItemText(NOTEHANDLE note, const std::string& name, std::string* text);

// Replaces the object-code items of `pair` with `code` written in pieces.
STATUS WriteObjectCode(NOTEHANDLE note, const ScriptItemPair& pair, const std::vector<uint8_t>& code);

}  // namespace rivov::script
