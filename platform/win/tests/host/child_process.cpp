/*
 * Starts a program with posix_spawn and exchanges text with it over two pipes. The constructor
 * keeps the parent's pipe ends, ReadLine polls the output byte by byte, and Finish or Kill reaps
 * the child. Both then set pid_ to -1, so a later Kill does nothing and the destructor kills only
 * a child that was not reaped.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <gtest/gtest.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies at 0 and 1 lose the close-on-exec flag, while the original ends vanish in the
  // child.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept out[1] open, ReadLine would never see the output end.
  close(in[0]);
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
  if (error != 0) {
    pid_ = -1;
    ADD_FAILURE() << "cannot start " << arguments[0];
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Kill();
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
}

std::string ChildProcess::ReadLine() {
  std::string line;
  char c;
  for (;;) {
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, 10000) <= 0 || read(output_, &c, 1) != 1 || c == '\n') return line;
    line += c;
  }
}

int ChildProcess::Finish() {
  if (input_ >= 0) close(input_);
  input_ = -1;
  int status = 0;
  if (pid_ > 0) waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
