// The script runner: an interpreter of object code, compiled or instrumented, from a
// procedure's code offset. It keeps the language's semantics: typed variables, arrays,
// objects of script classes, calls with arguments by reference or by value, function
// results, loops, run-time errors caught by On Error and resumed, Print into the run's
// output. A script's calls do not recurse on the process's stack: each call's frame is
// pushed on the runner's own stack of frames, and the loop runs the topmost. Malformed
// code stops the run with a status naming the instruction and its line; so does a run
// past its bound of instructions or of memory, or with calls nested too deeply.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "rivov/types.h"
#include "script_run/run_error.h"
#include "script_run/run_memory.h"
#include "script_run/script_value.h"

namespace rivov::script {

struct StepOperand;

// Loads object code (the bytes after the type word) as a module named `name`;
// STATUS_SCRIPT_DAMAGED when it does not read.
STATUS LoadRunModule(const uint8_t* bytes, size_t size, const std::string& name, std::unique_ptr<RunModule>* module);

// The bounds of a run unless told otherwise: instructions executed, and bytes held in
// strings and arrays at one time (rivov.ini's ScriptInstructionLimit and
// ScriptMemoryLimit, the latter in megabytes).
inline constexpr uint64_t kDefaultInstructionBound = 50'000'000;
inline constexpr uint64_t kDefaultMemoryBound = uint64_t{512} << 20;
inline constexpr char kMemoryLimitVariable[] = "ScriptMemoryLimit";

class ScriptRunner {
 public:
  // `db` holds the script libraries the modules use.
  explicit ScriptRunner(DBHANDLE db);
  ~ScriptRunner();

  // Where Print's lines go (nowhere unless set).
  void SetPrinter(std::function<void(const std::string&)> print) { print_ = std::move(print); }
  void SetInstructionBound(uint64_t bound) { bound_ = bound; }
  void SetMemoryBound(uint64_t bytes) { memory_.SetBound(bytes); }

  // Runs `procedure` of `module` with no arguments; the module outlives the runner's use.
  STATUS Run(const RunModule& module, uint16_t procedure);
  // What stopped the last run, as a line for a log (empty when it ran to its end).
  const std::string& message() const { return message_; }

 private:
  struct Frame;
  struct Instruction;
  struct Step;
  struct StepTable;
  struct Operation;
  struct VariableMeta;
  struct ProcedureMeta;
  struct MemberMeta;
  using Handler = STATUS (ScriptRunner::*)(Frame&, const Instruction&);
  static const Operation* OperationOf(uint8_t opcode);

  // Frames and calls (script_runner.cpp).
  enum class Return : uint8_t;
  STATUS Enter(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
               std::shared_ptr<ScriptObject> self, Return onReturn);
  STATUS RunFrames(size_t base);
  STATUS Leave(size_t base, STATUS status);
  STATUS CallNested(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                    std::shared_ptr<ScriptObject> self, Value* result);
  static bool Decode(const std::vector<uint8_t>& code, uint32_t pc, Instruction* instruction);
  bool Decode(const Frame& frame, uint32_t pc, Instruction* instruction) const;
  STATUS HandleError(Frame& frame, uint32_t failing);
  uint32_t NextStatement(const Frame& frame, uint32_t failing) const;
  STATUS Release(Frame& frame);
  STATUS Fail(STATUS status, const Frame& frame, const std::string& what);
  const ProcedureMeta* Procedure(const RunModule& module, uint16_t id);
  const VariableMeta& Variable(const RunModule& module, uint16_t id);
  Slot NewSlot(const RunModule& module, uint16_t id);
  STATUS CallExternalProcedure(const RunModule& module, uint16_t declaration, const std::vector<Value>& arguments,
                               Value* result);
  STATUS EnterLibraryProcedure(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
                               Return onReturn);
  STATUS Library(const std::string& title, const RunModule** module);

  // Values and references (runner_values.cpp).
  Value Load(const Value& value);
  Value Load(Value&& value);
  STATUS Store(const Value& reference, const Value& value, bool set, Frame* caller = nullptr);
  Value LoadSlot(Slot& slot);
  Slot* TargetSlot(const Value& reference);
  Value Pop(Frame& frame);
  Value PopValue(Frame& frame);
  Slot* VariableSlot(Frame& frame, uint8_t scope, uint16_t id, Value* owner);
  const ScriptString& Text(const RunModule& module, uint16_t stringId);
  const Value& Number(const RunModule& module, uint16_t stringId);

  // Steps: instructions decoded once, with their markers folded and common sequences
  // fused (runner_steps.cpp), and the loop that runs them (runner_loop.cpp).
  void BuildSteps(const RunModule& module, ProcedureMeta* procedure);
  bool FuseAppend(const RunModule& module, const ProcedureMeta& procedure, uint32_t pc, Step* step);
  bool FuseCompareBranch(const RunModule& module, ProcedureMeta* procedure, uint32_t pc, Step* step);
  bool ReadOperand(const RunModule& module, ProcedureMeta* procedure, const Instruction& load, StepOperand* operand);
  STATUS Execute(Frame& frame);
  STATUS RunOne(Frame& frame);
  STATUS RunInstruction(Frame& frame, const Instruction& instruction);
  static void RunMarkers(Frame& frame, const Step& step);
  const Step* AppendInPlace(Frame&, const Step&, const Step* steps);
  const ScriptString* Literal(const RunModule& module, uint16_t stringId);
  static const Step* CompareAndBranch(Frame&, const Step&, const Step* steps);
  static const Step* NextInteger(Frame&, const Step&, const Step* steps);

  // Objects (runner_objects.cpp).
  STATUS NewObject(const RunModule& module, uint16_t classId, std::shared_ptr<ScriptObject>* made);
  STATUS Construct(const RunModule& module, uint16_t classId, Value* made);
  STATUS EnterConstructor(const RunModule& module, uint16_t classId, std::vector<Value> arguments, Frame& caller);
  STATUS Destroy(const std::shared_ptr<ScriptObject>& object);
  const MemberMeta& Member(const ScriptObject& object, const RunModule& namer, uint16_t nameId);
  void MakeOnUse(Slot& slot);

  // Instructions (runner_instructions.cpp, runner_flow.cpp).
  STATUS OnLine(Frame&, const Instruction&);
  STATUS OnStatementEnd(Frame&, const Instruction&);
  STATUS OnEndRun(Frame&, const Instruction&);
  STATUS OnExitSub(Frame&, const Instruction&);
  STATUS OnConstant(Frame&, const Instruction&);
  STATUS OnStringLiteral(Frame&, const Instruction&);
  STATUS OnNumericLiteral(Frame&, const Instruction&);
  STATUS OnLoadProcedure(Frame&, const Instruction&);
  STATUS OnLoadConstructor(Frame&, const Instruction&);
  STATUS OnLoadMethod(Frame&, const Instruction&);
  STATUS OnLoadProperty(Frame&, const Instruction&);
  STATUS OnLoadPropertyReference(Frame&, const Instruction&);
  STATUS OnLoadMe(Frame&, const Instruction&);
  STATUS OnLoadVariable(Frame&, const Instruction&);
  STATUS OnElement(Frame&, const Instruction&);
  STATUS OnElementReference(Frame&, const Instruction&);
  STATUS OnReDim(Frame&, const Instruction&);
  STATUS OnErase(Frame&, const Instruction&);
  STATUS OnAssign(Frame&, const Instruction&);
  STATUS OnBinary(Frame&, const Instruction&);
  STATUS OnUnary(Frame&, const Instruction&);
  STATUS OnConvert(Frame&, const Instruction&);
  STATUS OnBuiltin(Frame&, const Instruction&);
  STATUS OnPop(Frame&, const Instruction&);
  STATUS OnDup(Frame&, const Instruction&);
  STATUS OnPrint(Frame&, const Instruction&);
  STATUS OnCall(Frame&, const Instruction&);
  STATUS OnJump(Frame&, const Instruction&);
  STATUS OnFor(Frame&, const Instruction&);
  STATUS OnNext(Frame&, const Instruction&);
  STATUS OnForAll(Frame&, const Instruction&);
  STATUS OnNextForAll(Frame&, const Instruction&);
  STATUS OnErrorHandling(Frame&, const Instruction&);
  STATUS OnResume(Frame&, const Instruction&);
  STATUS OnRaise(Frame&, const Instruction&);
  STATUS OnErrorValue(Frame&, const Instruction&);

  // First of the members: strings and arrays the others hold give their bytes back to it.
  RunMemory memory_{kDefaultMemoryBound};
  DBHANDLE db_;
  std::function<void(const std::string&)> print_;
  std::string pendingLine_;  // printed without its line end yet
  uint64_t bound_ = kDefaultInstructionBound;
  uint64_t executed_ = 0;
  std::vector<std::unique_ptr<Frame>> frames_;  // the calls in progress, innermost last
  int nestedRuns_ = 0;  // runs of the frame loop inside an instruction (see CallNested)
  RunError error_;        // the error on its way to a handler
  uint16_t errorLine_ = 0;
  std::string errorWhere_;
  std::string message_;
  std::map<std::string, std::unique_ptr<RunModule>> libraries_;  // by upper-case title
  std::map<const RunModule*, std::map<uint16_t, Slot>> globals_;
  std::map<std::pair<const RunModule*, uint16_t>, std::unique_ptr<VariableMeta>> variables_;
  std::map<std::pair<const RunModule*, uint16_t>, std::unique_ptr<ProcedureMeta>> procedures_;
  std::map<std::tuple<const RunModule*, uint16_t, std::string>, std::unique_ptr<MemberMeta>> members_;
  std::map<std::pair<const RunModule*, uint16_t>, ScriptString> texts_;
  std::map<std::pair<const RunModule*, uint16_t>, Value> numbers_;  // numeric literals, read
  size_t steps_ = 0;  // built for the procedures met so far
};

}  // namespace rivov::script
