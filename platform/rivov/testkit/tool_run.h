// Running one of the build's programs as a user does, for the command-line tools' tests:
// its exit code, standard output and standard error.
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

struct ToolRun {
  int code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  std::string Printed() const { return out + err; }
};

// Runs `command` (shell words, the program first, from the build's bin folder) with the
// data directory in RIVOV_DATA, unless `environment` sets it otherwise; standard error goes
// through the scratch file `errPath`. The command runs in the test program's own folder,
// the build's bin folder, whatever folder the test was started from.
inline ToolRun RunTool(const std::string& command, const std::string& dataDir, const std::string& errPath,
                       const std::string& environment = "") {
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::string line = "cd '" + folder + "' && RIVOV_DATA='" + dataDir + "' " + environment + " " + command +
                           " 2>'" + errPath + "'";
  ToolRun run;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer;
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), read);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  std::filesystem::remove(errPath);
  return run;
}
