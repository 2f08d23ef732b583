// CPendaxRunMutex: one plug-in search at a time, across the user's processes. The named
// mutex "Pendax" is created for the length of a call; a call that finds it already there
// (another search runs, here or in another process) does nothing.
#pragma once
#include "handleapi.h"

// The mutex's name, which the plug-in's other processes share.
constexpr char16_t PENDAX_RUN_MUTEX_NAME[] = u"Pendax";

class CPendaxRunMutex {
 public:
  CPendaxRunMutex();
  ~CPendaxRunMutex();
  CPendaxRunMutex(const CPendaxRunMutex&) = delete;
  CPendaxRunMutex& operator=(const CPendaxRunMutex&) = delete;

  // True when another search holds the name: the caller returns at once.
  bool Busy() const { return m_busy; }

 private:
  HANDLE m_mutex;
  bool m_busy = false;
};
