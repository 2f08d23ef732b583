// The second process beside the test program (fixtures/second_process.cpp), started in
// the test's data directory with pipes to its input and from its output when asked for.
#pragma once
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixture_library.h"

extern char** environ;

inline pid_t SpawnSecondProcess(const std::string& data_dir, const std::vector<std::string>& args,
                                int* output = nullptr, int* input = nullptr) {
  std::vector<std::string> all = {ProgramFolder() + "/rivov_second_process", data_dir};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int from_child[2] = {-1, -1};
  int to_child[2] = {-1, -1};
  if (output) {
    EXPECT_EQ(pipe(from_child), 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
  }
  if (input) {
    EXPECT_EQ(pipe(to_child), 0);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
  }
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    close(from_child[1]);
    *output = from_child[0];
  }
  if (input) {
    close(to_child[0]);
    *input = to_child[1];
  }
  return pid;
}

// The exit code of a child, -1 when it did not exit by itself.
inline int ExitCode(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
