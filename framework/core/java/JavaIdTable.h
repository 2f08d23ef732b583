// A Java int[] of note ids held by a native entry, and the platform id table made from it.
#pragma once
#include <jni.h>

#include "rivov/types.h"

// The elements of a Java int[] for the lifetime of the object (released without copying
// back); a null array has no elements.
class JavaIntArrayRef {
 public:
  JavaIntArrayRef(JNIEnv* env, jintArray array);
  ~JavaIntArrayRef();
  JavaIntArrayRef(const JavaIntArrayRef&) = delete;
  JavaIntArrayRef& operator=(const JavaIntArrayRef&) = delete;

  jsize Length() const;
  const jint* Elements() const { return m_elements; }

 private:
  JNIEnv* m_env;
  jintArray m_array;
  jint* m_elements;
};

// A new id table holding every element (the caller destroys it), or NULLHANDLE when the
// table cannot be made or filled.
DHANDLE BuildIdTableFromArray(const JavaIntArrayRef& ids);
