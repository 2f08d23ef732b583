// The hook tests' second processes: a program beside the test program started with the
// test's data directory in RIVOV_DATA (the rest of the environment kept), its standard
// output going to a file when one is named.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tool_run.h"

extern char** environ;

// Starts TestProgramFolder()/program with `arguments` (the first is the process's name,
// argv[0]); its process id, or -1.
inline pid_t SpawnChild(const std::string& program, std::vector<std::string> arguments, const std::string& dataDir,
                        const std::string& output = "") {
  const std::string path = TestProgramFolder() + "/" + program;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = {"RIVOV_DATA=" + dataDir};
  for (char** variable = environ; *variable; ++variable)
    if (std::string(*variable).rfind("RIVOV_DATA=", 0) != 0) variables.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output.empty()) posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the child; its exit code, or -1 when it did not exit (a signal ended it).
inline int WaitForChild(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the child wrote `path` (it says it is ready) before it ended or `patience`
// passed; a child that is still running then is killed.
inline bool WaitForChildFile(pid_t pid, const std::string& path, std::chrono::seconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!std::filesystem::exists(path)) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
