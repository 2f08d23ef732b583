// Exec-and-wait. A forked watcher makes itself the child subreaper and starts the program;
// every descendant the program leaves (in any process group or session) becomes the
// watcher's child when its parent ends, so the watcher ends only when the last of them has.
// The watcher reports through a pipe: the error of a start that failed, and the program's
// exit status once the whole tree has ended. The caller reads that report with a time
// limit, so the answer never depends on reaping the watcher (a caller that ignores SIGCHLD
// cannot).
#include "win/jobs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "win/text.h"
#include "winerror.h"

extern char** environ;

namespace win {
namespace {

// What the watcher and the program write to the caller; each is one atomic pipe write.
struct Report {
  enum Kind : int32_t { kStartFailed = 1, kEnded = 2 };
  int32_t kind = 0;
  int32_t value = 0;  // the errno of the start, or the wait status of the program
};

DWORD SpawnError(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case EACCES: case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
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

void Write(int to, Report::Kind kind, int value) {
  const Report report{kind, value};
  while (write(to, &report, sizeof report) < 0 && errno == EINTR) {}
}

// The watcher, in the forked child: only async-signal-safe calls from here on. It starts
// the program (an exec failure is reported by the program's side of the fork), reaps every
// child it gets until none is left, and reports the program's wait status.
[[noreturn]] void RunWatcher(const char* program, char* const* argv, int report) {
  struct sigaction reapable {}, quiet {};
  reapable.sa_handler = SIG_DFL;
  sigaction(SIGCHLD, &reapable, nullptr);
  quiet.sa_handler = SIG_IGN;  // a caller that stopped reading must not end the watcher
  sigaction(SIGPIPE, &quiet, nullptr);
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  const pid_t child = fork();
  if (child <= 0) {
    if (child == 0) execve(program, argv, environ);
    Write(report, Report::kStartFailed, errno);
    _exit(127);
  }
  int programStatus = 0;
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == child) programStatus = status;
    if (ended < 0 && errno != EINTR) break;  // ECHILD: the last descendant has ended
  }
  Write(report, Report::kEnded, programStatus);
  _exit(0);
}

// Reads the reports until the watcher closes its end, at most `timeoutMs` milliseconds
// (INFINITE: no limit); false when the limit passed first.
bool ReadReports(int from, DWORD timeoutMs, Report* start, Report* end) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  constexpr long long kLongestPoll = 1 << 30;  // poll takes an int; longer limits loop
  for (;;) {
    int wait = -1;
    if (timeoutMs != INFINITE) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::clamp<long long>(left.count(), 0, kLongestPoll));
    }
    pollfd ready{from, POLLIN, 0};
    const int polled = poll(&ready, 1, wait);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) {
      if (wait < kLongestPoll) return false;
      continue;
    }
    Report report;
    const ssize_t got = read(from, &report, sizeof report);
    if (got < 0 && errno == EINTR) continue;
    if (got != static_cast<ssize_t>(sizeof report)) return true;  // closed: everything is said
    (report.kind == Report::kStartFailed ? *start : *end) = report;
  }
}

// Reaps the watcher now, or in the background once it ends; a caller that ignores
// SIGCHLD has it reaped already.
void Reap(pid_t watcher, bool ended) {
  const auto reap = [watcher] {
    int ignored = 0;
    while (waitpid(watcher, &ignored, 0) < 0 && errno == EINTR) {}
  };
  if (ended) {
    reap();
  } else {
    std::thread(reap).detach();
  }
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

  int reports[2];
  if (pipe2(reports, O_CLOEXEC) != 0) return ERROR_NOT_ENOUGH_MEMORY;
  const pid_t watcher = fork();
  if (watcher == 0) RunWatcher(program.c_str(), argv.data(), reports[1]);
  close(reports[1]);
  if (watcher < 0) {
    close(reports[0]);
    return SpawnError(errno);
  }
  Report start, end;
  const bool ended = ReadReports(reports[0], timeoutMs, &start, &end);
  close(reports[0]);
  Reap(watcher, ended);
  if (!ended) return ERROR_TIMEOUT;
  if (start.kind) return SpawnError(start.value);
  if (!end.kind) return ERROR_PROCESS_ABORTED;  // the watcher was ended before it could say
  exitCode = ExitCodeOf(end.value);
  return ERROR_SUCCESS;
}

}  // namespace win
