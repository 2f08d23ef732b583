// The `Nolva` natives' frame.
#include "nolva/java/NolvaJavaCall.h"

#include "nolva/java/CommentDialogUICallback.h"
#include "rivov/runtime.h"

namespace {

// Recursive, so a thread already inside one native can enter another, for instance from Java code
// run by the comment dialog, without blocking itself.
std::recursive_mutex& ModuleLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

// The lock is the first member, so it is taken before the callback slot is set and released after
// the destructor has cleared it.
NolvaJavaCall::NolvaJavaCall(JNIEnv* env, jobject self)
    : m_lock(ModuleLock()), m_entry(nullptr), m_thread(ThreadInit()), m_env(env), m_self(self) {
  InstallHostUICallbackWithData(CommentDialogUICallback, env);  // the three-argument slot cleared
}

NolvaJavaCall::~NolvaJavaCall() {
  ClearHostUICallback();
  // Only a successful ThreadInit is balanced here.
  if (m_thread == NOERROR) ThreadTerminate();
}

jfieldID NolvaJavaCall::StateField() const {
  jclass cls = m_self ? m_env->GetObjectClass(m_self) : nullptr;
  jfieldID field = cls ? m_env->GetFieldID(cls, NOLVA_STATE_FIELD, "J") : nullptr;
  if (!field) m_env->ExceptionClear();
  return field;
}

NolvaJavaState* NolvaJavaCall::State() {
  jfieldID field = StateField();
  if (!field) return nullptr;
  if (jlong address = m_env->GetLongField(m_self, field)) return reinterpret_cast<NolvaJavaState*>(address);
  auto* state = new NolvaJavaState();
  m_env->SetLongField(m_self, field, reinterpret_cast<jlong>(state));
  return state;
}

std::unique_ptr<NolvaJavaState> NolvaJavaCall::TakeState() {
  jfieldID field = StateField();
  if (!field) return nullptr;
  const jlong address = m_env->GetLongField(m_self, field);
  if (!address) return nullptr;
  // The field is zeroed before ownership moves out, so a later State() makes a new state instead
  // of returning a deleted one.
  m_env->SetLongField(m_self, field, 0);
  return std::unique_ptr<NolvaJavaState>(reinterpret_cast<NolvaJavaState*>(address));
}
