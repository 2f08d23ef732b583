/*
 * Sorts a tool's arguments into help, mistake or run; help is tested first because a lone "--help"
 * would otherwise be counted as an operand, and the operand count is checked before empty
 * operands.
 */
#include "core/tools/ToolCommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

bool AsksForHelp(int argc, char** argv) {
  return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

int Refuse(const ToolUsage& usage, const char* mistake) {
  std::fprintf(stderr, "%s: %s\n%s\n", usage.tool, mistake, usage.usage);
  return TOOL_EXIT_USAGE;
}

}  // namespace

std::optional<int> ToolCommandLineExit(const ToolUsage& usage, int argc, char** argv) {
  if (AsksForHelp(argc, argv)) {
    std::printf("%s\n", usage.usage);
    return TOOL_EXIT_DONE;
  }
  const int operands = argc - 1;
  if (operands < usage.leastOperands) return Refuse(usage, "too few arguments");
  if (operands > usage.mostOperands) return Refuse(usage, "too many arguments");
  for (int at = 0; at < operands; ++at) {
    // Bit n stands for argv[n + 1]: a mask of 1u << 2 lets only the third operand be empty.
    if (argv[at + 1][0] == '\0' && !(usage.mayBeEmpty & (1u << at))) {
      char mistake[64];
      std::snprintf(mistake, sizeof mistake, "argument %d is empty", at + 1);
      return Refuse(usage, mistake);
    }
  }
  return std::nullopt;
}
