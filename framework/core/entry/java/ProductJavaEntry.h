// The Designer plug-in's entries of a product: `invoke` runs the product on the database
// the plug-in names (by three strings, or by a context object whose getters give them),
// `prepare` tells the plug-in whether the product's hook is there. Each library's entry
// file exports them under its own Java class names.
#pragma once
#include <jni.h>

#include "core/entry/ProductEntry.h"

// The plug-in's window becomes the dialogs' parent; on a platform thread for the call, the
// database named by server, file path or replica id is resolved and, when it is, run with
// `noteId` to select. The text of the run's result block as a new Java string; empty when
// the run gave none or the database was not resolved.
jstring InvokeProduct(const ProductEntryDescriptor& product, JNIEnv* env, jstring server, jstring filePath,
                      jstring replicaId, NOTEID noteId);

// The same run with the note ids of a Java int[] handed to the product's workOnSelection as
// a platform id table (made and destroyed inside the bracket; none when it cannot be made).
// Always empty.
jstring InvokeProductWithSelection(const ProductEntryDescriptor& product, JNIEnv* env, jstring server,
                                   jstring filePath, jstring replicaId, jintArray noteIds);

// The same run with the database named by the context object's getServer, getDbName and
// getReplicaId (a getter that is missing or throws gives ""). Null when the database is
// not resolved; otherwise the result's text, empty when the run gave none.
jstring InvokeProductWithContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context);

// The plug-in's context object handed to a product's own work, which reads what it needs
// (databases, texts, the monitor) from it.
typedef KRVSTATUS (*ProductContextWorkProc)(JNIEnv* env, jobject context);
// The work inside the run bracket (RunProductBracket) on a platform thread, the plug-in's
// window as the parent. Always empty.
jstring InvokeProductOnContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context,
                               ProductContextWorkProc work);
// The work on a platform thread with the library's module state and the parent window but
// no run (a call that only reads or writes settings). Always empty.
jstring CallProductOnContext(const ProductEntryDescriptor& product, JNIEnv* env, jobject context,
                             ProductContextWorkProc work);

// True when the product's hook answered its ping.
jboolean PrepareProduct(const ProductEntryDescriptor& product);
