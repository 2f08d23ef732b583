// The runner's frames, decoded instructions and the metadata it reads once per module
// from the symbol table; shared by the runner's source files.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script_run/script_runner.h"

namespace rivov::script {

// Operand layouts; every instruction's length follows from its layout.
enum class Layout : uint8_t {
  kNone,          // 1
  kByte,          // 2: byte
  kSignedByte,    // 2: signed byte
  kWord,          // 3: word
  kBranch,        // 3: signed word displacement
  kTypeWord,      // 4: byte, word
  kWordBranch,    // 5: word, displacement
  kWordByteByte,  // 5: word, byte, byte
  kWordSkip2,     // 5: word, two bytes
  kOnError,       // 9: word, four bytes, displacement
};

struct ScriptRunner::Instruction {
  uint8_t opcode = 0;
  uint16_t word = 0;
  uint8_t byte = 0, second = 0;
  uint32_t pc = 0;      // its offset
  uint32_t next = 0;    // the offset after it
  int64_t target = 0;   // of a branch
};

struct ScriptRunner::Operation {
  uint8_t opcode;
  Layout layout;
  Handler handler;
  uint8_t scope = 0;        // of a variable load (an ElementScope)
  bool reference = false;   // a load of a reference; OpSet for an assignment
};

// A For or ForAll loop in progress, kept by the offset of its opening instruction.
struct LoopState {
  Value counter;  // the For counter's reference
  Value limit, step;
  std::shared_ptr<ArrayData> array;  // of ForAll
  size_t index = 0;
};

// What a call's end gives its caller: nothing, the function's result (Empty from what
// has none), the object a constructor made, or the result to the code that ran the frame
// loop for it (CallNested).
enum class ScriptRunner::Return : uint8_t { kNothing, kResult, kObject, kNested };

struct ScriptRunner::Frame {
  const RunModule* module = nullptr;
  const ProcedureMeta* procedure = nullptr;
  Return onReturn = Return::kNothing;
  Value* nestedResult = nullptr;  // where a kNested call's result goes (none: dropped)
  uint32_t pc = 0;
  uint32_t current = 0;  // the instruction running, or the call waiting for its callee
  uint16_t line = 0;
  std::map<uint16_t, Slot> parameters, locals;
  std::shared_ptr<ScriptObject> self;
  std::vector<Value> stack;
  std::map<uint32_t, LoopState> loops;
  // Error handling: On Error GoTo (a handler offset) or Resume Next, the statement that
  // failed and the one after it, and whether the handler is running.
  enum class Handling : uint8_t { kNone, kGoTo, kResumeNext } handling = Handling::kNone;
  uint32_t handler = 0;
  bool inHandler = false;
  uint32_t statement = 0;  // where the current statement began
  uint32_t resume = 0, resumeNext = 0;
  uint16_t errorLine = 0;
  bool ended = false;
};

struct ScriptRunner::VariableMeta {
  uint16_t kind = 0;
  uint16_t flags = 0;
  DataType type = DataType::kVariant;
  uint16_t classId = 0;
  std::vector<std::pair<int32_t, int32_t>> bounds;
};

struct ScriptRunner::ProcedureMeta {
  uint16_t kind = 0, flags = 0;
  uint32_t code = 0;
  std::vector<uint16_t> parameters, locals;
  uint16_t result = 0;
  bool isFunction = false;
};

// A member of a class found by name: a variable, or the procedures of that name.
struct ScriptRunner::MemberMeta {
  uint16_t variable = 0;
  uint16_t procedure = 0;   // a Sub, Function or Property Get
  uint16_t setter = 0;      // a Property Set
  bool procedureReturns = false;
  std::string name;
};

// Code the runner cannot make sense of (an empty stack, a reference where none can
// be); the loop stops the run with STATUS_SCRIPT_DAMAGED naming it.
struct DamagedCode {
  std::string what;
};

// A call inside an instruction that stopped the run (a bound passed, damaged code): the
// loop stops with its status, naming `what` unless the call named its own reason.
struct RunStopped {
  STATUS status;
  std::string what;
};

// An element's place in an array by its subscripts; Subscript out of range outside.
size_t ElementIndex(const ArrayData& array, const std::vector<Value>& subscripts);
// A new array of `type` with `bounds`, its elements at their default.
std::shared_ptr<ArrayData> NewArray(DataType type, const std::vector<std::pair<int32_t, int32_t>>& bounds, bool fixed);

}  // namespace rivov::script
