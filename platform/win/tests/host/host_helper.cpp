// A second process for the host tests:
//   host_helper hold-mutex <name>   creates the named mutex, prints "ready", and holds it
//                                   until its input ends
//   host_helper grandchild <file>   starts a copy of itself that waits a moment, then writes
//                                   the file, and returns at once
//   host_helper write-later <file>  waits a moment, then writes the file
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "win/text.h"
#include "windows.h"

namespace {

int HoldMutex(char** args) {
  const std::u16string name = win::ToUtf16(args[0]);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) return 1;
  std::puts("ready");
  std::fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
  CloseHandle(mutex);
  return 0;
}

int WriteLater(char** args) {
  usleep(300 * 1000);
  std::ofstream(args[0]) << "done\n";
  return 0;
}

int Grandchild(char** args) {
  const pid_t pid = fork();
  if (pid == 0) {
    char self[] = "/proc/self/exe";
    char command[] = "write-later";
    char* argv[] = {self, command, args[0], nullptr};
    execv(self, argv);
    _exit(127);
  }
  return pid > 0 ? 0 : 1;
}

struct Command {
  const char* name;
  int argumentCount;
  int (*run)(char** args);
};

constexpr Command kCommands[] = {
    {"hold-mutex", 1, HoldMutex}, {"grandchild", 1, Grandchild}, {"write-later", 1, WriteLater}};

}  // namespace

int main(int argc, char** argv) {
  for (const auto& command : kCommands)
    if (argc == command.argumentCount + 2 && std::strcmp(argv[1], command.name) == 0) return command.run(argv + 2);
  std::fputs("usage: host_helper hold-mutex|grandchild|write-later ...\n", stderr);
  return 2;
}
