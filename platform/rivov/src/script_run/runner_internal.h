// The runner's frames, decoded instructions and the metadata it reads once per module
// from the symbol table; shared by the runner's source files.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script_run/script_runner.h"

namespace rivov::script {

// The 16-bit line of a marker that stands for no source line.
inline constexpr uint16_t kNoLine = 0xFFFF;
// The values a statement pushes at most: a module that never ends one stops.
inline constexpr size_t kMaxStack = 1024;
// The values the instructions of a fused step push at most before their last.
inline constexpr size_t kMaxFusedPeak = 3;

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
  Handler handler = nullptr;
  uint8_t opcode = 0;
  uint16_t word = 0;
  uint8_t byte = 0, second = 0;
  uint32_t pc = 0;      // its offset
  uint32_t next = 0;    // the offset after it
  int64_t target = 0;   // of a branch
};

// What a fused step reads without pushing it on the stack: a constant, or a variable of
// the frame by its place in Frame::variables.
struct StepOperand {
  const Value* constant = nullptr;
  uint16_t variable = 0;
};

// The runner's form of an instruction, decoded once per run: the line markers and
// statement separators before it folded in, and, where the instructions from it make a
// common sequence, a fused form that runs them at once without the stack. A fused form
// declines, having changed nothing, when the values it meets are not those it knows; the
// instruction then runs alone. kNone stands where a procedure has no step.
enum class StepKind : uint8_t { kNone, kInstruction, kAppend, kCompareBranch, kNext };

struct ScriptRunner::Step {
  Instruction first;        // the instruction after the markers
  StepKind kind = StepKind::kNone;
  uint32_t next = 0;        // past the instructions fused
  uint32_t target = 0;      // of the fused branch
  uint32_t after = 0;       // the steps at `next` and at `target`, by their index
  uint32_t jump = 0;
  uint32_t statement = 0;   // the statement's start the markers leave
  uint16_t line = 0;        // the line they leave (kNoLine: the frame's stays)
  uint8_t markers = 0;      // markers folded in front of `first`
  uint8_t count = 0;        // instructions covered: the markers, `first` and those fused
  uint8_t jumps = 0;        // the orders (-1, 0, 1 as bits 0 to 2) on which a fused branch is taken
  StepOperand left, right;
  // A fused string literal: its id, and its text once the step has read it (as the
  // literal's instruction would, the first time it runs).
  uint16_t literal = 0;
  bool appendsLiteral = false;
  mutable const ScriptString* text = nullptr;
};

// A procedure's steps, by the offset of the instruction each begins at (counted from the
// procedure's first), with the constants its fused steps read. Step 0 is the kNone step.
struct ScriptRunner::StepTable {
  uint32_t Index(uint32_t pc) const {
    const uint32_t offset = pc - start;
    return offset < at.size() ? at[offset] : 0;
  }
  const Step* Find(uint32_t pc) const { return &steps[Index(pc)]; }

  uint32_t start = 0;
  std::vector<uint32_t> at;  // the index of the step at each offset
  std::vector<Step> steps = std::vector<Step>(1);
  std::deque<Value> constants;
};

struct ScriptRunner::Operation {
  uint8_t opcode;
  Layout layout;
  Handler handler;
  uint8_t scope = 0;        // of a variable load (an ElementScope)
  bool reference = false;   // a load of a reference; OpSet for an assignment
};

// The length of a For instruction, which a Next finds just before the body it returns to.
inline constexpr uint32_t kForLength = 3;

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
  LoopState* Loop(uint32_t forPc) {
    for (auto at = loops.rbegin(); at != loops.rend(); ++at)
      if (at->first == forPc) return &at->second;
    return nullptr;
  }
  void SetLoop(uint32_t forPc, LoopState state);
  void EndLoop(uint32_t forPc);

  const RunModule* module = nullptr;
  const ProcedureMeta* procedure = nullptr;
  Return onReturn = Return::kNothing;
  Value* nestedResult = nullptr;  // where a kNested call's result goes (none: dropped)
  uint32_t pc = 0;
  uint32_t current = 0;  // the instruction running, or the call waiting for its callee
  uint16_t line = 0;
  std::map<uint16_t, Slot> parameters, locals;
  std::vector<Slot*> variables;  // the procedure's parameters, then its locals, as its steps number them
  std::shared_ptr<ScriptObject> self;
  std::vector<Value> stack;
  std::vector<std::pair<uint32_t, LoopState>> loops;  // by the offset of their For, innermost last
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
  StepTable steps;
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
