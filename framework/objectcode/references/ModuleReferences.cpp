// Resolving loads to their targets and owners, procedure by procedure.
#include "objectcode/references/ModuleReferences.h"

#include <algorithm>
#include <cstring>

#include "core/string/LmbcsText.h"

namespace {

// Target kinds a plain load may name.
constexpr uint16_t kTargetKinds[] = {SYMBOL_FUNCTION, SYMBOL_SUB, SYMBOL_PROPERTY, SYMBOL_ALIAS};

// Turns the load instructions of a module's procedures into references that say what is loaded,
// who owns it and on which line. AnalyzeModule lists and disassembles the procedures,
// ProcedureReferences follows the line instructions and picks out the loads, and ResolveReference
// looks each operand up in the symbol table. ResolveOwner then fills in the module name or note
// id. All of them read the symbol and string tables of the same loaded module, so Load must have
// succeeded first.
bool IsTargetKind(uint16_t kind) {
  return std::find(std::begin(kTargetKinds), std::end(kTargetKinds), kind) != std::end(kTargetKinds);
}

bool IsGlobals(const CKRVString& name) {
  return SameText(name, static_cast<uint32_t>(name.GetLength()), kGlobalsModuleName,
                  static_cast<uint32_t>(std::strlen(kGlobalsModuleName)), COMPARE_TEXT_EXACT);
}

// The used module that owns an entry of another module: the owner words from the entry up
// to an entry of kind 24. False when the chain leaves the table or comes back on itself.
bool FindOwningModule(const CSymbolTableView& view, uint32_t target, uint32_t* owner) {
  uint32_t entry = target;
  // The step count is bounded by the table length, so a chain that loops ends in false. The
  // target's own kind is not tested, only the kinds of the entries above it.
  for (uint32_t steps = 0; steps <= view.GetTableLength(); ++steps) {
    uint16_t next = 0, kind = 0;
    if (!view.GetOwnerIndex(entry, &next) || !view.GetKind(next, &kind)) return false;
    if (kind == SYMBOL_USED_MODULE) {
      *owner = next;
      return true;
    }
    entry = next;
  }
  return false;
}

// Fills the module name and note id of a reference to `target`.
void ResolveOwner(CLSScriptModule& module, uint32_t target, uint16_t kind, uint16_t flags,
                  ScriptReference& reference) {
  const CSymbolTableView view = module.GetSymbolView();
  if (flags & SYMBOL_FLAG_FOREIGN) {
    uint32_t owner = 0;
    uint16_t name = 0;
    if (FindOwningModule(view, target, &owner) && view.GetNameIndex(owner, &name)) {
      reference.moduleName = module.GetStringTable().GetNameAt(name);
      // A foreign target lives in another note, so its id is left 0; only the globals module
      // belongs to the note being scanned.
      reference.noteId = IsGlobals(reference.moduleName) ? module.GetNoteId() : 0;
    }
    return;
  }
  // An alias names an external library, so the library's name is recorded and the note id is left
  // untouched. A library word of 0 leaves the module name untouched as well.
  if (kind == SYMBOL_ALIAS) {
    uint16_t library = 0, name = 0;
    if (view.Word(target, SYMBOL_FIELD_LIBRARY, &library) && library != 0 &&
        view.Word(library, SYMBOL_FIELD_SHORT_NAME, &name))
      reference.moduleName = module.GetStringTable().GetNameAt(name);
    return;
  }
  reference.noteId = module.GetNoteId();
}

// The references one disassembled procedure makes; lines count from `lineBase`.
ScriptReferenceList ProcedureReferences(CLSScriptModule& module, const OpcodeList& code, int32_t lineBase) {
  ScriptReferenceList references;
  int32_t line = 0;
  for (size_t i = 0; i < code.GetCount(); ++i) {
    const COpCode* op = code.At(i);
    if (op->GetOpcode() == OPCODE_LINE) line = static_cast<int32_t>(op->GetOperand(0)) - lineBase;
    const bool load = std::find(std::begin(kReferenceOpcodes), std::end(kReferenceOpcodes), op->GetOpcode()) !=
                      std::end(kReferenceOpcodes);
    if (load && op->GetOperand(0) > 0)
      ResolveReference(module, line, op->GetOperand(0), op->GetOpcode() == OPCODE_LOAD_CONSTRUCTOR, references);
  }
  return references;
}

}  // namespace

void ResolveReference(CLSScriptModule& module, int32_t line, uint32_t operand, bool constructor,
                      ScriptReferenceList& references) {
  const CSymbolTableView view = module.GetSymbolView();
  uint32_t target = operand;
  uint16_t container = 0;
  // A constructor load names the class, not the procedure. The class entry's constructor word
  // gives the real target, and the operand itself becomes the container that supplies the class
  // name.
  if (constructor) {
    uint16_t ctor = 0;
    if (!view.Word(operand, SYMBOL_FIELD_CONSTRUCTOR, &ctor)) return;
    target = ctor;
    container = static_cast<uint16_t>(operand);
  }
  uint16_t kind = 0, flags = 0, ownContainer = 0;
  // The kind filter applies to plain loads only, because a constructor target was already chosen
  // through its class. Plain loads of variables and other symbols end here without a reference.
  if (!view.GetKind(target, &kind) || (!constructor && !IsTargetKind(kind))) return;
  view.Word(target, SYMBOL_FIELD_FLAGS, &flags);
  view.Word(target, SYMBOL_FIELD_CONTAINER, &ownContainer);
  if (!constructor) container = ownContainer;

  ScriptReference reference;
  reference.procedureName = module.GetProcedureName(target, ownContainer, flags);
  ResolveOwner(module, target, kind, flags, reference);
  uint16_t className = 0;
  if (container != 0 && view.Word(container, SYMBOL_FIELD_NAME, &className))
    reference.className = module.GetStringTable().GetNameAt(className);
  reference.targetKind = kind;
  reference.targetFlags = flags;
  reference.line = line;
  references.push_back(std::move(reference));
}

void AnalyzeModule(CLSScriptModule& module, ScriptReferenceMap& map) {
  ProcedureList procedures;
  // The status is not needed to go on: whatever was listed before a broken chain is still
  // examined, and the module remembers that it is unreadable.
  module.CollectProcedures(procedures);
  for (const ProcedureRecord& procedure : procedures) {
    CKRVString key = module.GetProcedureName(procedure.identifier, procedure.containerIdentifier, procedure.flags);
    OpcodeList code;
    if (!module.DisassembleProcedure(procedure.identifier, code)) continue;
    // Members of a container share line key 0, while module-level procedures are looked up by
    // their name identifier.
    const uint16_t lineKey = procedure.containerIdentifier ? 0 : static_cast<uint16_t>(procedure.nameIdentifier);
    const int32_t lineBase = module.GetFunctionLineNumbers().FindLine(lineKey);
    map.emplace(std::move(key), ProcedureReferences(module, code, lineBase));
  }
}
