// The plug-in's single-run guard on the Windows layer's named mutex.
#include "plugin/PendaxRunMutex.h"

#include "synchapi.h"
#include "winerror.h"

CPendaxRunMutex::CPendaxRunMutex() : m_mutex(CreateMutexW(nullptr, TRUE, PENDAX_RUN_MUTEX_NAME)) {
  if (m_mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(m_mutex);
    m_mutex = nullptr;
    m_busy = true;
  }
}

CPendaxRunMutex::~CPendaxRunMutex() {
  if (!m_mutex) return;
  ReleaseMutex(m_mutex);
  CloseHandle(m_mutex);
}
