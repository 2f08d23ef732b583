// The compiler from a syntax tree to object code. Names are stored in upper case, as the
// runtime and the profiler compare them ("INITIALIZE", "NEW"), except the names of
// declared externals, which are their libraries' export names.
#include "script/module_compiler.h"

#include "bytes/little_endian.h"
#include "script/object_code.h"
#include "script/procedure_compiler.h"

namespace rivov::script {
namespace {

// Compiles a module's syntax tree into a ScriptModule in a fixed series of passes. Each
// declaration pass writes entries through the shared ModuleBuilder and records names in the shared
// ModuleContext, where later passes and the procedure compiler look them up; only then is code
// generated, so a body can refer to procedures declared after it. Errors are thrown as
// CodegenFailure from any depth and caught in CompileModule, which hands over a module only if
// every pass succeeded.
uint16_t KindOf(ProcedureKind kind) {
  switch (kind) {
    case ProcedureKind::kSub: return kKindSub;
    case ProcedureKind::kFunction: return kKindFunction;
    default: return kKindProperty;
  }
}

uint16_t FlagsOf(ProcedureKind kind) {
  if (kind == ProcedureKind::kPropertyGet) return kFlagProperty;
  // A Set procedure carries both flags, so a test for kFlagProperty alone finds Get and Set alike.
  if (kind == ProcedureKind::kPropertySet) return kFlagProperty | kFlagPropertySet;
  return 0;
}

// The key a procedure is found by: a property's Set procedure apart from its Get.
std::string ProcedureKey(const ProcedureDecl& procedure) {
  // A word from the lexer holds no space, so the key "SIZE SET" cannot clash with a procedure's
  // own name.
  return UpperName(procedure.name) + (procedure.kind == ProcedureKind::kPropertySet ? " SET" : "");
}

class ModuleCompiler {
 public:
  // context_ keeps the address of builder_, so this object must stay where it was built; a copy
  // would point into the old one. The tree is held by reference and must outlive the compiler.
  ModuleCompiler(const ModuleDecl& tree, ScriptModule* module) : tree_(tree), builder_(module) {
    context_.builder = &builder_;
    context_.optionDeclare = tree.optionDeclare;
  }

  // The order matters: bounds need the constants, variables need the class ids, and used modules
  // come after the module's own procedures so that its own names win. Finish needs the tables
  // complete.
  void Compile(const UsedProcedures& used) {
    for (const std::string& type : tree_.types) context_.types.insert(UpperName(type));
    Declares();
    Constants();
    Classes();
    Globals();
    Procedures();
    UsedModules(used);
    Code();
    Finish();
  }

 private:
  [[noreturn]] void Fail(uint16_t line, const std::string& text) { throw CodegenFailure{{line, text}}; }

  void Declares() {
    for (const DeclareDecl& declare : tree_.declares) {
      // Each declare gets a library entry of its own, even if an earlier one named the same
      // library.
      const uint16_t library = builder_.Entry(kKindLibraryReference, kLibraryReferenceSize, kFieldLibraryName, declare.library);
      builder_.Link(kHeadLibraries, library, kFieldLibraryNext);
      const uint16_t id = builder_.Entry(kKindDeclare, kDeclareEntrySize, kFieldName, declare.name);
      builder_.Put(id, kFieldLibrary, library);
      builder_.Put(id, kFieldParameterCount, declare.parameterCount);
      builder_.Put(id, kFieldDeclaredFunction, declare.isFunction);
      builder_.Link(kHeadProcedures, id, kFieldNext);
      CallableInfo info;
      info.id = id;
      info.isFunction = declare.isFunction;
      info.kind = declare.isFunction ? ProcedureKind::kFunction : ProcedureKind::kSub;
      info.parametersKnown = true;
      // Arguments of an external are all marked by value; only their number comes from the
      // declaration.
      info.byVal.assign(declare.parameterCount, true);
      info.external = true;
      context_.callables.emplace(UpperName(declare.name), info);
    }
  }

  void Constants() {
    for (const ConstDecl& constant : tree_.constants) {
      ConstantValue value;
      std::string error;
      // The expression sees only the constants entered so far, so a constant can use those
      // declared before it but not those after.
      if (!EvaluateConstant(*constant.value, context_.constants, nullptr, &value, &error)) Fail(constant.line, error);
      if (!context_.constants.emplace(UpperName(constant.name), value).second)
        Fail(constant.line, "Duplicate constant: " + constant.name);
    }
  }

  // A variable of the module or of a class, with constant bounds.
  VariableInfo Variable(const VariableDecl& decl) {
    VariableInfo info;
    info.type = decl.type;
    info.isArray = decl.isArray;
    info.fixedArray = decl.isArray && !decl.bounds.empty();
    if (decl.type == DataType::kObject) {
      // User-defined types are refused by name here, before the class lookup, so the error says
      // what is not supported.
      if (context_.types.count(UpperName(decl.className)))
        Fail(decl.line, "Not supported: variables of the user-defined Type " + decl.className);
      auto found = context_.classes.find(UpperName(decl.className));
      // A class that this module does not declare is accepted for a plain variable and leaves
      // classId at its default. With New it is an error, as there is no class entry to construct
      // from.
      if (found != context_.classes.end()) info.classId = found->second.id;
      else if (decl.isNew) Fail(decl.line, "Not a class of this module: " + decl.className);
    }
    // Module variables and members have no statement to run their construction at.
    if (decl.newWithArguments)
      Fail(decl.line, "Not supported: New with arguments outside a procedure: " + decl.name);
    std::vector<std::pair<int16_t, int16_t>> bounds;
    for (const auto& [low, high] : decl.bounds) {
      ConstantValue lower, upper;
      std::string error;
      // The lower bound may be left out, in which case lower keeps its default value; the upper
      // bound must be there, as it is used without a test.
      if ((low && !EvaluateConstant(*low, context_.constants, nullptr, &lower, &error)) ||
          !EvaluateConstant(*high, context_.constants, nullptr, &upper, &error))
        Fail(decl.line, error);
      // Testing the low end of lower and the high end of upper is enough, because lower <= upper
      // then keeps both within 16 signed bits and the casts below lose nothing. An array can have
      // at most 8 dimensions.
      if (lower.kind != ConstantValue::Kind::kInteger || upper.kind != ConstantValue::Kind::kInteger ||
          lower.integer < -32768 || upper.integer > 32767 || lower.integer > upper.integer || decl.bounds.size() > 8)
        Fail(decl.line, "Illegal bounds of " + decl.name);
      bounds.emplace_back(static_cast<int16_t>(lower.integer), static_cast<int16_t>(upper.integer));
    }
    // An array with bounds is fixed, one without is dynamic, and a plain variable starts with no
    // flags.
    uint16_t flags = info.fixedArray ? kVariableFixedArray : decl.isArray ? kVariableDynamicArray : 0;
    if (decl.isNew) flags |= kVariableNew;
    info.id = builder_.Variable(UpperName(decl.name), decl.type, info.classId, flags, bounds);
    return info;
  }

  void Classes() {
    // All classes are entered before any member is read, so a member can be of a class declared
    // further down, or of its own class.
    for (const ClassDecl& decl : tree_.classes) {
      const std::string upper = UpperName(decl.name);
      ClassInfo info;
      info.name = decl.name;
      info.id = builder_.Entry(kKindClass, kClassEntrySize, kFieldName, upper);
      builder_.Link(kHeadClasses, info.id, kFieldNext);
      if (!context_.classes.emplace(upper, info).second) Fail(decl.line, "Duplicate class: " + decl.name);
    }
    SetHeaderWord(&builder_.module(), kHeaderClassCount, static_cast<uint16_t>(tree_.classes.size()));
    for (const ClassDecl& decl : tree_.classes) {
      ClassInfo& info = context_.classes.at(UpperName(decl.name));
      for (const VariableDecl& member : decl.members) {
        const VariableInfo variable = Variable(member);
        builder_.LinkInEntry(info.id, kFieldFirstVariable, variable.id);
        // The entry starts zeroed and each member variable adds 4 whatever its type, so three
        // members give an instance size of 12.
        builder_.Put(info.id, kFieldInstanceSize, builder_.Get(info.id, kFieldInstanceSize) + 4);
        if (!info.members.emplace(UpperName(member.name), variable).second)
          Fail(member.line, "Duplicate member: " + member.name);
      }
    }
  }

  void Globals() {
    for (const VariableDecl& decl : tree_.globals) {
      const VariableInfo variable = Variable(decl);
      builder_.Link(kHeadGlobals, variable.id, kFieldNext);
      // The entry is already written and linked when a duplicate shows up; that does no harm,
      // since CompileModule drops the whole module on failure.
      if (!context_.globals.emplace(UpperName(decl.name), variable).second)
        Fail(decl.line, "Duplicate declaration: " + decl.name);
    }
  }

  uint16_t Parameter(uint16_t procedure, const VariableDecl& decl) {
    VariableInfo info = Variable(decl);
    // Variable has already stored the array and New flags, so the by-value flag is added to them
    // and does not replace them.
    if (decl.byVal) builder_.Put(info.id, kFieldFlags, builder_.Get(info.id, kFieldFlags) | kVariableByVal);
    builder_.LinkInEntry(procedure, kFieldFirstVariable, info.id);
    // Overwritten for each parameter, so it ends up at the last one. The entry's zeroed count goes
    // up in step.
    builder_.Put(procedure, kFieldLastVariable, info.id);
    builder_.Put(procedure, kFieldVariableCount, builder_.Get(procedure, kFieldVariableCount) + 1);
    return info.id;
  }

  // Procedure entries first, one after another (a property's Set follows its Get), then
  // their parameters and results.
  void Procedures() {
    // Creating a parameter appends to the same symbol bytes, so the procedure entries lie next to
    // each other only if all are made before the first parameter.
    for (const ProcedureDecl& procedure : tree_.procedures) {
      const uint16_t id = builder_.Entry(KindOf(procedure.kind), kProcedureEntrySize, kFieldName, UpperName(procedure.name));
      builder_.Put(id, kFieldFlags, FlagsOf(procedure.kind));
      ids_.push_back(id);
    }
    for (size_t i = 0; i < tree_.procedures.size(); ++i) Procedure(tree_.procedures[i], ids_[i]);
  }

  void Procedure(const ProcedureDecl& procedure, uint16_t id) {
    const std::string name = UpperName(procedure.name);
    CallableInfo info;
    info.id = id;
    info.kind = procedure.kind;
    info.isFunction = procedure.kind == ProcedureKind::kFunction || procedure.kind == ProcedureKind::kPropertyGet;
    info.parametersKnown = true;
    for (const VariableDecl& parameter : procedure.parameters) {
      Parameter(id, parameter);
      info.byVal.push_back(parameter.byVal);
    }
    // A Set procedure takes the assigned value as one more parameter, by value, under the
    // property's own name and after the declared ones. info.byVal does not include it and lists
    // only the declared parameters.
    if (procedure.kind == ProcedureKind::kPropertySet) {
      VariableDecl value;
      value.name = procedure.name;
      value.type = procedure.resultType;
      value.className = procedure.resultClass;
      value.byVal = true;
      Parameter(id, value);
    }
    // The result is a local variable with the function's own name. It goes on the locals chain,
    // apart from the parameters, and kFieldResult points to it.
    if (info.isFunction) {
      VariableDecl result;
      result.name = procedure.name;
      result.type = procedure.resultType;
      result.className = procedure.resultClass;
      const uint16_t local = Variable(result).id;
      builder_.LinkInEntry(id, kFieldLocals, local);
      builder_.Put(id, kFieldResult, local);
    }
    if (!procedure.className.empty()) {
      ClassInfo& owner = context_.classes.at(UpperName(procedure.className));
      builder_.Put(id, kFieldContainer, owner.id);
      // Classes() has already put the member variables on this chain, so the class's procedures
      // follow them.
      builder_.LinkInEntry(owner.id, kFieldFirstVariable, id);
      if (name == "NEW") builder_.Put(owner.id, kFieldConstructor, id);
      if ((name == "NEW" || name == "DELETE") && procedure.kind != ProcedureKind::kSub)
        Fail(procedure.line, name == "NEW" ? "New must be a Sub" : "Delete must be a Sub");
      if (name == "DELETE" && !procedure.parameters.empty()) Fail(procedure.line, "Delete takes no arguments");
      // The key lets a property's Get and Set stand side by side, while the bare name is checked
      // against the member variables, so neither may share a name with one.
      if (!owner.procedures.emplace(ProcedureKey(procedure), info).second || owner.members.count(name))
        Fail(procedure.line, "Duplicate procedure: " + procedure.name);
      // Procedures of a class stay off the module's procedure chain and out of callables; they are
      // found through their class.
      return;
    }
    builder_.Link(kHeadProcedures, id, kFieldNext);
    // Declared externals are already in this table, so a procedure with the same name as one is a
    // duplicate too.
    if (!context_.callables.emplace(ProcedureKey(procedure), info).second)
      Fail(procedure.line, "Duplicate procedure: " + procedure.name);
    if (name == "INITIALIZE") SetHeaderWord(&builder_.module(), kHeaderInitialize, id);
    if (name == "TERMINATE") SetHeaderWord(&builder_.module(), kHeaderTerminate, id);
    // Ids are never 0, so a zero word means none is set yet. The first module-level procedure in
    // source order takes it; externals and class procedures do not.
    if (!HeaderWord(builder_.module(), kHeaderFirstProcedure)) SetHeaderWord(&builder_.module(), kHeaderFirstProcedure, id);
  }

  // Used modules, each followed by the procedures of it that this module can call.
  void UsedModules(const UsedProcedures& used) {
    for (const std::string& use : tree_.uses) {
      const uint16_t owner = builder_.Entry(kKindUsedModule, kUsedModuleEntrySize, kFieldUsedModuleName, UpperName(use));
      builder_.Link(kHeadUsedModules, owner, kFieldNext);
      auto offered = used.find(use);
      if (offered == used.end()) {
        // Only the first used module without a list of procedures is remembered, with 0 meaning
        // there is none.
        if (!context_.unreadLibrary) context_.unreadLibrary = owner;
        continue;
      }
      for (const UsedProcedure& procedure : offered->second) {
        const std::string name = UpperName(procedure.name);
        // A name already taken by this module, an external or an earlier used module keeps its
        // meaning, and no entry is written for the later one. With two used modules offering the
        // same name, the one named first wins.
        if (context_.callables.count(name)) continue;
        CallableInfo info;
        info.id = builder_.ForeignProcedure(owner, name, procedure.isFunction);
        info.isFunction = procedure.isFunction;
        context_.callables.emplace(name, info);
      }
    }
  }

  // Code and line numbers, procedure by procedure. Module-level procedures key their
  // header line by their name; class procedures share key 0, their lines staying absolute.
  void Code() {
    std::vector<uint8_t>& lines = builder_.module().lineNumbers.data;
    lines.assign(4, 0);
    bool classBase = false;
    for (size_t i = 0; i < tree_.procedures.size(); ++i) {
      const ProcedureDecl& procedure = tree_.procedures[i];
      const uint16_t id = ids_[i];
      // The body is appended to the byte code below, so the present size is where it will start.
      builder_.PutLong(id, kFieldCodeOffset, static_cast<uint32_t>(builder_.module().byteCode.data.size()));
      const ClassInfo* owner = nullptr;
      if (procedure.className.empty()) {
        AppendU16(&lines, builder_.Get(id, kFieldName));
        AppendU16(&lines, procedure.line);
      } else {
        owner = &context_.classes.at(UpperName(procedure.className));
        // The zero key and zero base line are written once, in front of the first class procedure.
        if (!classBase) {
          AppendU16(&lines, 0);
          AppendU16(&lines, 0);
          classBase = true;
        }
      }
      // The procedure compiler reports failure by its return value; it is turned into the
      // exception the other passes use.
      CompileError error;
      if (!ProcedureCompiler(&context_, procedure, id, owner).Compile(&error)) throw CodegenFailure{error};
    }
  }

  void Finish() {
    ScriptModule& module = builder_.module();
    for (uint32_t offset : context_.labelOffsets) {
      // Each offset takes two words, low word first: 0x00012345 becomes 0x2345, then 0x0001.
      AppendU16(&module.labelOffsets.data, static_cast<uint16_t>(offset));
      AppendU16(&module.labelOffsets.data, static_cast<uint16_t>(offset >> 16));
    }
    if (!builder_.Fits() || context_.labelOffsets.size() > 0xFFFF) Fail(0, "The module is too large");
    // Each section becomes one segment over all its bytes; an empty section gets none.
    for (MultiSection* section : {&module.strings, &module.symbols, &module.byteCode, &module.lineNumbers, &module.labelOffsets})
      if (!section->data.empty()) section->segments = {static_cast<uint32_t>(section->data.size())};
    // The cast keeps the full length, because Fits has just limited the symbols to 0xFFFF bytes.
    SetHeaderWord(&module, kHeaderSymbolLength, static_cast<uint16_t>(module.symbols.data.size()));
    module.header[kHeaderVersion] = 3;
  }

  const ModuleDecl& tree_;
  ModuleBuilder builder_;
  ModuleContext context_;
  // Entry ids in the order of tree_.procedures; Code() uses the same index to match a body to its
  // entry.
  std::vector<uint16_t> ids_;
};

}  // namespace

bool CompileModule(const ModuleDecl& tree, const UsedProcedures& used, std::unique_ptr<ScriptModule>* module,
                   CompileError* error) {
  // Cleared first, so the caller holds no module after a failure, not even one from an earlier
  // call.
  module->reset();
  // Built in a local and moved out only at the end, so a half-built module is freed when a pass
  // throws.
  auto result = std::make_unique<ScriptModule>();
  try {
    ModuleCompiler(tree, result.get()).Compile(used);
  } catch (const CodegenFailure& failure) {
    *error = failure.error;
    return false;
  }
  *module = std::move(result);
  return true;
}

}  // namespace rivov::script
