// What the script runner computes with: 16-bit integers, objects of script classes,
// procedures and constructors about to be called, and references to the variables that
// assignments store into.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "script/script_module.h"

namespace rivov::script {

// A module the runner executes and the name messages give it.
struct RunModule {
  std::unique_ptr<ScriptModule> module;
  std::string name;
};

struct ScriptObject;

struct Value {
  enum class Kind : uint8_t { kEmpty, kInteger, kObject, kProcedure, kConstructor, kReference };
  Kind kind = Kind::kEmpty;
  uint16_t word = 0;  // an integer's bits, or the id of a procedure or class
  const RunModule* module = nullptr;     // of a procedure or constructor
  std::shared_ptr<ScriptObject> object;  // an object, or the owner of a referenced member
  Value* target = nullptr;               // of a reference

  static Value Integer(uint16_t bits) { return {Kind::kInteger, bits, nullptr, nullptr, nullptr}; }
};

// An instance of a class: its members by symbol id.
struct ScriptObject {
  const RunModule* module = nullptr;
  uint16_t classId = 0;
  std::map<uint16_t, Value> members;
};

}  // namespace rivov::script
