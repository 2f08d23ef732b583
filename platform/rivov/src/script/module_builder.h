// Builds a new module's string and symbol tables: names interned once, entries appended
// at their offsets (an entry's id), chains linked in declaration order, and variable
// entries with their data type and fixed bounds.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "script/object_code.h"
#include "script/script_module.h"
#include "script/syntax_tree.h"

namespace rivov::script {

class ModuleBuilder {
 public:
  explicit ModuleBuilder(ScriptModule* module);

  ScriptModule& module() { return *module_; }
  std::vector<uint8_t>& symbols() { return module_->symbols.data; }

  // The string id of `text`, added on first use.
  uint16_t String(const std::string& text);
  // Appends a zeroed entry of `kind`, `size` bytes, its name at `nameAt` (0: none).
  uint16_t Entry(uint16_t kind, size_t size, size_t nameAt, const std::string& name);
  // Links `id` at the end of the chain headed at header byte `head` (next word at `nextAt`),
  // or at the end of the chain an entry's word `field` heads.
  void Link(size_t head, uint16_t id, size_t nextAt);
  void LinkInEntry(uint16_t owner, size_t field, uint16_t id);

  // A variable entry with its type, class, flags and fixed bounds.
  uint16_t Variable(const std::string& upperName, DataType type, uint16_t classId, uint16_t flags,
                    const std::vector<std::pair<int16_t, int16_t>>& bounds);

  // A procedure of a used module (`owner`, in the word before the entry) on the
  // procedure chain.
  uint16_t ForeignProcedure(uint16_t owner, const std::string& upperName, bool isFunction);

  void Put(uint16_t id, size_t field, uint16_t value);
  void PutLong(uint16_t id, size_t field, uint32_t value);
  uint16_t Get(uint16_t id, size_t field) const;

  // False when the tables outgrew 16-bit ids.
  bool Fits() const;

 private:
  ScriptModule* module_;
  std::map<std::string, uint16_t> strings_;
  std::map<std::pair<uint16_t, size_t>, uint16_t> tails_;  // (owner or 0 for the header, field) -> last
};

}  // namespace rivov::script
