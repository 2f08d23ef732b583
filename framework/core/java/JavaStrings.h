// Java strings to and from the framework's LMBCS text, for the plug-in's native entries.
#pragma once
#include <jni.h>

#include "core/string/KRVString.h"

// Bytes of LMBCS a Java string converts to, with the NUL.
constexpr uint32_t JAVA_STRING_BUFFER_BYTES = 256;

// The Java string's text in LMBCS, cut at a whole character to fit 255 bytes; empty when
// the environment or the string is null. Returns `out`.
CKRVString& JStringToString(CKRVString& out, JNIEnv* env, jstring text);

// A new Java string holding `text`.
jstring StringToJString(JNIEnv* env, const CKRVString& text);
