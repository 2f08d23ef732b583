// The script runner: executes compiled and instrumented object code from a procedure's
// code offset. It runs what the compiler and the profiler's instrumentation put there
// (line markers, statement separators, integer constants, loads of procedures,
// constructors, parameters, members and locals, assignments, equality, jump-if-zero,
// calls and procedure ends); any other instruction stops the run with
// STATUS_SCRIPT_INSTRUCTION and a message naming it and its line.
#pragma once
#include <cstdint>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rivov/types.h"
#include "script_run/script_value.h"

namespace rivov::script {

// Loads object code (the bytes after the type word) as a module named `name`;
// STATUS_SCRIPT_DAMAGED when it does not read.
STATUS LoadRunModule(const uint8_t* bytes, size_t size, const std::string& name, std::unique_ptr<RunModule>* module);

class ScriptRunner {
 public:
  // `db` holds the script libraries the modules use.
  explicit ScriptRunner(DBHANDLE db) : db_(db) {}

  // Runs `procedure` of `module` with no arguments; the module outlives the runner's use.
  STATUS Run(const RunModule& module, uint16_t procedure);
  // What stopped the last run, as a line for a log (empty when it ran to its end).
  const std::string& message() const { return message_; }

 private:
  struct Frame;
  struct Instruction;
  using Handler = STATUS (ScriptRunner::*)(Frame&, const Instruction&);
  struct Operation;
  static const Operation* OperationOf(uint8_t opcode);

  STATUS Call(const RunModule& module, uint16_t procedure, std::vector<Value> arguments,
              std::shared_ptr<ScriptObject> self);
  STATUS Execute(Frame& frame);
  STATUS Release(Frame& frame);
  STATUS Construct(const RunModule& module, uint16_t classId, std::vector<Value> arguments, Value* made);
  STATUS Destroy(const std::shared_ptr<ScriptObject>& object);
  STATUS CallExternalProcedure(const RunModule& module, uint16_t declaration, const std::vector<Value>& arguments);
  STATUS CallLibraryProcedure(const RunModule& module, uint16_t procedure, std::vector<Value> arguments);
  STATUS Library(const std::string& title, const RunModule** module);
  STATUS Fail(STATUS status, const Frame& frame, const std::string& what);

  // Instructions.
  STATUS OnLine(Frame&, const Instruction&);
  STATUS OnStatementEnd(Frame&, const Instruction&);
  STATUS OnEnd(Frame&, const Instruction&);
  STATUS OnInteger(Frame&, const Instruction&);
  STATUS OnLoadProcedure(Frame&, const Instruction&);
  STATUS OnLoadConstructor(Frame&, const Instruction&);
  STATUS OnLoadVariable(Frame&, const Instruction&);
  STATUS OnAssign(Frame&, const Instruction&);
  STATUS OnEqual(Frame&, const Instruction&);
  STATUS OnJumpIfZero(Frame&, const Instruction&);
  STATUS OnCall(Frame&, const Instruction&);

  DBHANDLE db_;
  std::map<std::string, std::unique_ptr<RunModule>> libraries_;  // by upper-case title
  int depth_ = 0;
  std::string message_;
};

}  // namespace rivov::script
