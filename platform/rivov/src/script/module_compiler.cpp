// The compiler from an outline to object code. Names are stored in upper case, as the
// runtime and the profiler compare them ("INITIALIZE", "NEW"), except the names of
// declared externals, which are their libraries' export names; calls resolve, without
// regard to case, to a procedure of the module, a declared external, or a procedure of
// a used module; any other name (a built-in, a method) generates nothing.
#include "script/module_compiler.h"

#include "script/module_editor.h"

#include "bytes/little_endian.h"
#include "rivov/status.h"

namespace rivov::script {
namespace {

void PutWord(std::vector<uint8_t>* data, size_t at, uint16_t value) { PutU16(data, at, value); }
void PutLong(std::vector<uint8_t>* data, size_t at, uint32_t value) {
  PutU16(data, at, static_cast<uint16_t>(value));
  PutU16(data, at + 2, static_cast<uint16_t>(value >> 16));
}

class Builder {
 public:
  explicit Builder(ScriptModule* module) : module_(module) { symbols().assign(4, 0); }

  std::vector<uint8_t>& symbols() { return module_->symbols.data; }

  // Interns a name in the string table; answers its identifier.
  uint16_t String(const std::string& text) {
    auto found = strings_.find(text);
    if (found != strings_.end()) return found->second;
    const uint16_t id = AppendStringEntry(&module_->strings.data, text);
    strings_.emplace(text, id);
    return id;
  }

  // Appends a zeroed entry of `kind`, `size` bytes, with its name word at `nameAt`.
  uint16_t Entry(uint16_t kind, size_t size, size_t nameAt, const std::string& name) {
    const size_t at = symbols().size();
    symbols().resize(at + size, 0);
    PutWord(&symbols(), at, kind);
    if (nameAt) PutWord(&symbols(), at + nameAt, String(name));
    return static_cast<uint16_t>(at);
  }

  // Links `id` at the end of the chain headed at header byte `head` (next word at `nextAt`).
  void Link(size_t head, uint16_t id, size_t nextAt) { Append(&module_->header, head, id, nextAt); }
  // Links a procedure at the end of a class's member chain.
  void LinkMember(uint16_t classId, uint16_t id) { Append(&symbols(), classId + 20u, id, 4); }

 private:
  void Append(std::vector<uint8_t>* headData, size_t head, uint16_t id, size_t nextAt) {
    auto& tail = tails_[{headData, head}];
    if (tail.first == 0) PutWord(headData, head, id);
    else PutWord(&symbols(), tail.first + tail.second, id);
    tail = {id, nextAt};
  }

 public:

  bool Fits() const { return module_->symbols.data.size() <= 0xFFFF && module_->strings.data.size() <= 0xFFFF; }

 private:
  ScriptModule* module_;
  std::map<std::string, uint16_t> strings_;
  std::map<std::pair<const void*, size_t>, std::pair<size_t, size_t>> tails_;
};

uint16_t KindOf(ProcedureKind kind) {
  switch (kind) {
    case ProcedureKind::kSub: return kKindSub;
    case ProcedureKind::kFunction: return kKindFunction;
    default: return kKindProperty;
  }
}

uint16_t FlagsOf(ProcedureKind kind) {
  if (kind == ProcedureKind::kPropertyGet) return kFlagProperty;
  if (kind == ProcedureKind::kPropertySet) return kFlagProperty | kFlagPropertySet;
  return 0;
}


}  // namespace

STATUS CompileModule(const ModuleOutline& outline, const UsedProcedures& used, std::unique_ptr<ScriptModule>* module) {
  module->reset();
  auto result = std::make_unique<ScriptModule>();
  Builder builder(result.get());
  std::map<std::string, uint16_t> callable;  // upper-case name -> procedure or declaration id

  // Declared externals with their library references.
  for (const DeclareOutline& declare : outline.declares) {
    const uint16_t library = builder.Entry(kKindLibraryReference, kLibraryReferenceSize, 4, declare.library);
    builder.Link(kHeadLibraries, library, 2);
    // An external keeps its own spelling: it is the name its library exports.
    const uint16_t id = builder.Entry(kKindDeclare, kDeclareEntrySize, 8, declare.name);
    PutWord(&builder.symbols(), id + 24, library);
    PutWord(&builder.symbols(), id + 10, declare.parameterCount);
    builder.Link(kHeadProcedures, id, 4);
    callable.emplace(UpperName(declare.name), id);
  }

  // Classes, then the procedures: each class procedure on its class's member chain.
  std::map<std::string, uint16_t> classes;
  for (const std::string& name : outline.classes) {
    const uint16_t id = builder.Entry(kKindClass, kClassEntrySize, 8, UpperName(name));
    builder.Link(kHeadClasses, id, 4);
    classes.emplace(UpperName(name), id);
  }
  SetHeaderWord(result.get(), kHeaderClassCount, static_cast<uint16_t>(classes.size()));
  std::vector<uint16_t> procedureIds;
  for (const ProcedureOutline& procedure : outline.procedures) {
    const std::string name = UpperName(procedure.name);
    const uint16_t id = builder.Entry(KindOf(procedure.kind), kProcedureEntrySize, 8, name);
    PutWord(&builder.symbols(), id + 2, FlagsOf(procedure.kind));
    procedureIds.push_back(id);
    auto owner = classes.find(UpperName(procedure.className));
    if (!procedure.className.empty() && owner != classes.end()) {
      PutWord(&builder.symbols(), id + 12, owner->second);
      builder.LinkMember(owner->second, id);
      if (name == "NEW") PutWord(&builder.symbols(), owner->second + 84, id);
      continue;
    }
    builder.Link(kHeadProcedures, id, 4);
    callable.emplace(name, id);
    if (name == "INITIALIZE") SetHeaderWord(result.get(), kHeaderInitialize, id);
    if (name == "TERMINATE") SetHeaderWord(result.get(), kHeaderTerminate, id);
    if (!HeaderWord(*result, kHeaderFirstProcedure)) SetHeaderWord(result.get(), kHeaderFirstProcedure, id);
  }

  // Used modules, each followed by the procedures of it that this module calls.
  for (const std::string& use : outline.uses) {
    const uint16_t owner = builder.Entry(kKindUsedModule, kUsedModuleEntrySize, 6, UpperName(use));
    builder.Link(kHeadUsedModules, owner, 4);
    auto offered = used.find(use);
    if (offered == used.end()) continue;
    for (const std::string& offeredName : offered->second) {
      const std::string name = UpperName(offeredName);
      if (callable.count(name)) continue;
      builder.symbols().resize(builder.symbols().size() + 8, 0);  // owner word 6 bytes before the entry
      PutWord(&builder.symbols(), builder.symbols().size() - 6, owner);
      const uint16_t id = builder.Entry(kKindSub, kProcedureEntrySize, 8, name);
      PutWord(&builder.symbols(), id + 2, kFlagForeign);
      builder.Link(kHeadProcedures, id, 4);
      callable.emplace(name, id);
    }
  }
  if (!builder.Fits()) return STATUS_ARGUMENT_INVALID;

  // Code and header lines, procedure by procedure.
  std::vector<uint8_t>& code = result->byteCode.data;
  std::vector<uint8_t>& lines = result->lineNumbers.data;
  lines.assign(4, 0);
  bool classBase = false;
  for (size_t i = 0; i < outline.procedures.size(); ++i) {
    const ProcedureOutline& procedure = outline.procedures[i];
    const uint16_t id = procedureIds[i];
    PutLong(&builder.symbols(), id + 84, static_cast<uint32_t>(code.size()));
    const bool inClass = ReadU16(builder.symbols().data() + id + 12) != 0;
    if (!inClass) {
      AppendU16(&lines, ReadU16(builder.symbols().data() + id + 8));
      AppendU16(&lines, procedure.headerLine);
    } else if (!classBase) {  // class procedures share key 0: their lines stay absolute
      AppendU16(&lines, 0);
      AppendU16(&lines, 0);
      classBase = true;
    }
    for (const StatementOutline& statement : procedure.statements) {
      AppendOp(&code, kOpLine, statement.line);
      for (const std::string& call : statement.calls) {
        auto target = callable.find(UpperName(call));
        if (target == callable.end()) continue;
        AppendOp(&code, kOpLoadProc, target->second);
        AppendOp(&code, kOpCallProc);
      }
      AppendOp(&code, kOpStmtSep);
    }
    AppendOp(&code, kOpEndSub);
  }
  for (MultiSection* section : {&result->strings, &result->symbols, &result->byteCode, &result->lineNumbers})
    if (!section->data.empty()) section->segments = {static_cast<uint32_t>(section->data.size())};
  SetHeaderWord(result.get(), kHeaderSymbolLength, static_cast<uint16_t>(result->symbols.data.size()));
  result->header[kHeaderVersion] = 3;
  *module = std::move(result);
  return NOERROR;
}

}  // namespace rivov::script
