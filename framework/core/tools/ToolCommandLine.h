// The command line of the suite's command-line tools, checked before anything runs: "--help"
// prints the usage and ends the program with 0, a wrong command line prints one line naming
// the mistake and the usage and ends it with 2, as the rivov tool does.
#pragma once
#include <cstdint>
#include <optional>

// The tools' exit codes.
enum ToolExit : int { TOOL_EXIT_DONE = 0, TOOL_EXIT_FAILED = 1, TOOL_EXIT_USAGE = 2 };

// What a tool takes: its operands' count and which of them may be empty (bit n for operand n,
// counted from 0; a database or report name never may).
struct ToolUsage {
  const char* tool;
  const char* usage;  // "usage: tool OPERAND ..."
  int leastOperands;
  int mostOperands;
  uint32_t mayBeEmpty = 0;
};

// nullopt when the command line is one the tool runs; otherwise the exit code, after printing
// the usage ("--help" or "-h" alone: on standard output) or the mistake and the usage (on
// standard error).
std::optional<int> ToolCommandLineExit(const ToolUsage& usage, int argc, char** argv);
