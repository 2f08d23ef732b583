// The source-control hook suspended for a scope: the library's own saves go through while
// its main window runs. The resume goes out however the scope ends, and only when the
// hook answered the suspend, so that a failed suspend never leaves the hook suspended.
#pragma once

class HookSuspension {
 public:
  HookSuspension();
  ~HookSuspension();
  HookSuspension(const HookSuspension&) = delete;
  HookSuspension& operator=(const HookSuspension&) = delete;

  // Whether the hook answered the suspend.
  bool IsSuspended() const { return m_suspended; }

 private:
  bool m_suspended;
};
