// Kernel objects behind handles: each handle holds a share of its object, so the object
// lives until the last handle is closed. Threads, processes, mutexes, events and
// snapshots derive from KernelObject.
#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "synchapi.h"

namespace win::detail {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // WAIT_OBJECT_0 or WAIT_TIMEOUT; objects that cannot be waited on answer WAIT_FAILED
  // with ERROR_INVALID_HANDLE.
  virtual DWORD Wait(DWORD milliseconds);
};

// A new handle to the object.
HANDLE NewKernelHandle(std::shared_ptr<KernelObject> object);
// The object of an open handle of the given kind; null with ERROR_INVALID_HANDLE otherwise.
std::shared_ptr<KernelObject> KernelObjectOf(HANDLE handle);
template <class Kind>
std::shared_ptr<Kind> KernelObjectAs(HANDLE handle) {
  auto object = std::dynamic_pointer_cast<Kind>(KernelObjectOf(handle));
  if (!object) SetLastError(ERROR_INVALID_HANDLE);
  return object;
}

// Waits on a condition variable until ready() holds or the Windows time-out passes;
// returns whether ready() held.
template <class Ready>
bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready) {
  if (milliseconds == INFINITE) {
    changed.wait(lock, ready);
    return true;
  }
  return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

}  // namespace win::detail
