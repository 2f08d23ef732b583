// Running the rivov tool from a test: the program beside the test binary, on a test's
// data directory, with its exit code and everything it printed.
#pragma once
#include <string>

#include "scoped_data_dir.h"

namespace rivov::testkit {

struct ToolOutput {
  int code = -1;       // the exit code, -1 when it did not exit
  std::string printed;  // standard output and error, as printed
};

// Runs `./rivov ARGUMENTS` (shell words) with `data_dir` as RIVOV_DATA.
ToolOutput RunTool(const ScopedDataDir& data_dir, const std::string& arguments);

}  // namespace rivov::testkit
