// The viewer's test for an active run: whether the run mutex exists (opened and closed at once).
#pragma once
#include "hook/HKSamrelApp.h"

namespace hook_test {

inline bool RunMutexExists() {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(kRunMutexName));
  if (mutex) CloseHandle(mutex);
  return mutex != nullptr;
}

}  // namespace hook_test
