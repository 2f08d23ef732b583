// Signal handlers registered with the runtime: a per-process table only; the runtime
// never raises a signal itself.
#include <map>
#include <mutex>

#include "rivov/runtime.h"

RIVOV_API SignalHandler SignalHandlerSet(int signal, SignalHandler handler) {
  static std::mutex lock;
  static std::map<int, SignalHandler> handlers;
  std::lock_guard guard(lock);
  SignalHandler& slot = handlers[signal];
  SignalHandler previous = slot;
  slot = handler;
  return previous;
}
