// ControlStructureMarker: the pass over a disassembled procedure that tells its jumps
// apart (labels, loops, exits, If and Else, case dispatch) and marks where If and Select
// statements end, for the readers of the instruction list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objectcode/code/OpcodeList.h"

class CLSScriptModule;

// The annotation values below are the ones the readers of an instruction list know.
// What a jump was found to be.
enum : uint32_t {
  JUMP_TO_LABEL = 0,
  JUMP_LOOP_BACK = 1,
  JUMP_SELECT_END = 2,
  JUMP_FORWARD = 3,
  JUMP_OVER_ELSE = 4,
  JUMP_EXIT_FOR = 5,
  JUMP_EXIT_FOR_ALL = 6,
  JUMP_EXIT_LOOP = 7,
  JUMP_CASES = 8,
  JUMP_CASES_END = 9,
};

// Markers of conditional jumps.
enum : uint32_t {
  CONDITION_LOOP_END = 1,       // tested at a loop's end, going back
  CONDITION_LOOP_TOP = 2,       // tested at a loop's top
  CONDITION_STACKED = 3,        // leaves or takes a value on the stack
  CONDITION_IF = 4,             // an If's condition
  CONDITION_IF_SHARED_END = 5,  // an If ending where an earlier one ended
};

// Markers of statement separators, pops and line instructions.
enum : uint32_t {
  SEPARATOR_LOOP_START = 1,
  SEPARATOR_END_IF = 2,
  SEPARATOR_END_SELECT = 3,
  SEPARATOR_BEFORE_DUP = 4,
  POP_DISCARDS = 1,
  LINE_BEFORE_DUP = 1,
};

class ControlStructureMarker {
 public:
  ControlStructureMarker(CLSScriptModule& module, uint32_t procedure, OpcodeList& list)
      : m_module(module), m_procedure(procedure), m_list(list) {}

  // Runs every step in order. Throws CIllegalArgumentException for a jump aimed where no
  // instruction starts.
  void Mark();

 private:
  // The steps, in the order they run.
  void MarkLabelJumps();
  void MarkBackwardConditions(int opcode);
  void MarkBackwardJumps();
  void MarkExits();
  void MarkCaseDispatches();
  void MarkNeighbour(size_t index);
  void MarkCondition(size_t index);

  // Parts of the steps.
  std::vector<int64_t> LabelOffsets() const;
  void MarkCases(size_t jump);

  CLSScriptModule& m_module;
  uint32_t m_procedure;
  OpcodeList& m_list;
};
