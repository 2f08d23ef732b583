// Additions to a loaded module, for code that extends compiled modules (the profiler's
// timer class, declarations and injected calls): strings, declared externals, classes
// with their members, procedures with their parameters and locals, and code inserted
// at the start of a procedure. Each addition finds an existing entry by name first.
// Entries are appended to the symbol table and addressed by their offset, so the editor
// works on modules whose tables stay below 64 KiB (0 answers an addition that does not fit).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/object_code.h"
#include "script/script_module.h"
#include "script/symbol_view.h"

namespace rivov::script {

// Appends a string-table entry (0xFFFF, count, UTF-16 text, 0, padded to 4 bytes);
// answers its id, the offset of the text.
uint16_t AppendStringEntry(std::vector<uint8_t>* strings, const std::string& text);

class ModuleEditor {
 public:
  explicit ModuleEditor(ScriptModule* module) : module_(module), view_(*module) {}

  uint16_t FindOrAddString(const std::string& text);

  // A declared external of `library` with one parameter word per parameter; it heads
  // the procedure chain and records its parameter count.
  uint16_t DeclareExternal(const std::string& name, const std::string& library,
                           const std::vector<uint16_t>& parameterWords);
  // A class with its "NEW" and "DELETE" (each with code of its own, marked extended).
  uint16_t FindOrAddClass(const std::string& name);
  // A module-level procedure with empty code; "INITIALIZE" and "TERMINATE" go to the header.
  uint16_t FindOrAddProcedure(const std::string& name);
  // The procedure `name` of a class (0 when it has none).
  uint16_t ClassProcedure(uint16_t classId, std::string_view name) const;

  // Variables: a class member (instance size grows by 4), a procedure's parameter (after
  // its others) and a local of a class (frame size grows by 4).
  uint16_t FindOrAddMember(uint16_t classId, const std::string& name);
  uint16_t AddParameter(uint16_t procedureId, const std::string& name);
  uint16_t FindOrAddLocal(uint16_t procedureId, const std::string& name, uint16_t classId);

  // Inserts `code` at byte-code `offset` and moves the code of every procedure that
  // starts after it; answers the bytes inserted (0 for an offset past the code).
  uint32_t InsertCode(uint32_t offset, const std::vector<uint8_t>& code);
  // Inserts `code` at the start of the procedure's code.
  uint32_t InsertIntoProcedure(uint16_t procedureId, const std::vector<uint8_t>& code);
  // Marks a "NEW" or "DELETE" whose code was extended.
  void MarkExtended(uint16_t procedureId);

 private:
  uint16_t Append(uint16_t kind, size_t size, size_t nameAt, const std::string& name);
  uint16_t AddVariable(uint16_t ownerId, const std::string& name, uint16_t classId);
  uint16_t AddProcedureEntry(const std::string& name, uint16_t flags);
  void LinkAfterFirst(size_t head, uint16_t id);
  uint16_t LastOfChain(uint16_t first, size_t nextAt) const;
  void Set(uint16_t id, size_t field, uint16_t value);
  void SetLong(uint16_t id, size_t field, uint32_t value);
  uint16_t Get(uint16_t id, size_t field) const;
  void Resized();

  ScriptModule* module_;
  SymbolView view_;
};

}  // namespace rivov::script
