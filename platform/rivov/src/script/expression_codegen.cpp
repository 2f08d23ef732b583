// Code of expressions, names and calls.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "script/builtins.h"
#include "script/object_code.h"
#include "script/procedure_compiler.h"

namespace rivov::script {
namespace {

// Turns expressions into instructions in evaluation order: operands first, then the instruction
// that uses them. Value writes code that yields a value, Reference code that yields a place to
// assign to or pass on, and both end in loads, element accesses or calls chosen by what a name
// turns out to be. An undeclared plain name becomes a new local of the procedure unless the module
// demands declarations. Errors go to Fail with the source line, and the code relies on Fail not
// returning: ClassId, for one, uses its iterator right after the check.
struct OperatorCode {
  const char* op;
  uint8_t opcode;
};
// The spellings must equal the names binary expressions carry, with word operators in upper case.
// OperatorChain reports an operator without a row here as untranslatable.
constexpr OperatorCode kOperators[] = {
    {"+", kOpAdd},      {"-", kOpSubtract}, {"*", kOpMultiply}, {"/", kOpDivide},    {"\\", kOpIntDivide},
    {"MOD", kOpMod},    {"^", kOpPower},    {"&", kOpConcat},   {"=", kOpEqual},     {"<>", kOpNotEqual},
    {"<", kOpLess},     {"<=", kOpLessEqual}, {">", kOpGreater}, {">=", kOpGreaterEqual}, {"AND", kOpAnd},
    {"OR", kOpOr},      {"XOR", kOpXor},    {"EQV", kOpEqv},    {"IMP", kOpImp},     {"IS", kOpIs},
    {"LIKE", kOpLike},
};

// Load instructions by scope: value, reference, and the object forms of both.
struct Loads {
  uint8_t value, reference, objectValue, objectReference;
};
// The opcodes must follow the field order of Loads: value, reference, object value, object
// reference. They share one type, so the compiler would not notice two of them swapped.
constexpr Loads kLocalLoads{kOpLLoad, kOpLLoadPtr, kOpLLoadObj, kOpLLoadObjPtr};
constexpr Loads kParameterLoads{kOpPLoad, kOpPLoadPtr, kOpPLoadObj, kOpPLoadObjPtr};
constexpr Loads kMemberLoads{kOpTLoad, kOpTLoadPtr, kOpTLoadObj, kOpTLoadObjPtr};
constexpr Loads kModuleLoads{kOpGLoad, kOpGLoadPtr, kOpGLoadObj, kOpGLoadObjPtr};

}  // namespace

void ProcedureCompiler::Value(const Expr& expr) {
  switch (expr.kind) {
    case ExprKind::kInteger: {
      ConstantValue value;
      value.integer = expr.value;
      // These suffixes have to reach the runner, so the number is stored as text with its suffix:
      // 5# becomes the string "5#" and not the one-byte form Literal would choose for 5.
      if (expr.suffix == '&' || expr.suffix == '!' || expr.suffix == '#' || expr.suffix == '@') {
        char text[48];
        std::snprintf(text, sizeof text, "%lld%c", static_cast<long long>(expr.value), expr.suffix);
        emit_.OpWord(kOpNumericLiteral, module_->builder->String(text));
        return;
      }
      return Literal(value);
    }
    case ExprKind::kFloat: {
      char text[48];
      // Seventeen significant digits are enough to read back the same double. A number without a
      // suffix gets #, so 0.5 is stored as "0.5#".
      std::snprintf(text, sizeof text, "%.17g%c", expr.real, expr.suffix ? expr.suffix : '#');
      emit_.OpWord(kOpNumericLiteral, module_->builder->String(text));
      return;
    }
    case ExprKind::kString: emit_.OpWord(kOpStringLiteral, module_->builder->String(expr.text)); return;
    case ExprKind::kBoolean: emit_.Op(expr.value ? kOpTrue : kOpFalse); return;
    case ExprKind::kNothing: emit_.Op(kOpNothing); return;
    case ExprKind::kMe:
      if (!owner_) Fail(expr.line, "Me outside a class");
      emit_.Op(kOpLoadMe);
      return;
    case ExprKind::kName: return Name(expr);
    case ExprKind::kMember: return Member(expr);
    case ExprKind::kNew: return New(expr.name, expr.arguments, expr.line);
    // The parentheses add no instruction, but they matter for arguments: IsReferenceable refuses
    // this kind, so f((x)) passes the value of x where f(x) could pass a reference.
    case ExprKind::kParenthesised: return Value(*expr.operands[0]);
    case ExprKind::kUnary:
      Value(*expr.operands[0]);
      emit_.Op(expr.name == "-" ? kOpUMinus : kOpNot);
      return;
    case ExprKind::kBinary: return OperatorChain(expr);
  }
  Fail(expr.line, "An expression the compiler cannot translate");
}

// A chain of operators grouping from the left (a & b & c ...) is as deep as it is long:
// its code is written walking down the first operands in a loop, then each operator's
// second operand and the operator itself.
void ProcedureCompiler::OperatorChain(const Expr& expr) {
  std::vector<const Expr*> chain;
  const Expr* first = &expr;
  for (; first->kind == ExprKind::kBinary; first = first->operands[0].get()) chain.push_back(first);
  Value(*first);
  // For a - b - c the output is a, b, kOpSubtract, c, kOpSubtract. Walking the chain unreversed
  // would pair the operators with the wrong operands.
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
    const Expr& binary = **link;
    Value(*binary.operands[1]);
    const OperatorCode* code = std::find_if(std::begin(kOperators), std::end(kOperators),
                                            [&](const OperatorCode& op) { return binary.name == op.op; });
    if (code == std::end(kOperators)) Fail(binary.line, "An expression the compiler cannot translate");
    emit_.Op(code->opcode);
  }
}

void ProcedureCompiler::Literal(const ConstantValue& value) {
  switch (value.kind) {
    case ConstantValue::Kind::kString: emit_.OpWord(kOpStringLiteral, module_->builder->String(value.text)); return;
    case ConstantValue::Kind::kFloat: {
      char text[48];
      std::snprintf(text, sizeof text, "%.17g#", value.real);
      emit_.OpWord(kOpNumericLiteral, module_->builder->String(text));
      return;
    }
    case ConstantValue::Kind::kInteger: break;
  }
  const int64_t integer = value.integer;
  // Picks the shortest form that holds the number: -1, 0 and 1 are a bare opcode, 100 takes one
  // operand byte, 1000 takes a word, and 40000 is stored as the text "40000&". Negative operands
  // are written in two's complement, -5 as the byte 0xFB.
  if (integer >= -1 && integer <= 1) emit_.Op(integer == -1 ? kOpIntMinusOne : integer == 0 ? kOpIntZero : kOpIntOne);
  else if (integer >= -128 && integer <= 127) emit_.OpByte(kOpSByte, static_cast<uint8_t>(integer));
  else if (integer >= -32768 && integer <= 32767) emit_.OpWord(kOpInteger, static_cast<uint16_t>(integer));
  else emit_.OpWord(kOpNumericLiteral, module_->builder->String(std::to_string(integer) + "&"));
}

// Names -------------------------------------------------------------------------------

bool ProcedureCompiler::FindVariable(const std::string& upper, Variable* variable) const {
  // Searches local variables, parameters, members of the enclosing class and module variables in
  // that order, so an inner name hides an outer one. On a miss *variable is left unchanged.
  auto local = locals_.find(upper);
  if (local != locals_.end()) return *variable = local->second, true;
  auto parameter = parameters_.find(upper);
  if (parameter != parameters_.end()) return *variable = parameter->second, true;
  if (owner_) {
    auto member = owner_->members.find(upper);
    if (member != owner_->members.end()) return *variable = {member->second, Scope::kMember}, true;
  }
  auto global = module_->globals.find(upper);
  if (global != module_->globals.end()) return *variable = {global->second, Scope::kModule}, true;
  return false;
}

// Procedures of the enclosing class hide those of the module. *method reports which kind was
// found, since Call needs a different load instruction for each; null means neither has the name.
const CallableInfo* ProcedureCompiler::FindCallable(const std::string& upper, bool* method) const {
  *method = false;
  if (owner_) {
    auto found = owner_->procedures.find(upper);
    // A constructor or destructor is not callable by its bare name, so these two are skipped and
    // the search goes on in the module.
    if (found != owner_->procedures.end() && upper != "NEW" && upper != "DELETE") return *method = true, &found->second;
  }
  auto found = module_->callables.find(upper);
  return found == module_->callables.end() ? nullptr : &found->second;
}

std::vector<std::pair<int16_t, int16_t>> ProcedureCompiler::FixedBounds(const VariableDecl& decl) {
  std::vector<std::pair<int16_t, int16_t>> bounds;
  if (decl.bounds.size() > 8) Fail(decl.line, "Too many dimensions: " + decl.name);
  for (const auto& [low, high] : decl.bounds) {
    // A bound without a lower part keeps the default value, integer 0, so a(10) runs from 0 to 10.
    ConstantValue lower, upper;
    std::string error;
    if (low && !EvaluateConstant(*low, module_->constants, &constants_, &lower, &error)) Fail(decl.line, error);
    if (!EvaluateConstant(*high, module_->constants, &constants_, &upper, &error)) Fail(decl.line, error);
    const bool integers = lower.kind == ConstantValue::Kind::kInteger && upper.kind == ConstantValue::Kind::kInteger;
    // Together these tests make both casts below lossless: a lower bound not above the upper one
    // is also at most 32767.
    if (!integers || lower.integer < -32768 || upper.integer > 32767 || lower.integer > upper.integer)
      Fail(decl.line, "Illegal bounds of " + decl.name);
    bounds.emplace_back(static_cast<int16_t>(lower.integer), static_cast<int16_t>(upper.integer));
  }
  return bounds;
}

// Fails instead of returning 0, because a classId of 0 stands for "no class of this module"
// elsewhere.
uint16_t ProcedureCompiler::ClassId(const std::string& name, uint16_t line) {
  auto found = module_->classes.find(UpperName(name));
  if (found == module_->classes.end()) Fail(line, "Not a class of this module: " + name);
  return found->second.id;
}

// Creates the variable's entry, links it to the procedure's locals, enlarges the frame and records
// it in locals_, where FindVariable will see it. Only another local or a parameter counts as a
// duplicate; a class member or module variable of the same name is simply hidden.
ProcedureCompiler::Variable ProcedureCompiler::DeclareLocal(const VariableDecl& decl) {
  const std::string upper = UpperName(decl.name);
  if (locals_.count(upper) || parameters_.count(upper)) Fail(decl.line, "Duplicate declaration: " + decl.name);
  Variable variable;
  variable.info.type = decl.type;
  variable.info.isArray = decl.isArray;
  variable.info.fixedArray = decl.isArray && !decl.bounds.empty();
  if (decl.type == DataType::kObject && module_->types.count(UpperName(decl.className)))
    Fail(decl.line, "Not supported: variables of the user-defined Type " + decl.className);
  // A class name the module does not define leaves classId at 0. That is accepted for a plain
  // object variable, whose members are then looked up by name, but not for one declared with New.
  if (decl.type == DataType::kObject && module_->classes.count(UpperName(decl.className)))
    variable.info.classId = ClassId(decl.className, decl.line);
  if (decl.isNew && !variable.info.classId) Fail(decl.line, "Not a class of this module: " + decl.className);
  uint16_t flags = variable.info.fixedArray ? kVariableFixedArray : decl.isArray ? kVariableDynamicArray : 0;
  if (decl.isNew && !decl.newWithArguments) flags |= kVariableNew;  // made on its first use
  ModuleBuilder& builder = *module_->builder;
  variable.info.id =
      builder.Variable(upper, decl.type, variable.info.classId, flags, variable.info.fixedArray ? FixedBounds(decl)
                                                                                                 : std::vector<std::pair<int16_t, int16_t>>{});
  builder.LinkInEntry(procedureId_, kFieldLocals, variable.info.id);
  // Each local adds the same 4 to the frame size, whatever its type, fixed arrays included.
  builder.Put(procedureId_, kFieldFrameSize, builder.Get(procedureId_, kFieldFrameSize) + 4);
  locals_[upper] = variable;
  return variable;
}

// The first mention of an undeclared name declares it, with the type its suffix gives. Since
// DeclareLocal records it, the next mention is found by FindVariable and does not declare it
// again.
ProcedureCompiler::Variable ProcedureCompiler::ImplicitLocal(const Expr& expr) {
  if (module_->optionDeclare) Fail(expr.line, "Variable not declared: " + expr.name);
  VariableDecl decl;
  decl.name = expr.name;
  decl.line = expr.line;
  decl.type = SuffixType(expr.suffix);
  return DeclareLocal(decl);
}

void ProcedureCompiler::LoadVariable(const Variable& variable, bool reference) {
  const Loads& loads = variable.scope == Scope::kLocal       ? kLocalLoads
                       : variable.scope == Scope::kParameter ? kParameterLoads
                       : variable.scope == Scope::kMember    ? kMemberLoads
                                                             : kModuleLoads;
  // Object loads carry only the id, while the others put a type byte before it. The two forms
  // differ in length, so an opcode must go out with its own layout.
  if (variable.info.type == DataType::kObject) {
    emit_.OpWord(reference ? loads.objectReference : loads.objectValue, variable.info.id);
    return;
  }
  emit_.OpTyped(reference ? loads.reference : loads.value, static_cast<uint8_t>(variable.info.type), variable.info.id);
}

// By value, the array is loaded first and its subscripts follow. By reference, only the subscripts
// are emitted and the last instruction names the variable: a(1, 2) gives 1, 2, then
// kOpLoadElemPtrFromObj with the id, the count 2 and the scope.
void ProcedureCompiler::Element(const Variable& variable, const Expr& expr, bool reference) {
  // A Variant is let through because it may hold an array at run time.
  if (!variable.info.isArray && variable.info.type != DataType::kVariant) Fail(expr.line, "Not an array: " + expr.name);
  if (expr.arguments.empty() || expr.arguments.size() > 8) Fail(expr.line, "Wrong number of subscripts: " + expr.name);
  if (!reference) LoadVariable(variable, false);
  for (const ExprPtr& index : expr.arguments) Value(*index);
  const uint8_t count = static_cast<uint8_t>(expr.arguments.size());
  if (!reference) return emit_.OpByte(kOpLoadElemFromExpr, count);
  // Indexed by the numeric value of Scope, so the entries must stay in the order of that enum.
  static constexpr uint8_t kScopes[] = {kScopeLocal, kScopeParameter, kScopeMember, kScopeModule};
  emit_.OpWordByteByte(kOpLoadElemPtrFromObj, variable.info.id, count, kScopes[static_cast<int>(variable.scope)]);
}

void ProcedureCompiler::Name(const Expr& expr) {
  Variable variable;
  const bool ownResult = procedure_.kind != ProcedureKind::kSub && expr.upper == UpperName(procedure_.name);
  // Inside a Function, its own name with arguments is a recursive call. This must be settled
  // before the variable lookup, which could otherwise take the arguments for subscripts.
  if (expr.hasArguments && ownResult && procedure_.kind == ProcedureKind::kFunction) {
    Call(expr, true);
    return;
  }
  if (FindVariable(expr.upper, &variable)) {
    if (expr.hasArguments) return Element(variable, expr, false);
    return LoadVariable(variable, false);
  }
  if (!expr.hasArguments) {
    auto local = constants_.find(expr.upper);
    if (local != constants_.end()) return Literal(local->second);
    auto constant = module_->constants.find(expr.upper);
    if (constant != module_->constants.end()) return Literal(constant->second);
  }
  bool method = false;
  // When a used library could not be read, an unknown name with arguments is taken for a call into
  // it. The same name without arguments goes on to become an implicit local.
  if (FindCallable(expr.upper, &method) || IsBuiltinName(expr.upper) || (expr.hasArguments && module_->unreadLibrary)) {
    Call(expr, true);
    return;
  }
  if (expr.hasArguments) Fail(expr.line, "Not declared: " + expr.name);
  LoadVariable(ImplicitLocal(expr), false);
}

// Decides for Arguments whether an argument can go by reference. Only names qualify, so a member
// access such as o.m is passed by value.
bool ProcedureCompiler::IsReferenceable(const Expr& expr) {
  if (expr.kind != ExprKind::kName) return false;
  Variable variable;
  if (FindVariable(expr.upper, &variable)) return !expr.hasArguments || variable.info.isArray ||
                                                  variable.info.type == DataType::kVariant;
  bool method = false;
  // An unknown plain name qualifies too, and Reference then declares it. The exclusions mirror the
  // cases Reference rejects: a constant, procedure or built-in passed as an argument has to go
  // through Value.
  return !expr.hasArguments && !constants_.count(expr.upper) && !module_->constants.count(expr.upper) &&
         !FindCallable(expr.upper, &method) && !IsBuiltinName(expr.upper);
}

void ProcedureCompiler::Reference(const Expr& expr) {
  if (expr.kind == ExprKind::kMember) return MemberReference(expr);
  if (expr.kind != ExprKind::kName) Fail(expr.line, "Not a variable that can be assigned");
  Variable variable;
  if (FindVariable(expr.upper, &variable)) {
    if (expr.hasArguments) return Element(variable, expr, true);
    return LoadVariable(variable, true);
  }
  // These checks must come before ImplicitLocal, or assigning to a constant or procedure name
  // would silently create a local that hides it.
  if (constants_.count(expr.upper) || module_->constants.count(expr.upper))
    Fail(expr.line, "Illegal assignment to a constant: " + expr.name);
  bool method = false;
  if (FindCallable(expr.upper, &method) || IsBuiltinName(expr.upper))
    Fail(expr.line, "Illegal assignment to a procedure: " + expr.name);
  if (expr.hasArguments) Fail(expr.line, "Not declared: " + expr.name);
  LoadVariable(ImplicitLocal(expr), true);
}

// Members -----------------------------------------------------------------------------

const ClassInfo* ProcedureCompiler::StaticClass(const Expr& object) {
  // Stays 0 while the class is unknown, and the result is then null. Only Me, a New expression and
  // a plain variable declared with a class of this module have a class known here; the result of a
  // call or member access has none.
  uint16_t classId = 0;
  if (object.kind == ExprKind::kMe) return owner_;
  if (object.kind == ExprKind::kNew) classId = ClassId(object.name, object.line);
  Variable variable;
  if (object.kind == ExprKind::kName && !object.hasArguments && FindVariable(object.upper, &variable))
    classId = variable.info.classId;
  for (const auto& [name, info] : module_->classes)
    if (classId && info.id == classId) return &info;
  return nullptr;
}

// The id a member instruction names: the member of the object's class when the compiler
// knows the class, else a member of that name of any class of the module, else an entry
// that only carries the name. The runner finds the member by name in the object's class.
uint16_t ProcedureCompiler::MemberId(const std::string& upper, const Expr& object) {
  auto idIn = [&](const ClassInfo& info) -> uint16_t {
    auto member = info.members.find(upper);
    if (member != info.members.end()) return member->second.id;
    auto procedure = info.procedures.find(upper);
    return procedure != info.procedures.end() ? procedure->second.id : 0;
  };
  // An id of 0 means the name was not found, so the search moves on to the next source.
  if (const ClassInfo* known = StaticClass(object))
    if (const uint16_t id = idIn(*known)) return id;
  for (const auto& [name, info] : module_->classes)
    if (const uint16_t id = idIn(info)) return id;
  // The first mention inserts a 0, which marks the entry as not yet made. Later mentions of the
  // name in the module share the entry made here.
  uint16_t& late = module_->lateNames[upper];
  if (!late) late = module_->builder->Variable(upper, DataType::kVariant, 0, 0, {});
  return late;
}

// o.m(1) can be a subscript or a call. It is a subscript only if the object's class is known and
// has a member variable of that name; with an unknown class it is compiled as a call.
void ProcedureCompiler::Member(const Expr& expr) {
  const Expr& object = *expr.operands[0];
  const ClassInfo* known = StaticClass(object);
  const bool memberVariable = known && known->members.count(expr.upper);
  if (expr.hasArguments && !memberVariable) {
    Call(expr, true);
    return;
  }
  Value(object);
  emit_.OpWord(kOpLoadProp, MemberId(expr.upper, object));
  if (!expr.hasArguments) return;
  for (const ExprPtr& index : expr.arguments) Value(*index);
  emit_.OpByte(kOpLoadElemFromExpr, static_cast<uint8_t>(expr.arguments.size()));
}

// Only the last step yields a reference; the object before it is loaded as a value. For a.b.c,
// Value loads a.b and kOpLoadPropPtr then names c.
void ProcedureCompiler::MemberReference(const Expr& expr) {
  const Expr& object = *expr.operands[0];
  Value(object);
  const uint16_t id = MemberId(expr.upper, object);
  if (!expr.hasArguments) return emit_.OpWord(kOpLoadPropPtr, id);
  if (expr.arguments.size() > 8) Fail(expr.line, "Wrong number of subscripts: " + expr.name);
  for (const ExprPtr& index : expr.arguments) Value(*index);
  emit_.OpWordByteByte(kOpLoadElemPtrFromObj, id, static_cast<uint8_t>(expr.arguments.size()), kScopeObject);
}

// A class without a NEW procedure accepts no arguments, but kOpCallProc is emitted for it all the
// same, after kOpLoadCtor and the arguments.
void ProcedureCompiler::New(const std::string& className, const std::vector<ExprPtr>& arguments, uint16_t line) {
  const uint16_t classId = ClassId(className, line);
  const ClassInfo& info = module_->classes.at(UpperName(className));
  auto constructor = info.procedures.find("NEW");
  const CallableInfo* callee = constructor == info.procedures.end() ? nullptr : &constructor->second;
  const size_t expected = callee ? callee->byVal.size() : 0;
  if (arguments.size() != expected) Fail(line, "Wrong number of arguments for New " + className);
  emit_.OpWord(kOpLoadCtor, classId);
  Arguments(arguments, callee);
  emit_.Op(kOpCallProc);
}

// Calls -------------------------------------------------------------------------------

void ProcedureCompiler::Arguments(const std::vector<ExprPtr>& arguments, const CallableInfo* callee) {
  // Passing by reference is the default, also when the callee or its parameters are unknown. With
  // such a callee, f(x, x + 1) passes a reference to x and the value of x + 1. Declared externals
  // and parameters marked ByVal get values throughout.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const bool byVal = callee && (callee->external || (callee->parametersKnown && i < callee->byVal.size() &&
                                                       callee->byVal[i]));
    if (!byVal && IsReferenceable(*arguments[i])) Reference(*arguments[i]);
    else Value(*arguments[i]);
  }
}

bool ProcedureCompiler::CallBuiltin(const Expr& expr, bool wantResult) {
  const Builtin* builtin = FindBuiltin(expr.upper, expr.arguments.size());
  // Call has already checked the name with IsBuiltinName, so null can only mean that no row has
  // this argument count.
  if (!builtin) Fail(expr.line, "Wrong number of arguments for " + expr.name);
  if (!wantResult) Fail(expr.line, "Illegal use of the function " + expr.name + " as a statement");
  for (const ExprPtr& argument : expr.arguments) Value(*argument);
  // The code byte counts only for kOpBuiltin. ABS has an opcode of its own, and its 0 in the table
  // is not emitted, although 0 is also the code of LEN.
  if (builtin->opcode == kOpBuiltin) emit_.OpByte(kOpBuiltin, builtin->code);
  else emit_.Op(builtin->opcode);
  return true;
}

// A name the module does not define, called where a used library could not be read: a
// procedure of that library, a Function where its value is used.
const CallableInfo* ProcedureCompiler::UnreadLibraryProcedure(const std::string& upper, bool wantResult) {
  CallableInfo info;
  // The first call fixes whether the name is a Function, because later calls find the stored entry
  // through FindCallable. parametersKnown stays false, so the argument count is not checked.
  info.isFunction = wantResult;
  info.id = module_->builder->ForeignProcedure(module_->unreadLibrary, upper, wantResult);
  // The pointer stays valid when more procedures are added, since inserting into a std::map does
  // not move its elements.
  return &module_->callables.emplace(upper, info).first->second;
}

// Loads the procedure first, then the arguments, then emits kOpCallProc. The return value says
// whether a result is left behind: a Function called by name returns true even if wantResult is
// false, whereas a member call returns wantResult, which also selected its load instruction.
bool ProcedureCompiler::Call(const Expr& expr, bool wantResult) {
  if (expr.kind == ExprKind::kMember) {
    const Expr& object = *expr.operands[0];
    const ClassInfo* known = StaticClass(object);
    const CallableInfo* callee = nullptr;
    // Only a known class allows these checks at compile time. Otherwise callee stays null, and the
    // member is left to be found by name when the call runs.
    if (known) {
      auto found = known->procedures.find(expr.upper);
      if (found != known->procedures.end()) callee = &found->second;
      if (!callee && !known->members.count(expr.upper)) Fail(expr.line, "Not a member of " + known->name + ": " + expr.name);
      if (callee && wantResult && !callee->isFunction) Fail(expr.line, expr.name + " is a Sub and has no value");
    }
    Value(object);
    emit_.OpWord(wantResult ? kOpLoadMethodFn : kOpLoadMethodSub, MemberId(expr.upper, object));
    Arguments(expr.arguments, callee);
    emit_.Op(kOpCallProc);
    return wantResult;
  }
  if (expr.kind != ExprKind::kName) Fail(expr.line, "Not a sub or function");
  bool method = false;
  const CallableInfo* callee = FindCallable(expr.upper, &method);
  // Reached only when no procedure has the name, so one defined in the module or class takes the
  // place of a built-in.
  if (!callee && IsBuiltinName(expr.upper)) return CallBuiltin(expr, wantResult);
  if (!callee && !module_->unreadLibrary) Fail(expr.line, "Not a sub or function: " + expr.name);
  if (!callee) callee = UnreadLibraryProcedure(expr.upper, wantResult);
  if (wantResult && !callee->isFunction) Fail(expr.line, expr.name + " is a Sub and has no value");
  if (callee->parametersKnown && expr.arguments.size() != callee->byVal.size())
    Fail(expr.line, "Wrong number of arguments for " + expr.name);
  emit_.OpWord(method ? kOpLoadMeProc : kOpLoadProc, callee->id);
  Arguments(expr.arguments, callee);
  emit_.Op(kOpCallProc);
  return callee->isFunction;
}

}  // namespace rivov::script
