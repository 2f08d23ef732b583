/*
 * Runs the command-line program through a shell with the data directory in RIVOV_DATA, reading its
 * merged output to the end before pclose collects the exit status; an abnormal end gives -1.
 */
#include "tool_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace rivov::testkit {

ToolOutput RunTool(const ScopedDataDir& data_dir, const std::string& arguments) {
  const std::string command = "RIVOV_DATA='" + data_dir.path() + "' ./rivov " + arguments + " 2>&1";
  ToolOutput output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 512> buffer;
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) output.printed.append(buffer.data(), read);
  const int status = pclose(pipe);
  output.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace rivov::testkit
