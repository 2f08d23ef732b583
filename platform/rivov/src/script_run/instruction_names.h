// The names of object-code instructions, for messages about the ones a run meets.
#pragma once
#include <cstdint>
#include <string>

namespace rivov::script {

// "OpPrint (63)"; "opcode 7" for a value no instruction has.
std::string InstructionName(uint8_t opcode);

}  // namespace rivov::script
