// The plug-in's status object for one element: its source-control state, whether it
// changed since it was checked out, its owner, check-out comment and the two times, set
// by field name and type on the object's own class.
#pragma once
#include <jni.h>

#include "design/notesets/DIEntry.h"
#include "engine/state/SourceControlEngine.h"

// The status object's fields.
constexpr char NOLVA_STATUS_STATE[] = "state";        // "I": 0 in, 1 mine, 2 another's
constexpr char NOLVA_STATUS_MODIFIED[] = "modified";  // "Z"
constexpr char NOLVA_STATUS_OWNER[] = "owner";        // the text fields, each a String
constexpr char NOLVA_STATUS_COMMENT[] = "comment";
constexpr char NOLVA_STATUS_MODIFIED_TIME[] = "modifiedTime";
constexpr char NOLVA_STATUS_CHECKED_OUT_TIME[] = "checkedOutTime";

void FillStatusObject(JNIEnv* env, jobject status, const SourceControlEngine& engine, const CKRVDIEntry& entry);
