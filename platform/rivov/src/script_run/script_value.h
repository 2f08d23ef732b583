// What the script runner computes with: the language's values (Empty, Integer, Long,
// Single, Double, Currency, String, Boolean, objects and Nothing, arrays), and the
// runner's own: procedures, constructors and methods about to be called, and references
// to the variables, elements and properties that assignments store into.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/script_module.h"
#include "script/syntax_tree.h"
#include "script_run/run_memory.h"
#include "script_run/script_string.h"

namespace rivov::script {

// A module the runner executes and the name messages give it.
struct RunModule {
  std::unique_ptr<ScriptModule> module;
  std::string name;
};

struct ScriptObject;
struct ArrayData;
struct Slot;

struct Value {
  enum class Kind : uint8_t {
    kEmpty, kInteger, kLong, kSingle, kDouble, kCurrency, kString, kBoolean, kObject, kArray,
    kProcedure, kConstructor, kMethod, kReference,
  };
  enum class Target : uint8_t { kSlot, kElement, kProperty };

  Kind kind = Kind::kEmpty;
  int64_t integer = 0;  // Integer, Long, Boolean (-1 or 0); the id of a procedure, class or member
  double real = 0;      // Single, Double, Currency
  ScriptString text;
  std::shared_ptr<ScriptObject> object;  // an object (null: Nothing); a method's or property's object
  std::shared_ptr<ArrayData> array;      // an array; the array of an element reference
  // A reference: its target, a slot or an element of `array` at `index`, or the
  // property `integer` of `object`; a method called for its result.
  Target target = Target::kSlot;
  Slot* slot = nullptr;
  size_t index = 0;
  bool wantResult = false;
  const RunModule* module = nullptr;  // of a procedure, constructor or method

  static Value Integer(int64_t value) {
    Value v;
    v.kind = Kind::kInteger;
    v.integer = value;
    return v;
  }
  static Value Long(int64_t value) {
    Value v;
    v.kind = Kind::kLong;
    v.integer = value;
    return v;
  }
  static Value Double(double value) {
    Value v;
    v.kind = Kind::kDouble;
    v.real = value;
    return v;
  }
  static Value String(ScriptString value) {
    Value v;
    v.kind = Kind::kString;
    v.text = std::move(value);
    return v;
  }
  static Value Boolean(bool value) {
    Value v;
    v.kind = Kind::kBoolean;
    v.integer = value ? -1 : 0;
    return v;
  }
  static Value Object(std::shared_ptr<ScriptObject> object) {
    Value v;
    v.kind = Kind::kObject;
    v.object = std::move(object);
    return v;
  }
};

// A variable: its value and what it was declared as, which assignments convert to.
struct Slot {
  Value value;
  DataType type = DataType::kVariant;
  // An object variable declared As New is made on its first use, of class `classId` of
  // `classModule`.
  bool makeOnUse = false;
  uint16_t classId = 0;
  const RunModule* classModule = nullptr;
};

// Objects and arrays hold values that may hold the last reference to other objects and
// arrays: a list of objects linked through their members would be destroyed one call
// deeper per element. Their destructors hand what they hold to this thread's release
// instead, which destroys it in a loop.
void ReleaseLater(Value& value);

struct ArrayData {
  ArrayData() = default;
  ArrayData(const ArrayData&) = default;  // a copy of the elements, charged again
  ArrayData& operator=(const ArrayData&) = delete;
  ~ArrayData() {
    for (Slot& element : elements) ReleaseLater(element.value);
  }

  DataType type = DataType::kVariant;
  std::vector<std::pair<int32_t, int32_t>> bounds;  // lower and upper per dimension; none before ReDim
  MemoryCharge charge;                              // of the elements, taken before they are made
  std::vector<Slot> elements;                       // row by row, the last subscript fastest
  bool fixed = false;
};

// An instance of a class: its members by symbol id.
struct ScriptObject {
  ScriptObject() = default;
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;
  ~ScriptObject() {
    for (auto& [id, member] : members) ReleaseLater(member.value);
  }

  const RunModule* module = nullptr;
  uint16_t classId = 0;
  std::map<uint16_t, Slot> members;
};

}  // namespace rivov::script
