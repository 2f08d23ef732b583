// CModuleEditor: additions to a module the object-code reader has loaded: strings,
// declared externals, a class with members, procedures with parameters and locals, and
// code inserted into procedures. Every stored id, link and offset is checked against its
// table; an edit that meets one outside (or a chain that loops) answers 0 and marks the
// module damaged, and the caller puts the saved sections back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/string/KRVString.h"
#include "objectcode/code/OpcodeList.h"
#include "objectcode/module/ScriptModule.h"
#include "objectcode/tables/SymbolWalker.h"

class CModuleEditor {
 public:
  explicit CModuleEditor(CLSScriptModule& module) : m_module(module) {}

  CLSScriptModule& GetModule() { return m_module; }
  // Whether an edit met a damaged table (the module is then not to be written).
  bool IsDamaged() const { return m_damaged; }
  // The module id: the header's first 32-bit word.
  uint32_t GetModuleId() const;

  // Strings: the id of a text of the string table, added when absent (0 on damage).
  bool FindString(const CKRVString& text, uint16_t* id);
  uint16_t FindOrAddString(const CKRVString& text);
  // The bucket of a name: h rotated left within 16 bits, then XOR each character.
  static uint16_t NameHash(const std::u16string& text, uint16_t modulus);

  // Symbols: every entry the header's chains reach; the first entry of a chain with a
  // kind in [lowKind, highKind] and this name (case-blind); an entry's name and code offset.
  uint32_t ForEachModuleSymbol(const SymbolWalker::Visitor& visit);
  bool FindSymbolInChain(uint32_t head, const CKRVString& name, uint16_t lowKind, uint16_t highKind, uint16_t* id);
  CKRVString SymbolNameAtOffset(uint32_t id);
  uint32_t SymbolLinkAtOffset(uint32_t id);
  // The procedure `name` among a class's entries (0 when it has none).
  uint16_t ClassProcedure(uint16_t classId, const CKRVString& name);

  // Find-or-add: each answers the id found or added, 0 only on damage.
  uint16_t AddLocalVariable(uint16_t procedure, const CKRVString& name, uint16_t classId);
  uint16_t DeclareExternal(const CKRVString& name, const CKRVString& library, const std::vector<uint16_t>& words);
  uint16_t AddClass(const CKRVString& name);
  uint16_t AddProcedure(const CKRVString& name);
  uint16_t AddParameter(uint16_t procedure, const CKRVString& name);
  uint16_t AddClassMember(uint16_t classId, const CKRVString& name);
  // The id of the entry at `offset`: itself below 64 KiB, else an extended-table index.
  uint16_t AllocateSymbolId(uint32_t offset);

  // Code: encodes `ops` into the byte code at `offset` (-1 appends): the bytes inserted,
  // 0 on damage. InsertIntoProcedure inserts at the procedure's code and moves the code of
  // the procedures after it; MoveCodeAfter moves every procedure whose code starts after `start`.
  uint32_t InsertCode(int64_t offset, const OpcodeList& ops);
  bool InsertIntoProcedure(uint16_t procedure, const OpcodeList& ops);
  bool MoveCodeAfter(uint32_t start, uint32_t count);

  // Checked entry fields (a failed access marks the module damaged).
  uint16_t Word(uint32_t id, uint32_t field);
  bool SetWord(uint32_t id, uint32_t field, uint16_t value);
  bool SetHeaderWord(uint32_t at, uint16_t value);

 private:
  // Appends a zeroed entry of `kind` named `name` at `nameField`; its id, 0 on damage.
  uint16_t AppendEntry(uint16_t kind, uint32_t size, uint32_t nameField, const CKRVString& name);
  bool AppendSymbolBytes(const std::vector<uint8_t>& bytes, uint32_t* offset);
  uint16_t AddVariable(uint16_t owner, const CKRVString& name, uint16_t classId);
  uint16_t AddProcedureEntry(const CKRVString& name, uint16_t flags);
  // Links `id` after the first entry of the chain headed at header byte `head`.
  bool LinkAfterFirst(uint32_t head, uint16_t id);
  // Calls `visit(id)` along a chain until it answers false; false on a broken chain.
  template <typename Visit>
  bool WalkChain(uint32_t first, Visit visit);
  uint16_t LastOfChain(uint32_t first);
  bool SetDword(uint32_t id, uint32_t field, uint32_t value);
  uint16_t Damaged();

  CLSScriptModule& m_module;
  bool m_damaged = false;
};
