// Exec-and-wait. A forked watcher makes itself the child subreaper and starts the program;
// every descendant the program leaves (in any process group or session) becomes the
// watcher's child when its parent ends, so the watcher ends only when the last of them has.
// The caller waits for the watcher alone, through a process descriptor, with a time limit.
#include "win/jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <thread>

#include "win/text.h"
#include "winerror.h"

extern char** environ;

namespace win {
namespace {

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

// The file the program name runs: a name with a slash as it stands, else the first
// executable file of that name on PATH (empty when there is none).
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// The watcher, in the forked child: only async-signal-safe calls from here on. It starts
// the program (an exec failure goes back through `startReport`), reaps every child it gets
// until none is left, and ends with the program's exit code (128 plus its signal).
[[noreturn]] void RunWatcher(const char* program, char* const* argv, int startReport) {
  struct sigaction reapable {};
  reapable.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &reapable, nullptr);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t child = fork();
  if (child <= 0) {
    if (child == 0) execve(program, argv, environ);
    const int error = errno;
    (void)!write(startReport, &error, sizeof error);
    _exit(127);
  }
  close(startReport);
  int programStatus = 0;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == child) programStatus = status;
    if (ended < 0 && errno != EINTR) break;  // ECHILD: the last descendant has ended
  }
  _exit(WIFSIGNALED(programStatus) ? 128 + WTERMSIG(programStatus) : WEXITSTATUS(programStatus));
}

// The errno of a failed start, or 0 once the program runs (the pipe closes on exec).
int ReadStartError(int startReport) {
  int error = 0;
  ssize_t got;
  while ((got = read(startReport, &error, sizeof error)) < 0 && errno == EINTR) {}
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Whether the watcher ends within the limit, polled through its process descriptor (a
// kernel without one waits without limit).
bool WatcherEndsWithin(pid_t watcher, DWORD timeoutMs) {
  const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, watcher, 0));
  if (descriptor < 0) return true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ended = false;
  constexpr long long kLongestPoll = 1 << 30;  // poll takes an int; longer limits loop
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watch{descriptor, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, kLongestPoll)));
    if (ready > 0) {
      ended = true;
      break;
    }
    if (ready < 0 ? errno != EINTR : left.count() <= kLongestPoll) break;
  }
  close(descriptor);
  return ended;
}

// Waits for the watcher and takes its status; false when the limit passed first (the
// watcher is then reaped in the background whenever it ends).
bool WaitForWatcher(pid_t watcher, DWORD timeoutMs, int& status) {
  if (timeoutMs != INFINITE && !WatcherEndsWithin(watcher, timeoutMs)) {
    std::thread([watcher] {
      int ignored = 0;
      while (waitpid(watcher, &ignored, 0) < 0 && errno == EINTR) {}
    }).detach();
    return false;
  }
  while (waitpid(watcher, &status, 0) < 0 && errno == EINTR) {}
  return true;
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

DWORD ExecuteAndWait(std::u16string_view commandLine, DWORD& exitCode, DWORD timeoutMs) {
  const std::vector<std::string> arguments = SplitCommandLine(commandLine);
  if (arguments.empty()) return ERROR_INVALID_PARAMETER;
  const std::string program = FindProgram(arguments.front());
  if (program.empty()) return ERROR_FILE_NOT_FOUND;
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int startReport[2];
  if (pipe2(startReport, O_CLOEXEC) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  const pid_t watcher = fork();
  if (watcher == 0) RunWatcher(program.c_str(), argv.data(), startReport[1]);
  close(startReport[1]);
  if (watcher < 0) {
    close(startReport[0]);
    return SpawnError(errno);
  }
  const int startError = ReadStartError(startReport[0]);
  close(startReport[0]);
  int status = 0;
  if (!WaitForWatcher(watcher, timeoutMs, status)) return ERROR_TIMEOUT;
  if (startError != 0) return SpawnError(startError);
  exitCode = ExitCodeOf(status);
  return ERROR_SUCCESS;
}

}  // namespace win
