// Executing object code. Every id and offset comes from the module and is read through
// the bounds-checked symbol view; the code position is checked before each instruction.
#include "script_run/script_runner.h"

#include "bytes/little_endian.h"
#include "rivov/agent.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "script/module_outline.h"
#include "script/object_code.h"
#include "script/symbol_view.h"
#include "script_notes/script_items.h"
#include "script_run/external_call.h"
#include "script_run/instruction_names.h"

namespace rivov::script {
namespace {

// Calls nest at most this deep and a statement pushes at most this many values, so a
// module that recurses or never ends a statement stops with a status.
constexpr int kMaxDepth = 200;
constexpr size_t kMaxStack = 1024;

enum class Layout : uint8_t { kNone, kWord, kTypeWord, kSignedByte };
enum class Scope : uint8_t { kNone, kMember, kParameter, kLocal };

size_t LengthOf(Layout layout) {
  switch (layout) {
    case Layout::kNone: return 1;
    case Layout::kSignedByte: return 2;
    case Layout::kWord: return 3;
    case Layout::kTypeWord: return 4;
  }
  return 1;
}

bool IsProcedureKind(uint16_t kind) { return kind >= kKindFunction && kind <= kKindProperty; }

}  // namespace

struct ScriptRunner::Frame {
  const RunModule* module = nullptr;
  uint32_t pc = 0;
  uint16_t line = 0;
  std::map<uint16_t, Value> parameters, locals;
  std::shared_ptr<ScriptObject> self;
  std::vector<Value> stack;
  bool ended = false;
};

struct ScriptRunner::Instruction {
  uint8_t opcode = 0;
  uint16_t operand = 0;
  uint32_t next = 0;  // offset of the instruction after it
};

struct ScriptRunner::Operation {
  uint8_t opcode;
  Layout layout;
  Handler handler;
  Scope scope = Scope::kNone;  // of a variable load
  bool reference = false;      // a load of a reference; OpSet for an assignment
  int constant = -1;           // the value of a constant instruction without operand
};

const ScriptRunner::Operation* ScriptRunner::OperationOf(uint8_t opcode) {
  static const Operation kOperations[] = {
      {kOpLine, Layout::kWord, &ScriptRunner::OnLine},
      {kOpStmtSep, Layout::kNone, &ScriptRunner::OnStatementEnd},
      {kOpEndSub, Layout::kNone, &ScriptRunner::OnEnd},
      {kOpCallProc, Layout::kNone, &ScriptRunner::OnCall},
      {kOpLoadProc, Layout::kWord, &ScriptRunner::OnLoadProcedure},
      {kOpLoadCtor, Layout::kWord, &ScriptRunner::OnLoadConstructor},
      {kOpJZ, Layout::kWord, &ScriptRunner::OnJumpIfZero},
      {kOpTLoadObj, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kMember},
      {kOpPLoadObj, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kParameter},
      {kOpLLoadObj, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kLocal},
      {kOpPLoad, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kParameter},
      {kOpLLoad, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kLocal},
      {kOpTLoad, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kMember},
      {kOpTLoadObjPtr, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kMember, true},
      {kOpPLoadObjPtr, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kParameter, true},
      {kOpLLoadObjPtr, Layout::kWord, &ScriptRunner::OnLoadVariable, Scope::kLocal, true},
      {kOpPLoadPtr, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kParameter, true},
      {kOpLLoadPtr, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kLocal, true},
      {kOpTLoadPtr, Layout::kTypeWord, &ScriptRunner::OnLoadVariable, Scope::kMember, true},
      {kOpIntMinusOne, Layout::kNone, &ScriptRunner::OnInteger, Scope::kNone, false, 0xFFFF},
      {kOpIntZero, Layout::kNone, &ScriptRunner::OnInteger, Scope::kNone, false, 0},
      {kOpIntOne, Layout::kNone, &ScriptRunner::OnInteger, Scope::kNone, false, 1},
      {kOpSByte, Layout::kSignedByte, &ScriptRunner::OnInteger},
      {kOpInteger, Layout::kWord, &ScriptRunner::OnInteger},
      {kOpAssign, Layout::kNone, &ScriptRunner::OnAssign},
      {kOpSet, Layout::kNone, &ScriptRunner::OnAssign, Scope::kNone, true},
      {kOpEqual, Layout::kNone, &ScriptRunner::OnEqual},
      {kOpEqualOther, Layout::kNone, &ScriptRunner::OnEqual},
  };
  static const auto kTable = [] {
    std::array<const Operation*, 256> table{};
    for (const Operation& operation : kOperations) table[operation.opcode] = &operation;
    return table;
  }();
  return kTable[opcode];
}

STATUS LoadRunModule(const uint8_t* bytes, size_t size, const std::string& name, std::unique_ptr<RunModule>* module) {
  auto loaded = std::make_unique<RunModule>();
  loaded->name = name;
  if (ReadScriptModule(bytes, size, &loaded->module)) return STATUS_SCRIPT_DAMAGED;
  *module = std::move(loaded);
  return NOERROR;
}

STATUS ScriptRunner::Fail(STATUS status, const Frame& frame, const std::string& what) {
  if (message_.empty()) message_ = what + " at line " + std::to_string(frame.line) + " of " + frame.module->name;
  return status;
}

STATUS ScriptRunner::Run(const RunModule& module, uint16_t procedure) {
  message_.clear();
  depth_ = 0;
  return Call(module, procedure, {}, nullptr);
}

STATUS ScriptRunner::Call(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                          std::shared_ptr<ScriptObject> self) {
  Frame frame;
  frame.module = &module;
  frame.self = std::move(self);
  const SymbolView view(*module.module);
  uint16_t kind = 0, first = 0;
  if (!view.Word(procedure, 0, &kind) || !IsProcedureKind(kind) || !view.Long(procedure, kFieldCodeOffset, &frame.pc) ||
      !view.Word(procedure, kFieldFirstVariable, &first))
    return Fail(STATUS_SCRIPT_DAMAGED, frame, "A call to what is not a procedure");
  if (depth_ >= kMaxDepth) return Fail(STATUS_SCRIPT_TOO_DEEP, frame, "Calls nested too deeply");
  // The arguments go to the procedure's first variables, in order.
  size_t bound = 0;
  const bool walked = view.Walk(first, kFieldNext, [&](uint16_t id) {
    uint16_t variableKind = 0;
    if (bound < arguments.size() && view.Word(id, 0, &variableKind) && variableKind == kKindVariable)
      frame.parameters[id] = std::move(arguments[bound++]);
    return bound < arguments.size();
  });
  if (!walked) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A broken variable chain");
  if (bound < arguments.size()) return Fail(STATUS_SCRIPT_TYPE_MISMATCH, frame, "More arguments than parameters");
  ++depth_;
  const STATUS status = Execute(frame);
  --depth_;
  return status;
}

STATUS ScriptRunner::Execute(Frame& frame) {
  const std::vector<uint8_t>& code = frame.module->module->byteCode.data;
  while (!frame.ended) {
    if (frame.pc >= code.size()) return Fail(STATUS_SCRIPT_DAMAGED, frame, "Code that runs past its end");
    Instruction instruction;
    instruction.opcode = code[frame.pc];
    const Operation* operation = OperationOf(instruction.opcode);
    if (!operation)
      return Fail(STATUS_SCRIPT_INSTRUCTION, frame, "The instruction " + InstructionName(instruction.opcode) + " does not run");
    const size_t length = LengthOf(operation->layout);
    if (length > code.size() - frame.pc) return Fail(STATUS_SCRIPT_DAMAGED, frame, "An instruction cut short");
    const uint8_t* operand = code.data() + frame.pc + 1;
    switch (operation->layout) {
      case Layout::kNone: break;
      case Layout::kSignedByte: instruction.operand = static_cast<uint16_t>(static_cast<int8_t>(operand[0])); break;
      case Layout::kWord: instruction.operand = ReadU16(operand); break;
      case Layout::kTypeWord: instruction.operand = ReadU16(operand + 1); break;
    }
    instruction.next = frame.pc + static_cast<uint32_t>(length);
    frame.pc = instruction.next;
    if (frame.stack.size() >= kMaxStack) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A statement without end");
    if (const STATUS status = (this->*operation->handler)(frame, instruction)) return status;
  }
  return NOERROR;
}

namespace {

// Takes the top of the stack; false when it is empty.
bool Pop(std::vector<Value>& stack, Value* value) {
  if (stack.empty()) return false;
  *value = std::move(stack.back());
  stack.pop_back();
  return true;
}

// A variable's value as a load or an argument sees it: a reference is followed once.
Value Dereferenced(const Value& value) {
  return value.kind == Value::Kind::kReference && value.target ? *value.target : value;
}

}  // namespace

STATUS ScriptRunner::OnLine(Frame& frame, const Instruction& instruction) {
  frame.line = instruction.operand;
  return NOERROR;
}

STATUS ScriptRunner::OnStatementEnd(Frame& frame, const Instruction&) {
  frame.stack.clear();
  return NOERROR;
}

STATUS ScriptRunner::OnEnd(Frame& frame, const Instruction&) {
  frame.stack.clear();
  frame.ended = true;
  return Release(frame);
}

// Objects held only by the procedure's locals go, their class's "DELETE" running first.
STATUS ScriptRunner::Release(Frame& frame) {
  for (auto& [id, value] : frame.locals) {
    if (value.kind != Value::Kind::kObject) continue;
    std::shared_ptr<ScriptObject> object = std::move(value.object);
    value = Value{};
    if (object.use_count() == 1)
      if (const STATUS status = Destroy(object)) return status;
  }
  return NOERROR;
}

namespace {

// The procedure `name` of a class that has its code in this module: compiled here, or
// marked as extended here.
uint16_t ClassProcedure(const SymbolView& view, uint16_t classId, std::string_view name) {
  uint16_t first = 0, flags = 0, mark = 0;
  if (!view.Word(classId, kFieldFirstVariable, &first)) return 0;
  const uint16_t id = view.Find(first, kFieldNext, kKindFunction, kKindProperty, name);
  if (!id || !view.Word(id, kFieldFlags, &flags) || !view.Word(id, kFieldExtended, &mark)) return 0;
  return !(flags & kFlagForeign) || mark == kExtendedMark ? id : 0;
}

}  // namespace

STATUS ScriptRunner::Destroy(const std::shared_ptr<ScriptObject>& object) {
  const SymbolView view(*object->module->module);
  const uint16_t destructor = ClassProcedure(view, object->classId, "DELETE");
  return destructor ? Call(*object->module, destructor, {}, object) : NOERROR;
}

STATUS ScriptRunner::Construct(const RunModule& module, uint16_t classId, std::vector<Value> arguments, Value* made) {
  const SymbolView view(*module.module);
  uint16_t kind = 0;
  if (!view.Word(classId, 0, &kind) || kind != kKindClass) return STATUS_SCRIPT_DAMAGED;
  auto object = std::make_shared<ScriptObject>();
  object->module = &module;
  object->classId = classId;
  if (const uint16_t constructor = ClassProcedure(view, classId, "NEW")) {
    if (const STATUS status = Call(module, constructor, std::move(arguments), object)) return status;
  } else if (!arguments.empty()) {
    return STATUS_SCRIPT_TYPE_MISMATCH;
  }
  *made = Value{Value::Kind::kObject, 0, nullptr, std::move(object), nullptr};
  return NOERROR;
}

STATUS ScriptRunner::OnInteger(Frame& frame, const Instruction& instruction) {
  const Operation* operation = OperationOf(instruction.opcode);
  const uint16_t bits = operation->constant >= 0 ? static_cast<uint16_t>(operation->constant) : instruction.operand;
  frame.stack.push_back(Value::Integer(bits));
  return NOERROR;
}

STATUS ScriptRunner::OnLoadProcedure(Frame& frame, const Instruction& instruction) {
  frame.stack.push_back({Value::Kind::kProcedure, instruction.operand, frame.module, nullptr, nullptr});
  return NOERROR;
}

STATUS ScriptRunner::OnLoadConstructor(Frame& frame, const Instruction& instruction) {
  frame.stack.push_back({Value::Kind::kConstructor, instruction.operand, frame.module, nullptr, nullptr});
  return NOERROR;
}

STATUS ScriptRunner::OnLoadVariable(Frame& frame, const Instruction& instruction) {
  const Operation* operation = OperationOf(instruction.opcode);
  Value* slot = nullptr;
  std::shared_ptr<ScriptObject> owner;
  switch (operation->scope) {
    case Scope::kMember:
      if (!frame.self) return Fail(STATUS_SCRIPT_TYPE_MISMATCH, frame, "A member used outside an object");
      slot = &frame.self->members[instruction.operand];
      owner = frame.self;
      break;
    case Scope::kParameter: slot = &frame.parameters[instruction.operand]; break;
    default: slot = &frame.locals[instruction.operand]; break;
  }
  if (operation->reference) frame.stack.push_back({Value::Kind::kReference, 0, nullptr, std::move(owner), slot});
  else frame.stack.push_back(Dereferenced(*slot));
  return NOERROR;
}

STATUS ScriptRunner::OnAssign(Frame& frame, const Instruction& instruction) {
  const bool object = OperationOf(instruction.opcode)->reference;
  Value value, target;
  if (!Pop(frame.stack, &value) || !Pop(frame.stack, &target))
    return Fail(STATUS_SCRIPT_DAMAGED, frame, "An assignment without its operands");
  value = Dereferenced(value);
  const bool fits = object ? value.kind == Value::Kind::kObject || value.kind == Value::Kind::kEmpty
                           : value.kind == Value::Kind::kInteger;
  if (target.kind != Value::Kind::kReference || !target.target || !fits)
    return Fail(STATUS_SCRIPT_TYPE_MISMATCH, frame, object ? "An object assignment of a non-object" : "An assignment of a non-integer");
  *target.target = std::move(value);
  return NOERROR;
}

STATUS ScriptRunner::OnEqual(Frame& frame, const Instruction&) {
  Value right, left;
  if (!Pop(frame.stack, &right) || !Pop(frame.stack, &left))
    return Fail(STATUS_SCRIPT_DAMAGED, frame, "A comparison without its operands");
  if (left.kind != Value::Kind::kInteger || right.kind != Value::Kind::kInteger)
    return Fail(STATUS_SCRIPT_TYPE_MISMATCH, frame, "A comparison of non-integers");
  frame.stack.push_back(Value::Integer(left.word == right.word ? 0xFFFF : 0));
  return NOERROR;
}

STATUS ScriptRunner::OnJumpIfZero(Frame& frame, const Instruction& instruction) {
  Value condition;
  if (!Pop(frame.stack, &condition)) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A jump without its condition");
  if (condition.kind != Value::Kind::kInteger) return Fail(STATUS_SCRIPT_TYPE_MISMATCH, frame, "A jump on a non-integer");
  if (condition.word != 0) return NOERROR;
  const int64_t target = int64_t{instruction.next} + static_cast<int16_t>(instruction.operand);
  if (target < 0) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A jump outside the code");
  frame.pc = static_cast<uint32_t>(target);
  return NOERROR;
}

STATUS ScriptRunner::OnCall(Frame& frame, const Instruction&) {
  // The callee is the topmost procedure or constructor; the values above it are its arguments.
  size_t at = frame.stack.size();
  while (at > 0 && frame.stack[at - 1].kind != Value::Kind::kProcedure &&
         frame.stack[at - 1].kind != Value::Kind::kConstructor)
    --at;
  if (at == 0) return Fail(STATUS_SCRIPT_DAMAGED, frame, "A call without a procedure");
  const Value callee = frame.stack[at - 1];
  std::vector<Value> arguments;
  for (size_t i = at; i < frame.stack.size(); ++i) arguments.push_back(Dereferenced(frame.stack[i]));
  frame.stack.resize(at - 1);
  if (callee.kind == Value::Kind::kConstructor) {
    Value made;
    if (const STATUS status = Construct(*callee.module, callee.word, std::move(arguments), &made))
      return Fail(status, frame, "A constructor that cannot run");
    frame.stack.push_back(std::move(made));
    return NOERROR;
  }
  const SymbolView view(*callee.module->module);
  uint16_t kind = 0, flags = 0, mark = 0;
  if (!view.Word(callee.word, 0, &kind) || !view.Word(callee.word, kFieldFlags, &flags))
    return Fail(STATUS_SCRIPT_DAMAGED, frame, "A call to an entry outside the symbol table");
  STATUS status = NOERROR;
  if (kind == kKindDeclare) status = CallExternalProcedure(*callee.module, callee.word, arguments);
  else if (!IsProcedureKind(kind)) status = STATUS_SCRIPT_DAMAGED;
  else if ((flags & kFlagForeign) && !(view.Word(callee.word, kFieldExtended, &mark) && mark == kExtendedMark))
    status = CallLibraryProcedure(*callee.module, callee.word, std::move(arguments));
  else status = Call(*callee.module, callee.word, std::move(arguments), nullptr);
  return status ? Fail(status, frame, "A call that failed") : NOERROR;
}

STATUS ScriptRunner::CallExternalProcedure(const RunModule& module, uint16_t declaration,
                                           const std::vector<Value>& arguments) {
  const SymbolView view(*module.module);
  std::string name, library;
  uint16_t reference = 0, count = 0;
  if (!view.Name(declaration, &name) || !view.Word(declaration, kFieldLibrary, &reference) ||
      !view.Word(declaration, kFieldParameterCount, &count) || !view.Name(reference, &library))
    return STATUS_SCRIPT_DAMAGED;
  if (arguments.size() != count) {
    message_ = name + " takes " + std::to_string(count) + " arguments, not " + std::to_string(arguments.size());
    return STATUS_SCRIPT_EXTERNAL;
  }
  // Each integer goes as its 16 bits, not sign-extended.
  std::vector<uint32_t> words;
  for (const Value& argument : arguments) {
    if (argument.kind != Value::Kind::kInteger) return STATUS_SCRIPT_TYPE_MISMATCH;
    words.push_back(argument.word);
  }
  const STATUS status = CallExternal(library, name, words);
  if (status) message_ = "Cannot call " + name + " in library " + library;
  return status;
}

STATUS ScriptRunner::CallLibraryProcedure(const RunModule& module, uint16_t procedure, std::vector<Value> arguments) {
  const SymbolView view(*module.module);
  size_t at = 0;
  std::string title, name;
  if (!view.Offset(procedure, 0, &at) || at < kOwnerBefore || !view.Name(procedure, &name)) return STATUS_SCRIPT_DAMAGED;
  const uint16_t owner = ReadU16(module.module->symbols.data.data() + at - kOwnerBefore);
  uint16_t kind = 0;
  if (!view.Word(owner, 0, &kind) || kind != kKindUsedModule || !view.Name(owner, &title)) return STATUS_SCRIPT_DAMAGED;
  const RunModule* library = nullptr;
  if (const STATUS status = Library(title, &library)) return status;
  const SymbolView libraryView(*library->module);
  const uint16_t target =
      libraryView.Find(HeaderWord(*library->module, kHeadProcedures), kFieldNext, kKindFunction, kKindProperty, name);
  uint16_t flags = 0;
  if (!target || !libraryView.Word(target, kFieldFlags, &flags) || (flags & kFlagForeign)) {
    message_ = "The script library " + title + " has no procedure " + name;
    return STATUS_SCRIPT_LIBRARY_MISSING;
  }
  return Call(*library, target, std::move(arguments), nullptr);
}

// A used library's module, loaded once per run from its note, opened so that the
// note-open hooks see it (and may extend its code).
STATUS ScriptRunner::Library(const std::string& title, const RunModule** module) {
  const std::string key = UpperName(title);
  auto found = libraries_.find(key);
  if (found == libraries_.end()) {
    NOTEID id = 0;
    if (FindScriptLibrary(db_, title, &id)) {
      message_ = "The script library " + title + " is not in the database";
      return STATUS_SCRIPT_LIBRARY_MISSING;
    }
    NOTEHANDLE note = NULLHANDLE;
    if (const STATUS status = NoteOpenById(db_, id, 0, &note)) return status;
    std::string code;
    STATUS status = JoinedItemText(note, kScriptLibraryObject, &code);
    NoteClose(note);
    std::unique_ptr<RunModule> loaded;
    if (status || (status = LoadRunModule(reinterpret_cast<const uint8_t*>(code.data()), code.size(), title, &loaded))) {
      message_ = "The script library " + title + " has no object code that loads";
      return status == STATUS_ITEM_NOT_FOUND ? STATUS_SCRIPT_LIBRARY_MISSING : status;
    }
    found = libraries_.emplace(key, std::move(loaded)).first;
  }
  *module = found->second.get();
  return NOERROR;
}

}  // namespace rivov::script
