// Java strings to and from the framework's LMBCS text, for the plug-in's native entries.
#pragma once
#include <jni.h>

#include "core/string/KRVString.h"

// Bytes of LMBCS a Java string converts to, with the NUL.
constexpr uint32_t JAVA_STRING_BUFFER_BYTES = 256;

// The Java string's text in LMBCS, cut at a whole character to fit 255 bytes; empty when
// the environment or the string is null. Returns `out`.
CKRVString& JStringToString(CKRVString& out, JNIEnv* env, jstring text);

// The Java string's whole text in LMBCS, however long (texts a caller checks against its own
// limits, where a cut would change what is searched or written). Returns `out`.
CKRVString& JStringToWholeString(CKRVString& out, JNIEnv* env, jstring text);

// A new Java string holding `text`.
jstring StringToJString(JNIEnv* env, const CKRVString& text);
