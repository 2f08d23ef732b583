// Hits of a find-all search, reported to Java.
#include "plugin/HitReporter.h"

#include "core/java/JavaStrings.h"
#include "design/notesets/NoteSet.h"
#include "richtext/location/LocationPath.h"
#include "rivov/note.h"

namespace {

// Kind, note id and name of what is searched.
struct HitSource {
  jint kind = 0;
  jint noteId = 0;
  CKRVString name;
};

HitSource SourceOf(const SearchRun& run) {
  HitSource source;
  // Without a current note the kind and id stay 0, and the name comes from the outermost location
  // entry, or stays empty when the location has none.
  if (!run.currentNote) {
    if (run.location && run.location->GetDepth() > 0) source.name = run.location->GetEntry(0).name;
    return source;
  }
  source.kind = run.currentDesignKind;
  NOTEID id = 0;
  NoteHeaderGet(run.currentNote, NOTE_FIELD_ID, &id);
  source.noteId = static_cast<jint>(id);
  if (run.currentEntry) GetEntryKindLabel(*run.currentEntry, ENTRY_LABEL_FIRST_NAME, &source.name);
  return source;
}

}  // namespace

KRVSTATUS ReportMatchToJava(int32_t, const CKRVString&, MatchSegmentList&, SearchRun* run, uint32_t, CKRVGrowBuffer*,
                            CKRVLocationPath*) {
  const auto* data = static_cast<const HitReporterData*>(run->decisionData);
  if (!data || !data->matchCallback) return 0;
  const HitSource source = SourceOf(*run);
  JNIEnv* env = data->env;
  jstring name = StringToJString(env, source.name);
  // Creating the string may leave an exception pending, and JNI does not allow a Java method to be
  // called in that state.
  env->ExceptionClear();
  env->CallVoidMethod(data->context, data->matchCallback, data->databaseIndex, source.kind, source.noteId, name,
                      static_cast<jint>(run->foundInChunk));
  // An exception thrown by the callback is dropped here, so it neither stops the search nor
  // disturbs the next JNI call.
  env->ExceptionClear();
  // Local references otherwise last until the native call returns, and would pile up over many
  // hits.
  if (name) env->DeleteLocalRef(name);
  return 0;
}
