// Run-time class records: kind tests, dynamic creation and lookup by name.
#include "afx.h"

#include <cstring>

namespace {
// Links class records into one list that starts here and runs through m_pNextClass. Register adds
// to its front and FromName searches it, while kind tests follow the base-class functions instead
// and work for unregistered records.
CRuntimeClass* g_firstClass = nullptr;
}

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), nullptr, &CObject::_GetBaseClass, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// Compares record addresses, not names. A class counts as derived from itself, and a null base
// gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
    if (c == base) return TRUE;
  }
  return FALSE;
}

// Register a record only once: adding the first one again would link it to itself, and a search
// could then run forever.
int CRuntimeClass::Register(CRuntimeClass* runtimeClass) {
  runtimeClass->m_pNextClass = g_firstClass;
  g_firstClass = runtimeClass;
  return 1;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return nullptr;
  for (const CRuntimeClass* c = g_firstClass; c; c = c->m_pNextClass) {
    // Classes without a create function are passed over, even when the name matches.
    if (c->m_pfnCreateObject && std::strcmp(c->m_lpszClassName, className) == 0) return c;
  }
  return nullptr;
}
