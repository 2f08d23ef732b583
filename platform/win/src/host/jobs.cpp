// Exec-and-wait. The program is spawned into a new process group; while any job runs this
// process is the child subreaper, so when the program ends its orphans become children of
// this process, still in the group, and are waited for until the group has none left.
#include "win/jobs.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <mutex>

#include "win/text.h"
#include "winerror.h"

extern char** environ;

namespace win {
namespace {

// Jobs running; the subreaper flag is set by the first and put back by the last.
struct Subreaper {
  std::mutex lock;
  int jobs = 0;
  int previous = 0;
};

Subreaper& TheSubreaper() {
  static auto* subreaper = new Subreaper;
  return *subreaper;
}

void EnterJob() {
  auto& s = TheSubreaper();
  std::lock_guard guard(s.lock);
  if (s.jobs++ == 0) {
    prctl(PR_GET_CHILD_SUBREAPER, &s.previous);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
}

void LeaveJob() {
  auto& s = TheSubreaper();
  std::lock_guard guard(s.lock);
  if (--s.jobs == 0) prctl(PR_SET_CHILD_SUBREAPER, s.previous);
}

DWORD SpawnError(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_FUNCTION;
  }
}

DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  return WIFSIGNALED(status) ? 128u + static_cast<DWORD>(WTERMSIG(status)) : 0u;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::u16string_view commandLine) {
  std::vector<std::string> arguments;
  std::u16string current;
  bool quoted = false, inArgument = false;
  for (size_t i = 0; i < commandLine.size(); ++i) {
    const char16_t c = commandLine[i];
    if ((c == u' ' || c == u'\t') && !quoted) {
      if (inArgument) arguments.push_back(ToUtf8(current));
      current.clear();
      inArgument = false;
      continue;
    }
    inArgument = true;
    if (c == u'\\') {
      size_t count = 0;
      while (i < commandLine.size() && commandLine[i] == u'\\') ++count, ++i;
      if (i < commandLine.size() && commandLine[i] == u'"') {
        current.append(count / 2, u'\\');
        if (count % 2) current += u'"';
        else quoted = !quoted;
      } else {
        current.append(count, u'\\');
        --i;
      }
    } else if (c == u'"') {
      quoted = !quoted;
    } else {
      current += c;
    }
  }
  if (inArgument) arguments.push_back(ToUtf8(current));
  return arguments;
}

DWORD ExecuteAndWait(std::u16string_view commandLine, DWORD& exitCode) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return ERROR_INVALID_PARAMETER;
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  EnterJob();
  pid_t program = 0;
  const int error = posix_spawnp(&program, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    LeaveJob();
    return SpawnError(error);
  }
  // The group's id is the program's id; its members are reaped until none is left.
  int status = 0;
  for (;;) {
    int memberStatus = 0;
    const pid_t ended = waitpid(-program, &memberStatus, 0);
    if (ended == program) status = memberStatus;
    if (ended < 0 && errno != EINTR) break;
  }
  LeaveJob();
  exitCode = ExitCodeOf(status);
  return ERROR_SUCCESS;
}

}  // namespace win
