// Critical sections: a recursive lock made at initialisation, so a thread may re-enter
// a section it holds (dispatch that calls back into the same object does).
#include <mutex>

#include "synchapi.h"

namespace {
std::recursive_mutex& LockOf(LPCRITICAL_SECTION section) { return *static_cast<std::recursive_mutex*>(section->Lock); }
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) { section->Lock = new std::recursive_mutex; }

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  delete static_cast<std::recursive_mutex*>(section->Lock);
  section->Lock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return LockOf(section).try_lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { LockOf(section).unlock(); }
