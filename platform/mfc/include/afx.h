// Root object and run-time class information: CObject, CRuntimeClass and the
// DECLARE/IMPLEMENT macros that give classes a name, a base and dynamic creation.
#pragma once
#include "minwindef.h"

class CObject;

// Run-time class record: one static instance per class that declares it.
struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* (*m_pfnGetBaseClass)();
  CRuntimeClass* m_pNextClass;

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // Finds a class that declared dynamic creation, by its name; nullptr when unknown.
  static const CRuntimeClass* FromName(LPCSTR className);
  // Links the record into the list FromName searches (done by the IMPLEMENT macros).
  static int Register(CRuntimeClass* runtimeClass);
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
  static CRuntimeClass classCObject;
  static const CRuntimeClass* _GetBaseClass() { return nullptr; }
};

#define RUNTIME_CLASS(className) (&className::class##className)

#define DECLARE_DYNAMIC(className)                   \
 public:                                             \
  static CRuntimeClass class##className;             \
  CRuntimeClass* GetRuntimeClass() const override;  \
  static const CRuntimeClass* _GetBaseClass();

#define DECLARE_DYNCREATE(className) \
  DECLARE_DYNAMIC(className)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS_(className, baseClassName, creator)                                 \
  const CRuntimeClass* className::_GetBaseClass() { return RUNTIME_CLASS(baseClassName); }        \
  CRuntimeClass className::class##className = {#className, (int)sizeof(className), creator,         \
                                                &className::_GetBaseClass, nullptr};              \
  CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }          \
  static const int className##_registered_ = CRuntimeClass::Register(RUNTIME_CLASS(className));

#define IMPLEMENT_DYNAMIC(className, baseClassName) IMPLEMENT_RUNTIMECLASS_(className, baseClassName, nullptr)

#define IMPLEMENT_DYNCREATE(className, baseClassName)                 \
  CObject* className::CreateObject() { return new className; }        \
  IMPLEMENT_RUNTIMECLASS_(className, baseClassName, &className::CreateObject)
