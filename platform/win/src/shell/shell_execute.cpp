// ShellExecute: records each request; opens it with xdg-open when real opening is on.
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "shellapi.h"
#include "win/shell.h"
#include "win/text.h"

extern char** environ;

namespace {

// ShellExecute reports success as a value above 32.
constexpr INT_PTR kSuccess = 42;

struct Recorder {
  std::mutex lock;
  std::vector<win::shell::Request> requests;
};

Recorder& TheRecorder() {
  static auto* recorder = new Recorder;
  return *recorder;
}

std::atomic<bool> g_realOpen{false};

// Starts xdg-open with the target as one argument (never through a shell) and reaps it.
bool OpenWithDesktop(const std::string& target) {
  pid_t pid;
  char program[] = "xdg-open";
  std::string argument = target;
  char* argv[] = {program, argument.data(), nullptr};
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

HINSTANCE Result(INT_PTR value) { return reinterpret_cast<HINSTANCE>(value); }

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_FNF);
  }
  win::shell::Request request{std::u16string(win::WideView(verb)), std::u16string(win::WideView(file)),
                              std::u16string(win::WideView(parameters)), std::u16string(win::WideView(directory)),
                              show};
  {
    auto& recorder = TheRecorder();
    std::lock_guard guard(recorder.lock);
    recorder.requests.push_back(request);
  }
  if (!g_realOpen) return Result(kSuccess);
  // Only opening is served; other verbs have no program to run them.
  if (!request.verb.empty() && !win::EqualsNoCase(request.verb, u"open")) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return Result(SE_ERR_NOASSOC);
  }
  const std::u16string& target = request.file;
  if (target.front() == u'-') {  // would read as an option of the opener
    SetLastError(ERROR_INVALID_PARAMETER);
    return Result(SE_ERR_FNF);
  }
  const bool isUrl = target.find(u':') != std::u16string::npos && target.find(u':') > 1;
  if (!OpenWithDesktop(isUrl ? win::ToUtf8(target) : win::NativePath(target))) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_NOASSOC);
  }
  return Result(kSuccess);
}

namespace win::shell {

std::vector<Request> Requests() {
  auto& recorder = TheRecorder();
  std::lock_guard guard(recorder.lock);
  return recorder.requests;
}

void ClearRequests() {
  auto& recorder = TheRecorder();
  std::lock_guard guard(recorder.lock);
  recorder.requests.clear();
}

void SetRealOpen(bool enabled) { g_realOpen = enabled; }

}  // namespace win::shell
