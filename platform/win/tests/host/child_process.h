// A child process for the tests: a program started with a pipe to its standard input and
// one from its standard output, ended by closing the input or by a signal.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
 public:
  // Starts the program (a path) with the arguments; fails the test when it cannot.
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of its output, without the line break; "" at its end or after 10 seconds.
  std::string ReadLine();
  // Closes its input (the helper then exits) and returns its exit status.
  int Finish();
  // Kills it and reaps it.
  void Kill();

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};
