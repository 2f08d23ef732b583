// The module's run flag.
#include "core/entry/ProductRunGuard.h"

#include <atomic>

namespace {

// Lets one run at a time hold the module's flag, from its guard's construction to destruction.
std::atomic<bool> g_runActive{false};

}  // namespace

CProductRunGuard::CProductRunGuard() : m_acquired(!g_runActive.exchange(true)) {}

CProductRunGuard::~CProductRunGuard() {
  // A guard that found the flag taken leaves it to the run holding it.
  if (m_acquired) g_runActive.store(false);
}
