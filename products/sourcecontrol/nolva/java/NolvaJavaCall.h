// The frame of every `Nolva` native of the plug-in: one such call at a time in the library
// (the callback slots are the module's), the calling Java thread a platform thread for the
// call, the comment dialogs and boxes routed to the plug-in, and the object's native state.
#pragma once
#include <jni.h>

#include <mutex>

#include "core/entry/EntryScope.h"
#include "nolva/java/NolvaJavaState.h"

// The Java object's field holding the native state's address (0 for none).
constexpr char NOLVA_STATE_FIELD[] = "state";

class NolvaJavaCall {
 public:
  NolvaJavaCall(JNIEnv* env, jobject self);
  ~NolvaJavaCall();
  NolvaJavaCall(const NolvaJavaCall&) = delete;
  NolvaJavaCall& operator=(const NolvaJavaCall&) = delete;

  // The object's state, made and stored when it has none; null when the object has no
  // state field.
  NolvaJavaState* State();
  // The object's state handed to the caller, the field set to 0 (null when it had none).
  std::unique_ptr<NolvaJavaState> TakeState();
  JNIEnv* Env() const { return m_env; }

 private:
  jfieldID StateField() const;

  std::lock_guard<std::recursive_mutex> m_lock;
  CEntryScope m_entry;
  STATUS m_thread;
  JNIEnv* m_env;
  jobject m_self;
};
