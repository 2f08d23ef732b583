// Values on the stack, variables, references and arrays; the instructions that load,
// store, compute and print them.
#include <cmath>

#include "rivov/agent.h"
#include "rivov/status.h"
#include "script/object_code.h"
#include "script/symbol_view.h"
#include "script_run/builtin_calls.h"
#include "script_run/runner_internal.h"
#include "script_run/value_operations.h"

namespace rivov::script {

// The most elements one array holds.
constexpr size_t kMaxElements = 1u << 24;

// Builds an array with every element at the default of its type. Without bounds it has no
// elements; bounds of 1 To 3 and 0 To 1 give 3 * 2 = 6. Each high bound must not lie below its low
// one, which OnReDim checks before it calls.
std::shared_ptr<ArrayData> NewArray(DataType type, const std::vector<std::pair<int32_t, int32_t>>& bounds, bool fixed) {
  auto array = std::make_shared<ArrayData>();
  array->type = type;
  array->bounds = bounds;
  array->fixed = fixed;
  size_t count = bounds.empty() ? 0 : 1;
  for (const auto& [low, high] : bounds) {
    // The extent is taken in 64 bits because the full 32-bit range spans 2^32 values. Checking the
    // count after each dimension keeps it at 2^24 or less before the next multiplication, so the
    // product stays within 2^56.
    count *= static_cast<size_t>(int64_t{high} - low + 1);
    if (count > kMaxElements) ThrowRunError(kErrorOverflow);
  }
  Slot element;
  element.type = type;
  element.value = DefaultOf(type);
  // The charge covers the slots themselves and is taken before they are allocated.
  array->charge.Resize(count * sizeof(Slot));
  array->elements.assign(count, element);
  return array;
}

// Elements lie with the last subscript running fastest. For bounds 1 To 3 and 0 To 4, the
// subscripts (2, 3) give 1 after the first dimension, then 1 * 5 + 3 = 8. OnReDim takes an index
// apart in the same order, so the two have to change together. Callers load references among the
// subscripts first.
size_t ElementIndex(const ArrayData& array, const std::vector<Value>& subscripts) {
  if (subscripts.size() != array.bounds.size()) ThrowRunError(kErrorSubscript);
  size_t index = 0;
  for (size_t i = 0; i < subscripts.size(); ++i) {
    const auto& [low, high] = array.bounds[i];
    const int64_t at = ToInteger(subscripts[i], INT32_MIN, INT32_MAX);
    if (at < low || at > high) ThrowRunError(kErrorSubscript);
    index = index * static_cast<size_t>(int64_t{high} - low + 1) + static_cast<size_t>(at - low);
  }
  return index;
}

// Takes the top value as it is, a reference staying a reference, which is what assignments need.
// An empty stack means damaged code: it stops the run and never reaches the script's error
// handler.
Value ScriptRunner::Pop(Frame& frame) {
  if (frame.stack.empty()) throw DamagedCode{"An instruction without its operands"};
  Value value = std::move(frame.stack.back());
  frame.stack.pop_back();
  return value;
}

// Reading through a reference can run script code: a variable declared As New is constructed on
// its first read.
Value ScriptRunner::PopValue(Frame& frame) { return Load(Pop(frame)); }

Value ScriptRunner::LoadSlot(Slot& slot) {
  if (slot.value.kind == Value::Kind::kReference) return Load(slot.value);
  // The test is on the object and not on a "made once" mark, so a variable of this sort that was
  // set to Nothing gets a new object at its next read.
  if (slot.makeOnUse && slot.value.kind == Value::Kind::kObject && !slot.value.object) MakeOnUse(slot);
  return slot.value;
}

// Follows references until it reaches a slot that holds none, such as from a by-reference
// parameter to the caller's variable. A property reference has no slot and would end as "A
// reference to nothing", so Load and Store deal with that case before they call this.
Slot* ScriptRunner::TargetSlot(const Value& reference) {
  if (reference.kind != Value::Kind::kReference) throw DamagedCode{"An assignment to what is not a variable"};
  Slot* slot = nullptr;
  if (reference.target == Value::Target::kSlot) slot = reference.slot;
  else if (reference.target == Value::Target::kElement && reference.array && reference.index < reference.array->elements.size())
    slot = &reference.array->elements[reference.index];
  if (!slot) throw DamagedCode{"A reference to nothing"};
  return slot->value.kind == Value::Kind::kReference ? TargetSlot(slot->value) : slot;
}

Value ScriptRunner::Load(const Value& value) {
  if (value.kind != Value::Kind::kReference) return value;
  if (value.target == Value::Target::kProperty) ThrowRunError(kErrorIllegalCall);
  return LoadSlot(*TargetSlot(value));
}

// A plain value is moved through without copying its contents; a reference has to be read by the
// overload above.
Value ScriptRunner::Load(Value&& value) {
  if (value.kind != Value::Kind::kReference) return std::move(value);
  return Load(static_cast<const Value&>(value));
}

namespace {

// Stores into a variable or element, converting to its declared type: an object only by
// Set, an array as a copy.
void AssignSlot(Slot& slot, const Value& value, bool set) {
  // Each check comes before the slot changes, so a mismatch leaves the old value in place. Nothing
  // passes as well, being an object value with a null pointer.
  if (set) {
    if (value.kind != Value::Kind::kObject || (slot.type != DataType::kObject && slot.type != DataType::kVariant))
      ThrowRunError(kErrorTypeMismatch);
    slot.value = value;
    return;
  }
  if (value.kind == Value::Kind::kObject) ThrowRunError(kErrorTypeMismatch);
  if (value.kind == Value::Kind::kArray) {
    // Only a Variant takes a whole array, and not while it holds a fixed one.
    if (slot.type != DataType::kVariant || (slot.value.array && slot.value.array->fixed)) ThrowRunError(kErrorTypeMismatch);
    slot.value = value;
    // The line above leaves the slot sharing the source's array. This copy separates them, so that
    // writing an element of one does not show in the other.
    slot.value.array = std::make_shared<ArrayData>(*value.array);
    // The copy can be redimensioned even when its source was fixed.
    slot.value.array->fixed = false;
    return;
  }
  // A Variant that holds a dimensioned array refuses a plain value. After Erase a dynamic array
  // has no bounds left, and the assignment goes through.
  if (slot.value.kind == Value::Kind::kArray && slot.type == DataType::kVariant && slot.value.array &&
      !slot.value.array->bounds.empty())
    ThrowRunError(kErrorTypeMismatch);
  slot.value = Convert(value, slot.type);
}

}  // namespace

// A property's Set procedure runs as a call of `caller` when there is one (its frame
// next), else before Store returns.
STATUS ScriptRunner::Store(const Value& reference, const Value& value, bool set, Frame* caller) {
  if (reference.kind == Value::Kind::kReference && reference.target == Value::Target::kProperty) {
    // The integer is the entry of the member's name in the module that made the reference, not in
    // the object's module, which is why both are handed to Member.
    const MemberMeta& member = Member(*reference.object, *reference.module, static_cast<uint16_t>(reference.integer));
    if (member.variable) {
      AssignSlot(reference.object->members[member.variable], value, set);
      return NOERROR;
    }
    if (!member.setter) ThrowRunError(kErrorNotMember);
    if (caller) return Enter(*reference.object->module, member.setter, {value}, reference.object, Return::kNothing);
    return CallNested(*reference.object->module, member.setter, {value}, reference.object, nullptr);
  }
  AssignSlot(*TargetSlot(reference), value, set);
  return NOERROR;
}

// Finds the slot of a variable, making it on first use. `owner` is filled only for a member, so
// that a reference to the slot can keep its object alive.
Slot* ScriptRunner::VariableSlot(Frame& frame, uint8_t scope, uint16_t id, Value* owner) {
  std::map<uint16_t, Slot>* slots = nullptr;
  const RunModule* module = frame.module;
  switch (scope) {
    case kScopeLocal: slots = &frame.locals; break;
    case kScopeParameter: slots = &frame.parameters; break;
    case kScopeMember:
      if (!frame.self) ThrowRunError(kErrorObjectNotSet);
      slots = &frame.self->members;
      // A member's id belongs to the module of its class, and NewSlot below has to read the
      // declaration there.
      module = frame.self->module;
      *owner = Value::Object(frame.self);
      break;
    case kScopeModule: slots = &globals_[frame.module]; break;
    default: throw DamagedCode{"A variable of no scope"};
  }
  auto found = slots->find(id);
  // Nodes of a std::map do not move, so pointers to slots that references already hold stay valid
  // when another slot is added.
  if (found == slots->end()) found = slots->emplace(id, NewSlot(*module, id)).first;
  return &found->second;
}

// A string of the module's table, read once: values of a literal share its bytes.
const ScriptString& ScriptRunner::Text(const RunModule& module, uint16_t stringId) {
  // Ids repeat from module to module, so the module is part of the key. Fused steps keep a pointer
  // to the string found here, so an entry has to stay in place while steps use it.
  auto found = texts_.find({&module, stringId});
  if (found != texts_.end()) return found->second;
  std::string text;
  if (!SymbolView(*module.module).Text(stringId, &text)) throw DamagedCode{"A string outside the string table"};
  return texts_.emplace(std::make_pair(&module, stringId), std::move(text)).first->second;
}

// The same for a fused step: none when it does not read (the literal's instruction then
// fails where it runs).
const ScriptString* ScriptRunner::Literal(const RunModule& module, uint16_t stringId) {
  try {
    return &Text(module, stringId);
  } catch (const DamagedCode&) {
    return nullptr;
  }
}

STATUS ScriptRunner::OnLoadVariable(Frame& frame, const Instruction& instruction) {
  const Operation* operation = OperationOf(instruction.opcode);
  Value owner;
  Slot* slot = VariableSlot(frame, operation->scope, instruction.word, &owner);
  if (!operation->reference) {
    frame.stack.push_back(LoadSlot(*slot));
  } else if (slot->value.kind == Value::Kind::kReference) {
    frame.stack.push_back(slot->value);  // a parameter by reference, a ForAll alias
  } else {
    Value reference;
    reference.kind = Value::Kind::kReference;
    reference.slot = slot;
    // For a member this holds its object while the reference exists; for the other scopes it is
    // null.
    reference.object = std::move(owner.object);
    frame.stack.push_back(std::move(reference));
  }
  return NOERROR;
}

namespace {

// Answers the values in the order they were pushed, which is the order of subscripts and arguments
// in the script. They may still be references, and callers load them.
std::vector<Value> PopValues(std::vector<Value>& stack, size_t count) {
  if (stack.size() < count) throw DamagedCode{"An instruction without its operands"};
  std::vector<Value> subscripts(stack.end() - static_cast<ptrdiff_t>(count), stack.end());
  stack.resize(stack.size() - count);
  return subscripts;
}

}  // namespace

STATUS ScriptRunner::OnElement(Frame& frame, const Instruction& instruction) {
  // The subscripts lie above the array on the stack, so they have to come off first.
  std::vector<Value> subscripts = PopValues(frame.stack, instruction.byte);
  for (Value& subscript : subscripts) subscript = Load(subscript);
  // This value shares ownership of the array, so the elements stay alive while LoadSlot reads one,
  // even if that read runs a constructor.
  const Value array = PopValue(frame);
  if (array.kind != Value::Kind::kArray || !array.array) ThrowRunError(kErrorTypeMismatch);
  frame.stack.push_back(LoadSlot(array.array->elements[ElementIndex(*array.array, subscripts)]));
  return NOERROR;
}

STATUS ScriptRunner::OnElementReference(Frame& frame, const Instruction& instruction) {
  std::vector<Value> subscripts = PopValues(frame.stack, instruction.byte);
  for (Value& subscript : subscripts) subscript = Load(subscript);
  Slot* slot = nullptr;
  // For this scope the array is a member of an object that lies under the subscripts, and the word
  // is the member's name. For the others the instruction names the variable itself and nothing
  // more is popped.
  if (instruction.second == kScopeObject) {
    const Value object = PopValue(frame);
    if (object.kind != Value::Kind::kObject || !object.object) ThrowRunError(kErrorObjectNotSet);
    const MemberMeta& member = Member(*object.object, *frame.module, instruction.word);
    if (!member.variable) ThrowRunError(kErrorNotMember);
    slot = &object.object->members[member.variable];
  } else {
    Value owner;
    slot = VariableSlot(frame, instruction.second, instruction.word, &owner);
  }
  // The slot may itself hold a reference, as a by-reference parameter does; the array is then in
  // the variable behind it.
  if (slot->value.kind == Value::Kind::kReference) slot = TargetSlot(slot->value);
  if (slot->value.kind != Value::Kind::kArray || !slot->value.array) ThrowRunError(kErrorTypeMismatch);
  Value reference;
  reference.kind = Value::Kind::kReference;
  reference.target = Value::Target::kElement;
  // The reference shares the array as it is now. ReDim and Erase give the variable a new one, so a
  // reference taken earlier still leads to the old elements.
  reference.array = slot->value.array;
  reference.index = ElementIndex(*reference.array, subscripts);
  frame.stack.push_back(std::move(reference));
  return NOERROR;
}

STATUS ScriptRunner::OnReDim(Frame& frame, const Instruction& instruction) {
  // Each dimension pushed its low and then its high bound, above the reference to the variable:
  // two dimensions make four values here.
  std::vector<Value> limits = PopValues(frame.stack, size_t{instruction.byte} * 2);
  Slot* slot = TargetSlot(Pop(frame));
  std::vector<std::pair<int32_t, int32_t>> bounds;
  for (size_t i = 0; i < limits.size(); i += 2) {
    const int64_t low = ToInteger(Load(limits[i]), INT32_MIN, INT32_MAX);
    const int64_t high = ToInteger(Load(limits[i + 1]), INT32_MIN, INT32_MAX);
    if (high < low) ThrowRunError(kErrorSubscript);
    bounds.emplace_back(static_cast<int32_t>(low), static_cast<int32_t>(high));
  }
  const std::shared_ptr<ArrayData> old = slot->value.kind == Value::Kind::kArray ? slot->value.array : nullptr;
  // A dynamic array or an Empty variable can be dimensioned. A fixed array has an error of its
  // own, and any other value is a type mismatch.
  if (old && old->fixed) ThrowRunError(kErrorFixedArray);
  if (!old && slot->value.kind != Value::Kind::kEmpty) ThrowRunError(kErrorTypeMismatch);
  // The word comes from the code, so a number beyond the known types is taken as Variant and never
  // cast into the enumeration. It matters only for a first ReDim: an existing array keeps its
  // element type below.
  const DataType type = instruction.word <= static_cast<uint16_t>(DataType::kObject) ? static_cast<DataType>(instruction.word)
                                                                                   : DataType::kVariant;
  std::shared_ptr<ArrayData> array = NewArray(old ? old->type : type, bounds, false);
  // Values are kept only when the number of dimensions is unchanged; otherwise the new array stays
  // at its defaults.
  if (instruction.opcode == kOpRedimPreserve && old && old->bounds.size() == bounds.size()) {
    // Every element whose subscripts exist in both keeps its value.
    for (size_t index = 0; index < old->elements.size(); ++index) {
      std::vector<Value> subscripts(bounds.size());
      size_t rest = index;
      bool inside = true;
      // Takes the flat index apart, last dimension first, as the reverse of ElementIndex. With old
      // bounds 0 To 1 and 0 To 2, index 4 gives 4 % 3 = 1 for the last dimension, then 4 / 3 = 1
      // for the first: the subscripts (1, 1).
      for (size_t d = bounds.size(); d-- > 0;) {
        const int64_t extent = int64_t{old->bounds[d].second} - old->bounds[d].first + 1;
        const int64_t at = old->bounds[d].first + static_cast<int64_t>(rest % static_cast<size_t>(extent));
        rest /= static_cast<size_t>(extent);
        inside &= at >= bounds[d].first && at <= bounds[d].second;
        subscripts[d] = Value::Long(at);
      }
      // The test has to come first, because ElementIndex raises an error for a subscript outside
      // the new bounds. Slots can be copied whole, since both arrays have the same element type.
      if (inside) array->elements[ElementIndex(*array, subscripts)] = old->elements[index];
    }
  }
  // The slot becomes a Variant, the one type for which AssignSlot accepts an array.
  slot->type = DataType::kVariant;
  slot->value = Value{};
  slot->value.kind = Value::Kind::kArray;
  slot->value.array = std::move(array);
  return NOERROR;
}

// A fixed array keeps its bounds and gets default elements. A dynamic one loses bounds and
// elements, and may be dimensioned again.
STATUS ScriptRunner::OnErase(Frame& frame, const Instruction&) {
  Slot* slot = TargetSlot(Pop(frame));
  if (slot->value.kind != Value::Kind::kArray || !slot->value.array) ThrowRunError(kErrorTypeMismatch);
  // `old` refers into the array that the next line replaces; NewArray is done with it before the
  // assignment lets it go.
  const ArrayData& old = *slot->value.array;
  slot->value.array = NewArray(old.type, old.fixed ? old.bounds : std::vector<std::pair<int32_t, int32_t>>{}, old.fixed);
  return NOERROR;
}

STATUS ScriptRunner::OnAssign(Frame& frame, const Instruction& instruction) {
  // The value lies on top and is read through any reference; the target below it has to stay a
  // reference, so it is popped without loading.
  const Value value = PopValue(frame);
  const Value target = Pop(frame);
  if (target.kind != Value::Kind::kReference) return Fail(STATUS_SCRIPT_DAMAGED, frame, "An assignment to what is not a variable");
  // The operation's `reference` flag tells Set from a plain assignment. Passing the frame lets a
  // property's setter run as the next frame, after this handler has returned.
  return Store(target, value, OperationOf(instruction.opcode)->reference, &frame);
}

STATUS ScriptRunner::OnBinary(Frame& frame, const Instruction& instruction) {
  uint8_t opcode = instruction.opcode;
  // Folding the other forms together lets Binary know one opcode per operator: 172 becomes 168,
  // and 182 becomes 176. Holds in runner_steps.cpp folds the comparisons too, so both have to
  // agree.
  if (opcode >= 172 && opcode <= 175) opcode = static_cast<uint8_t>(opcode - 4);  // the other forms of + - * /
  if (opcode >= 182 && opcode <= 187) opcode = static_cast<uint8_t>(opcode - 6);  // and of the comparisons
  // The right operand was pushed last, so it comes off first; swapping these lines would turn a -
  // b into b - a.
  const Value right = PopValue(frame);
  const Value left = PopValue(frame);
  frame.stack.push_back(Binary(opcode, left, right));
  return NOERROR;
}

STATUS ScriptRunner::OnUnary(Frame& frame, const Instruction& instruction) {
  frame.stack.push_back(Unary(instruction.opcode, PopValue(frame)));
  return NOERROR;
}

STATUS ScriptRunner::OnConvert(Frame& frame, const Instruction& instruction) {
  struct Conversion {
    uint8_t opcode;
    DataType type;
  };
  static constexpr Conversion kConversions[] = {
      {kOpCByte, DataType::kByte},     {kOpCInt, DataType::kInteger}, {kOpCLng, DataType::kLong},
      {kOpCSng, DataType::kSingle},    {kOpCDbl, DataType::kDouble},  {kOpCCur, DataType::kCurrency},
      {kOpCStr, DataType::kString},    {kOpCBool, DataType::kBoolean}, {kOpCVar, DataType::kVariant},
  };
  const Value value = PopValue(frame);
  // An opcode found in the table is a conversion to a type. What falls through is Abs, Int or Fix,
  // worked out below.
  for (const Conversion& conversion : kConversions)
    if (conversion.opcode == instruction.opcode) {
      if (value.kind == Value::Kind::kObject || value.kind == Value::Kind::kArray) ThrowRunError(kErrorTypeMismatch);
      frame.stack.push_back(Convert(value, conversion.type));
      return NOERROR;
    }
  // Abs, Int and Fix keep an integral value's type.
  const Value number = value.kind == Value::Kind::kString ? Convert(value, DataType::kDouble) : value;
  if (!IsNumeric(number)) ThrowRunError(kErrorTypeMismatch);
  // Empty and Boolean have no numeric type of their own to keep, so the result is an Integer.
  if (number.kind == Value::Kind::kEmpty || number.kind == Value::Kind::kBoolean) {
    frame.stack.push_back(Value::Integer(instruction.opcode == kOpAbs ? std::abs(number.integer) : number.integer));
  } else if (number.kind == Value::Kind::kInteger || number.kind == Value::Kind::kLong) {
    // Negating goes through Unary because the positive of -32768 does not fit an Integer; the
    // result then follows the rules of the minus operator. Int and Fix leave a whole number as it
    // is.
    frame.stack.push_back(instruction.opcode == kOpAbs && number.integer < 0 ? Unary(kOpUMinus, number) : number);
  } else {
    Value result = number;
    // Int rounds down and Fix drops the fraction: -2.5 gives -3 and -2. The copy above keeps the
    // number's own kind.
    result.real = instruction.opcode == kOpAbs ? std::fabs(number.real)
                  : instruction.opcode == kOpInt ? std::floor(number.real)
                                                 : std::trunc(number.real);
    frame.stack.push_back(result);
  }
  return NOERROR;
}

STATUS ScriptRunner::OnBuiltin(Frame& frame, const Instruction& instruction) {
  const int count = BuiltinArguments(instruction.byte);
  // A negative count marks a builtin that does not run. This ends the run and is not offered to
  // the script's error handler.
  if (count < 0) return Fail(STATUS_SCRIPT_INSTRUCTION, frame, "The builtin " + std::to_string(instruction.byte) + " does not run");
  std::vector<Value> arguments = PopValues(frame.stack, static_cast<size_t>(count));
  for (Value& argument : arguments) argument = Load(argument);
  frame.stack.push_back(RunBuiltin(instruction.byte, arguments));
  return NOERROR;
}

STATUS ScriptRunner::OnConstant(Frame& frame, const Instruction& instruction) {
  switch (instruction.opcode) {
    // Nothing is an object value without an object, so Set accepts it while a plain assignment
    // refuses it.
    case kOpNothing: frame.stack.push_back(Value::Object(nullptr)); break;
    case kOpTrue: frame.stack.push_back(Value::Boolean(true)); break;
    case kOpFalse: frame.stack.push_back(Value::Boolean(false)); break;
    case kOpIntMinusOne: frame.stack.push_back(Value::Integer(-1)); break;
    case kOpIntZero: frame.stack.push_back(Value::Integer(0)); break;
    case kOpIntOne: frame.stack.push_back(Value::Integer(1)); break;
    // The word is read as signed 16 bits: 0xFFFF pushes -1. SmallConstant in runner_steps.cpp
    // reads it the same way, so that a fused comparison sees the same number.
    default: frame.stack.push_back(Value::Integer(static_cast<int16_t>(instruction.word))); break;
  }
  return NOERROR;
}

STATUS ScriptRunner::OnStringLiteral(Frame& frame, const Instruction& instruction) {
  frame.stack.push_back(Value::String(Text(*frame.module, instruction.word)));
  return NOERROR;
}

// A number written with its type suffix: & Long, ! Single, # Double, @ Currency; read
// once per literal.
const Value& ScriptRunner::Number(const RunModule& module, uint16_t stringId) {
  // ReadOperand keeps the address of the value answered here in its step, so a cached number has
  // to stay in place. Nothing is stored when reading fails, and a later attempt fails again where
  // the instruction runs.
  auto found = numbers_.find({&module, stringId});
  if (found != numbers_.end()) return found->second;
  std::string text;  // not a value's text: nothing to charge
  if (!SymbolView(*module.module).Text(stringId, &text)) throw DamagedCode{"A string outside the string table"};
  const char suffix = text.empty() ? 0 : text.back();
  DataType type = DataType::kVariant;
  if (suffix == '&') type = DataType::kLong;
  else if (suffix == '!') type = DataType::kSingle;
  else if (suffix == '#') type = DataType::kDouble;
  else if (suffix == '@') type = DataType::kCurrency;
  // The suffix goes before parsing: "12&" is parsed as "12" and becomes a Long. Without a suffix
  // the number becomes a Double.
  if (type != DataType::kVariant) text.pop_back();
  Value number;
  if (!ParseNumber(text, &number)) throw DamagedCode{"A numeric literal that is no number"};
  const Value value = Convert(number, type == DataType::kVariant ? DataType::kDouble : type);
  return numbers_.emplace(std::make_pair(&module, stringId), value).first->second;
}

STATUS ScriptRunner::OnNumericLiteral(Frame& frame, const Instruction& instruction) {
  frame.stack.push_back(Number(*frame.module, instruction.word));
  return NOERROR;
}

STATUS ScriptRunner::OnPop(Frame& frame, const Instruction&) {
  // The value is dropped unread: a reference is not followed, so popping one does not construct an
  // As New variable.
  Pop(frame);
  return NOERROR;
}

STATUS ScriptRunner::OnDup(Frame& frame, const Instruction&) {
  if (frame.stack.empty()) throw DamagedCode{"A duplicate of nothing"};
  // A reference is duplicated as a reference, so both copies lead to the same variable.
  frame.stack.push_back(frame.stack.back());
  return NOERROR;
}

STATUS ScriptRunner::OnPrint(Frame& frame, const Instruction& instruction) {
  std::vector<Value> values = PopValues(frame.stack, instruction.byte);
  // The text collects in pendingLine_ across instructions, and only kOpPrint ends the line; with
  // any other opcode it waits for the next print.
  for (const Value& value : values) pendingLine_ += ToText(Load(value)).view();
  if (instruction.opcode == kOpPrint) {
    if (print_) print_(pendingLine_);
    // The line is cleared even when there is no print_ to receive it, so it does not grow from one
    // print to the next.
    pendingLine_.clear();
  }
  return NOERROR;
}

}  // namespace rivov::script
