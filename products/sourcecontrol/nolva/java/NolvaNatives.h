// The work of the plug-in class `Nolva`'s native methods (exported by the library's entry
// file under their Java names): the database's native state, the element status and
// watch questions, and checking elements in, out and back.
#pragma once
#include <jni.h>

void NolvaInitIds(JNIEnv* env, jclass cls);
void NolvaPrepareNative(JNIEnv* env, jobject self, jstring server, jstring filePath);
void NolvaRefreshState(JNIEnv* env, jobject self);
void NolvaReleaseNative(JNIEnv* env, jobject self);
jboolean NolvaIsManaged(JNIEnv* env, jobject self);
void NolvaGetNoteStatus(JNIEnv* env, jobject self, jint noteId, jobject status);
jboolean NolvaGetNoteIsWatched(JNIEnv* env, jobject self, jint noteId, jobject status);

// The element operations of the plug-in.
enum NolvaElementOperation { NOLVA_CHECK_IN, NOLVA_CHECK_OUT, NOLVA_UNDO_CHECK_OUT };
void NolvaRunElementOperation(JNIEnv* env, jobject self, jintArray noteIds, NolvaElementOperation operation);
