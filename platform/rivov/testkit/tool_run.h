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

// The folder of the running test program: the build's bin folder, whatever the working folder.
inline std::string TestProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Runs `command` (shell words, the program first; "./name" is the build's program `name`,
// found beside the test program) with the data directory in RIVOV_DATA, unless
// `environment` sets it otherwise; standard error goes through the scratch file `errPath`.
inline ToolRun RunTool(const std::string& command, const std::string& dataDir, const std::string& errPath,
                       const std::string& environment = "") {
  const std::string program =
      command.rfind("./", 0) == 0 ? "'" + TestProgramFolder() + "'/" + command.substr(2) : command;
  const std::string line = "RIVOV_DATA='" + dataDir + "' " + environment + " " + program + " 2>'" + errPath + "'";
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
