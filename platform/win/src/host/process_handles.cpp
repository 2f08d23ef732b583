// Other processes opened by id: a process file descriptor, readable once the process has
// ended, so a wait is a poll with the time-out.
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "host/kernel_object.h"
#include "processthreadsapi.h"

namespace {

class ProcessObject : public win::detail::KernelObject {
 public:
  explicit ProcessObject(int fd) : fd_(fd) {}
  ~ProcessObject() override { close(fd_); }

  DWORD Wait(DWORD milliseconds) override {
    // Long waits go in slices that fit poll's time-out.
    for (;;) {
      const int slice = milliseconds == INFINITE ? -1 : static_cast<int>(std::min<DWORD>(milliseconds, INT_MAX));
      pollfd ready{fd_, POLLIN, 0};
      const int result = poll(&ready, 1, slice);
      if (result > 0) return WAIT_OBJECT_0;
      if (result < 0 && errno != EINTR) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
      }
      if (result == 0 && milliseconds != INFINITE) {
        milliseconds -= static_cast<DWORD>(slice);
        if (milliseconds == 0) return WAIT_TIMEOUT;
      }
    }
  }

 private:
  int fd_;
};

}  // namespace

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  const int fd = processId == 0 || processId > INT_MAX
                     ? -1
                     : static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
  if (fd < 0) {
    SetLastError(processId != 0 && errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return win::detail::NewKernelHandle(std::make_shared<ProcessObject>(fd));
}
