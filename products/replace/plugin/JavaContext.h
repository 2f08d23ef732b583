// The Designer plug-in's context object as the search reads and fills it: fields by name
// and JNI signature. A field that is missing reads as empty (0, false, "", no entries)
// and is not written; no Java exception outlives a call.
#pragma once
#include <jni.h>

#include <optional>
#include <vector>

#include "core/string/KRVString.h"

class CJavaContext {
 public:
  CJavaContext(JNIEnv* env, jobject context);

  JNIEnv* Env() const { return m_env; }
  jobject Object() const { return m_context; }

  // Reading. Texts are whole (no cut: a caller checks them against its own limits);
  // entries of an array of strings past its end, or null, read as "".
  jint Int(const char* name) const;
  bool Boolean(const char* name) const;
  CKRVString Text(const char* name) const;
  std::vector<CKRVString> Texts(const char* name) const;
  jobjectArray TextArray(const char* name) const;
  jintArray IntArray(const char* name) const;
  // The method of the context's class; null when it has none.
  jmethodID Method(const char* name, const char* signature) const;

  // Writing: a text, a boolean, and a new array of strings (an absent entry stays null).
  void SetText(const char* name, const CKRVString& value) const;
  void SetBoolean(const char* name, bool value) const;
  void SetTexts(const char* name, const std::vector<std::optional<CKRVString>>& values) const;

 private:
  jfieldID Field(const char* name, const char* signature) const;
  jobject ObjectField(const char* name, const char* signature) const;

  JNIEnv* m_env;
  jobject m_context;
  jclass m_class;
};

// An entry of a Java array of strings, whole; "" when it is null or past the end.
CKRVString JavaArrayText(JNIEnv* env, jobjectArray array, jsize index);
