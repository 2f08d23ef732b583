// The Designer plug-in's entries of a product: `invoke` runs the product on the database
// the plug-in names, `prepare` tells the plug-in whether the product's hook is there. Each
// library's entry file exports them under its own Java class names.
#pragma once
#include <jni.h>

#include "core/entry/ProductEntry.h"

// The plug-in's window becomes the dialogs' parent; on a platform thread for the call, the
// database named by server, file path or replica id is resolved and, when it is, run with
// `noteId` to select. Always a new empty Java string.
jstring InvokeProduct(const ProductEntryDescriptor& product, JNIEnv* env, jstring server, jstring filePath,
                      jstring replicaId, NOTEID noteId);

// True when the product's hook answered its ping.
jboolean PrepareProduct(const ProductEntryDescriptor& product);
