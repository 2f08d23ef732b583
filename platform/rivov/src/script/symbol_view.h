// Bounds-checked reading of a module's symbol and string tables: entry fields by id,
// names by kind, and chain walks that stop at a link outside the table or a loop. The
// runner and the editor read every stored id through it.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "script/object_code.h"
#include "script/script_module.h"

namespace rivov::script {

class SymbolView {
 public:
  explicit SymbolView(const ScriptModule& module) : module_(module) {}

  // The byte offset of entry `id` (translated through the extended symbol table when it
  // holds that index); false unless `size` bytes from there lie inside the table.
  bool Offset(uint16_t id, size_t size, size_t* at) const;
  bool Word(uint16_t id, size_t field, uint16_t* value) const;
  bool Long(uint16_t id, size_t field, uint32_t* value) const;
  // The entry's name (the name field of its kind); false when it lies outside.
  bool Name(uint16_t id, std::string* name) const;
  // The text of string `stringId`, as LMBCS.
  bool Text(uint16_t stringId, std::string* text) const;

  // Calls `visit(id)` for each entry of the chain from `first` (next link at `nextAt`)
  // until 0 or until `visit` answers false; false on a link outside or a loop.
  template <typename Visit>
  bool Walk(uint16_t first, size_t nextAt, Visit visit) const {
    std::set<uint16_t> seen;
    for (uint16_t id = first; id != 0;) {
      if (!seen.insert(id).second) return false;
      uint16_t next = 0;
      if (!Word(id, nextAt, &next)) return false;
      if (!visit(id)) return true;
      id = next;
    }
    return true;
  }

  // The first entry of the chain from `first` whose kind is in [`lowKind`, `highKind`]
  // and whose name equals `name` without regard to case; 0 when none (or the chain breaks).
  uint16_t Find(uint16_t first, size_t nextAt, uint16_t lowKind, uint16_t highKind, std::string_view name) const;

 private:
  const ScriptModule& module_;
};

// Names compare without regard to case (ASCII letters).
bool SameScriptName(std::string_view a, std::string_view b);

}  // namespace rivov::script
