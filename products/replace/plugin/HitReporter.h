// The decision function of the plug-in's find-all searches: every chunk with matches is
// reported to the context's matchCallback (database index, design-element kind, note id,
// element name, matches in the chunk) and nothing is written, so no design changes.
#pragma once
#include <jni.h>

#include "run/SearchRun.h"

// The run's decision data in find-all mode.
struct HitReporterData {
  jint databaseIndex = 0;
  JNIEnv* env = nullptr;
  jobject context = nullptr;
  jmethodID matchCallback = nullptr;  // null: hits are counted but not reported
};

// The context's hit callback: "(database, kind, note id, name, count)".
constexpr char MATCH_CALLBACK_METHOD[] = "matchCallback";
constexpr char MATCH_CALLBACK_SIGNATURE[] = "(IIILjava/lang/String;I)V";

// Always 0. During the header and access-control passes kind and note id are 0 and the
// name is that of the pass.
KRVSTATUS ReportMatchToJava(int32_t kind, const CKRVString& text, MatchSegmentList& segments, SearchRun* run,
                            uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path);
