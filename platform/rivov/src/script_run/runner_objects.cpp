// Objects of script classes: construction and destruction, members found by name, and
// the instructions that load procedures, constructors, methods and properties.
#include "rivov/agent.h"
#include "rivov/status.h"
#include "script/name_units.h"
#include "script/object_code.h"
#include "script/symbol_view.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"

namespace rivov::script {
namespace {

// The procedure `name` of a class that has its code in this module: compiled here, or
// marked as extended here.
uint16_t ClassProcedure(const SymbolView& view, uint16_t classId, std::string_view name) {
  // Answers 0 for a class entry that cannot be read, for a name the class lacks and for a
  // procedure whose code is elsewhere, so callers treat all three as "the class has none".
  uint16_t first = 0, flags = 0, mark = 0;
  if (!view.Word(classId, kFieldFirstVariable, &first)) return 0;
  const uint16_t id = view.Find(first, kFieldNext, kKindFunction, kKindProperty, name);
  if (!id || !view.Word(id, kFieldFlags, &flags) || !view.Word(id, kFieldExtended, &mark)) return 0;
  // An entry without the foreign flag counts whatever its mark holds; a foreign one counts only
  // with kExtendedMark.
  return !(flags & kFlagForeign) || mark == kExtendedMark ? id : 0;
}

}  // namespace

// Runs the class's DELETE as a nested call with `object` as its self and no arguments, and hands
// back that call's status. A class without one succeeds at once.
STATUS ScriptRunner::Destroy(const std::shared_ptr<ScriptObject>& object) {
  const SymbolView view(*object->module->module);
  const uint16_t destructor = ClassProcedure(view, object->classId, "DELETE");
  return destructor ? CallNested(*object->module, destructor, {}, object, nullptr) : NOERROR;
}

// An object of the class with its members at their start; its constructor not run yet.
STATUS ScriptRunner::NewObject(const RunModule& module, uint16_t classId, std::shared_ptr<ScriptObject>* made) {
  const SymbolView view(*module.module);
  uint16_t kind = 0, first = 0;
  // The id comes from a symbol table or an instruction, so it is checked to name a class before
  // its fields are read as a class's.
  if (!view.Word(classId, 0, &kind) || kind != kKindClass || !view.Word(classId, kFieldFirstVariable, &first))
    return STATUS_SCRIPT_DAMAGED;
  auto object = std::make_shared<ScriptObject>();
  // The object keeps a plain pointer to its module, which therefore has to outlive every object
  // made from it.
  object->module = &module;
  object->classId = classId;
  const bool walked = view.Walk(first, kFieldNext, [&](uint16_t id) {
    uint16_t memberKind = 0;
    // Slots are keyed by the entry's id in the class's own module, the id that Member answers as
    // `variable`, so access by id and access by name meet in the same slot. Entries that are not
    // variables get no slot.
    if (view.Word(id, 0, &memberKind) && memberKind == kKindVariable) object->members[id] = NewSlot(module, id);
    return true;
  });
  if (!walked) return STATUS_SCRIPT_DAMAGED;
  *made = std::move(object);
  return NOERROR;
}

// New Class(arguments) in code: the constructor's frame runs next and leaves the object on
// the caller's stack; without a constructor the object is there at once.
STATUS ScriptRunner::EnterConstructor(const RunModule& module, uint16_t classId, std::vector<Value> arguments,
                                      Frame& caller) {
  std::shared_ptr<ScriptObject> object;
  if (const STATUS status = NewObject(module, classId, &object)) return status;
  if (const uint16_t constructor = ClassProcedure(SymbolView(*module.module), classId, "NEW"))
    return Enter(module, constructor, std::move(arguments), std::move(object), Return::kObject);
  // With no constructor to take them, arguments are an error of the script. It is set here and
  // answered as a status instead of thrown; the line of 0 tells RunInstruction to fill in the
  // calling line and module.
  if (!arguments.empty()) {
    error_ = {kErrorWrongArguments, RunErrorText(kErrorWrongArguments)};
    errorLine_ = 0;
    return STATUS_SCRIPT_ERROR;
  }
  caller.stack.push_back(Value::Object(std::move(object)));
  return NOERROR;
}

// An object made inside an instruction: a variable declared As New, on its first use.
STATUS ScriptRunner::Construct(const RunModule& module, uint16_t classId, Value* made) {
  std::shared_ptr<ScriptObject> object;
  if (const STATUS status = NewObject(module, classId, &object)) return status;
  // The constructor gets no arguments and has to succeed before `made` is written, so a failed one
  // leaves the caller's value as it was.
  if (const uint16_t constructor = ClassProcedure(SymbolView(*module.module), classId, "NEW"))
    if (const STATUS status = CallNested(module, constructor, {}, object, nullptr)) return status;
  *made = Value::Object(std::move(object));
  return NOERROR;
}

// LoadSlot answers a value and has no status to pass on, so a failure leaves here as an exception.
// An error of the script is thrown again as the RunError it was and can reach the frame's handler;
// any other status stops the run. The slot is assigned only after the constructor has succeeded.
void ScriptRunner::MakeOnUse(Slot& slot) {
  Value made;
  const STATUS status = Construct(*slot.classModule, slot.classId, &made);
  if (status == STATUS_SCRIPT_ERROR) throw error_;
  if (status) throw RunStopped{status, "An object that could not be made"};
  slot.value = std::move(made);
}

// A member of the object's class, by the name of entry `nameId` of module `namer`.
const ScriptRunner::MemberMeta& ScriptRunner::Member(const ScriptObject& object, const RunModule& namer,
                                                     uint16_t nameId) {
  std::string name;
  if (!SymbolView(*namer.module).Name(nameId, &name)) throw DamagedCode{"A member named outside the symbol table"};
  // The name's text is the key because `nameId` means something only in the namer's table, while
  // the class may belong to another module. UpperName makes spellings that differ in case share
  // one entry.
  auto& cached = members_[std::make_tuple(object.module, object.classId, UpperName(name))];
  if (cached) return *cached;
  // The entry is stored before the class is searched, so a name without a match is remembered too,
  // and its callers raise kErrorNotMember without another walk.
  cached = std::make_unique<MemberMeta>();
  cached->name = name;
  const SymbolView view(*object.module->module);
  uint16_t first = 0;
  if (!view.Word(object.classId, kFieldFirstVariable, &first)) return *cached;
  view.Walk(first, kFieldNext, [&](uint16_t id) {
    uint16_t kind = 0, flags = 0;
    std::string entryName;
    if (!view.Word(id, 0, &kind) || !view.Name(id, &entryName) || !SameScriptName(entryName, name)) return true;
    view.Word(id, kFieldFlags, &flags);
    if (kind == kKindVariable) cached->variable = id;
    else if (kind == kKindProperty && (flags & kFlagPropertySet)) cached->setter = id;
    else if (kind >= kKindFunction && kind <= kKindProperty) cached->procedure = id;
    // The walk goes on after a match, since a property can have two entries of one name: the one
    // flagged as Set becomes `setter`, the other `procedure`.
    return true;
  });
  return *cached;
}

STATUS ScriptRunner::OnLoadProcedure(Frame& frame, const Instruction& instruction) {
  Value callee;
  callee.kind = Value::Kind::kProcedure;
  callee.integer = instruction.word;
  callee.module = frame.module;
  // Here the procedure belongs to the object's class, so its id is read in the object's module,
  // which need not be the module of the running frame.
  if (instruction.opcode == kOpLoadMeProc) {
    if (!frame.self) ThrowRunError(kErrorObjectNotSet);
    callee.object = frame.self;
    callee.module = frame.self->module;
  }
  frame.stack.push_back(std::move(callee));
  return NOERROR;
}

// No object is made yet: the value only carries the instruction's word and the module in which
// that word has its meaning.
STATUS ScriptRunner::OnLoadConstructor(Frame& frame, const Instruction& instruction) {
  Value callee;
  callee.kind = Value::Kind::kConstructor;
  callee.integer = instruction.word;
  callee.module = frame.module;
  frame.stack.push_back(std::move(callee));
  return NOERROR;
}

STATUS ScriptRunner::OnLoadMe(Frame& frame, const Instruction&) {
  if (!frame.self) ThrowRunError(kErrorObjectNotSet);
  frame.stack.push_back(Value::Object(frame.self));
  return NOERROR;
}

namespace {

// The answer refers into `value`, so a caller that passes a temporary has to copy the pointer
// within the same expression, as the handlers below do. A value of another kind and an object that
// is Nothing raise different errors.
const std::shared_ptr<ScriptObject>& ObjectOf(const Value& value) {
  if (value.kind != Value::Kind::kObject) ThrowRunError(kErrorTypeMismatch);
  if (!value.object) ThrowRunError(kErrorObjectNotSet);
  return value.object;
}

}  // namespace

// The method is not looked up here. The word is a name in the calling frame's module, so that
// module travels with it and not the object's.
STATUS ScriptRunner::OnLoadMethod(Frame& frame, const Instruction& instruction) {
  Value callee;
  callee.kind = Value::Kind::kMethod;
  callee.object = ObjectOf(PopValue(frame));
  callee.integer = instruction.word;
  callee.module = frame.module;
  callee.wantResult = instruction.opcode != kOpLoadMethodSub;
  frame.stack.push_back(std::move(callee));
  return NOERROR;
}

STATUS ScriptRunner::OnLoadProperty(Frame& frame, const Instruction& instruction) {
  const std::shared_ptr<ScriptObject> object = ObjectOf(PopValue(frame));
  const MemberMeta& member = Member(*object, *frame.module, instruction.word);
  // A plain member is read at once. Otherwise the property's procedure gets a frame of its own,
  // which runs next and yields the result, so nothing is pushed here.
  if (member.variable) {
    frame.stack.push_back(LoadSlot(object->members[member.variable]));
    return NOERROR;
  }
  if (!member.procedure) ThrowRunError(kErrorNotMember);
  return Enter(*object->module, member.procedure, {}, object, Return::kResult);
}

STATUS ScriptRunner::OnLoadPropertyReference(Frame& frame, const Instruction& instruction) {
  Value reference;
  reference.kind = Value::Kind::kReference;
  reference.object = ObjectOf(PopValue(frame));
  const MemberMeta& member = Member(*reference.object, *frame.module, instruction.word);
  if (member.variable) {
    // The pointer leads into the object's member map; `reference.object` keeps that object alive
    // for as long as the reference exists.
    reference.slot = &reference.object->members[member.variable];
  } else {
    if (!member.setter) ThrowRunError(kErrorNotMember);
    // A property has no slot to point at, so the reference keeps the name and the module it is
    // read in, and Store looks the setter up again when the value arrives.
    reference.target = Value::Target::kProperty;
    reference.integer = instruction.word;
    reference.module = frame.module;
  }
  frame.stack.push_back(std::move(reference));
  return NOERROR;
}

}  // namespace rivov::script
