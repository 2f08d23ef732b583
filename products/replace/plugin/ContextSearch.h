// The plug-in's context-driven search: the databases, texts and options a Java context
// object names, searched one after the other, with progress on the context's monitor and,
// in find-all mode, every hit reported back to Java instead of asked about.
#pragma once
#include <jni.h>

#include "core/messages/MessageTable.h"

// The work of invokeWithContext inside the entry frame's bracket. The framework's default
// host callback is installed first; texts the run refuses are shown once and nothing is
// searched; a database that cannot be resolved, opened or loaded is passed over. Without
// find-all, the next database is searched only when the user asked for it. Always 0.
KRVSTATUS SearchFromContext(JNIEnv* env, jobject context);

// The work of getContextSettings: the context filled from the settings. Always 0.
KRVSTATUS FillContextFromSettings(JNIEnv* env, jobject context);
