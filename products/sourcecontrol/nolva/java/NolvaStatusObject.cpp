// Filling the status object; a field the class lacks is skipped.
#include "nolva/java/NolvaStatusObject.h"

#include "core/items/IdentifierText.h"
#include "core/java/JavaStrings.h"
#include "rivov/time.h"

namespace {

jfieldID Field(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  jfieldID field = env->GetFieldID(cls, name, signature);
  // A missing field leaves a Java error pending, which would disturb the JNI calls for the fields
  // that follow.
  if (!field) env->ExceptionClear();
  return field;
}

void SetString(JNIEnv* env, jobject object, jclass cls, const char* name, jstring value) {
  if (jfieldID field = Field(env, cls, name, "Ljava/lang/String;")) env->SetObjectField(object, field, value);
}

// The time as text; null when it cannot be written.
jstring TimeString(JNIEnv* env, const TIMEDATE& time) {
  CKRVString text;
  // The null is stored like any other value, so a time that cannot be written replaces an old text
  // in the object.
  return FormatTimeDateText(time, text) == 0 ? StringToJString(env, text) : nullptr;
}

}  // namespace

void FillStatusObject(JNIEnv* env, jobject status, const SourceControlEngine& engine, const CKRVDIEntry& entry) {
  jclass cls = status ? env->GetObjectClass(status) : nullptr;
  if (!cls) return;
  // Stays 0 when the classification sets nothing.
  int state = 0;
  engine.ClassifyOwner(entry.Owner, &state);
  // Strictly later counts: a change at 10:05 against a control time of 10:00 gives true, while
  // equal times give false.
  const bool modified = TimeCompare(&entry.LastModified, &entry.ControlTime) > 0;
  if (jfieldID field = Field(env, cls, NOLVA_STATUS_STATE, "I")) env->SetIntField(status, field, state);
  if (jfieldID field = Field(env, cls, NOLVA_STATUS_MODIFIED, "Z")) env->SetBooleanField(status, field, modified);
  // Owner and comment are set whatever the state, so an element that is checked in still has both
  // fields overwritten.
  SetString(env, status, cls, NOLVA_STATUS_OWNER, StringToJString(env, entry.Owner));
  SetString(env, status, cls, NOLVA_STATUS_COMMENT, StringToJString(env, entry.CheckOutComment));
  SetString(env, status, cls, NOLVA_STATUS_MODIFIED_TIME, TimeString(env, entry.LastModified));
  SetString(env, status, cls, NOLVA_STATUS_CHECKED_OUT_TIME, TimeString(env, entry.CheckOutTime));
}
