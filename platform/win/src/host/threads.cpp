// Threads started with CreateThread: a detached thread that shares its object with the
// handles, so waiting on a handle is waiting for the routine's return.
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "host/kernel_object.h"
#include "processthreadsapi.h"

namespace {

// Runs a routine on a detached thread and lets handles wait for it, resume it and read its exit
// code. CreateThread makes the object, marks it suspended if asked, starts the thread and blocks
// until Run has published the id. Run then waits for the suspend count to reach zero, calls the
// routine and signals the end. One mutex and one condition variable serve the id, the suspension
// and the finish, so each change wakes all waiters and each waiter tests its own condition.
class ThreadObject : public win::detail::KernelObject {
 public:
  DWORD Wait(DWORD milliseconds) override {
    std::unique_lock lock(mutex_);
    return win::detail::WaitUntil(changed_, lock, milliseconds, [&] { return finished_; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
  }

  // The thread's side: publishes its id, waits while suspended, runs, then signals.
  void Run(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    {
      std::unique_lock lock(mutex_);
      id_ = GetCurrentThreadId();
      changed_.notify_all();
      changed_.wait(lock, [&] { return suspendCount_ == 0; });
    }
    // Called without the lock, so other threads can wait with a time-out or ask for the exit code
    // while the routine runs.
    const DWORD code = start(parameter);
    std::lock_guard lock(mutex_);
    exitCode_ = code;
    finished_ = true;
    changed_.notify_all();
  }

  // Returns even for a suspended thread, since Run publishes the id before it waits to be resumed.
  DWORD WaitForId() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return id_ != 0; });
    return id_;
  }

  // Takes no lock, so it must be called before the thread is started.
  void Suspend() { suspendCount_ = 1; }

  // Returns the count before the call: 1 for the call that lets a suspended thread go, 0 for a
  // thread already running. The count does not go below zero.
  DWORD Resume() {
    std::lock_guard lock(mutex_);
    const DWORD previous = suspendCount_;
    if (suspendCount_ > 0) --suspendCount_;
    changed_.notify_all();
    return previous;
  }

  DWORD ExitCode() {
    std::lock_guard lock(mutex_);
    return finished_ ? exitCode_ : STILL_ACTIVE;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  DWORD id_ = 0;
  DWORD suspendCount_ = 0;
  bool finished_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>();
  if (flags & CREATE_SUSPENDED) object->Suspend();
  try {
    // The lambda holds its own share of the object, so the thread can finish and signal even after
    // every handle is closed.
    std::thread([object, start, parameter] { object->Run(start, parameter); }).detach();
  } catch (const std::system_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const DWORD id = object->WaitForId();
  if (threadId) *threadId = id;
  return win::detail::NewKernelHandle(std::move(object));
}

DWORD ResumeThread(HANDLE thread) {
  const auto object = win::detail::KernelObjectAs<ThreadObject>(thread);
  // On failure the error is already set by KernelObjectAs.
  return object ? object->Resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  const auto object = win::detail::KernelObjectAs<ThreadObject>(thread);
  if (!object || !exitCode) {
    // A bad handle has its error already; only the null pointer needs one here.
    if (object) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *exitCode = object->ExitCode();
  return TRUE;
}

// The kernel's thread id, non-zero, so the classes here can use 0 for "none".
DWORD GetCurrentThreadId(void) { return static_cast<DWORD>(syscall(SYS_gettid)); }

DWORD GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }
