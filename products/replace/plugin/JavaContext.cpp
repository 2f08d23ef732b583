// Fields of the plug-in's context object.
#include "plugin/JavaContext.h"

#include "core/java/JavaStrings.h"

namespace {

// JNI signatures of the context's members.
constexpr char kStringSignature[] = "Ljava/lang/String;";
constexpr char kStringArraySignature[] = "[Ljava/lang/String;";

}  // namespace

// A null context leaves the class null. Field and Method then find nothing, so the getters return
// empty values and the setters do nothing.
CJavaContext::CJavaContext(JNIEnv* env, jobject context)
    : m_env(env), m_context(context), m_class(context ? env->GetObjectClass(context) : nullptr) {}

jfieldID CJavaContext::Field(const char* name, const char* signature) const {
  if (!m_class) return nullptr;
  jfieldID field = m_env->GetFieldID(m_class, name, signature);
  // A failed lookup raises NoSuchFieldError in Java. It is cleared because most JNI calls are not
  // allowed while an exception is pending; callers see only the null id.
  m_env->ExceptionClear();
  return field;
}

// Null stands both for a missing field and for a field that holds null, so callers cannot tell the
// two apart.
jobject CJavaContext::ObjectField(const char* name, const char* signature) const {
  jfieldID field = Field(name, signature);
  return field ? m_env->GetObjectField(m_context, field) : nullptr;
}

jint CJavaContext::Int(const char* name) const {
  jfieldID field = Field(name, "I");
  return field ? m_env->GetIntField(m_context, field) : 0;
}

bool CJavaContext::Boolean(const char* name) const {
  jfieldID field = Field(name, "Z");
  return field && m_env->GetBooleanField(m_context, field) == JNI_TRUE;
}

CKRVString CJavaContext::Text(const char* name) const {
  CKRVString text;
  return JStringToWholeString(text, m_env, static_cast<jstring>(ObjectField(name, kStringSignature)));
}

jobjectArray CJavaContext::TextArray(const char* name) const {
  return static_cast<jobjectArray>(ObjectField(name, kStringArraySignature));
}

std::vector<CKRVString> CJavaContext::Texts(const char* name) const {
  jobjectArray array = TextArray(name);
  std::vector<CKRVString> texts;
  // A missing or null array counts as length 0, because GetArrayLength must not be given null.
  const jsize count = array ? m_env->GetArrayLength(array) : 0;
  for (jsize index = 0; index < count; ++index) texts.push_back(JavaArrayText(m_env, array, index));
  return texts;
}

jintArray CJavaContext::IntArray(const char* name) const { return static_cast<jintArray>(ObjectField(name, "[I")); }

// Works like Field: the lookup's exception is cleared and null is the only sign of a missing
// method. The signature must match exactly, return type included.
jmethodID CJavaContext::Method(const char* name, const char* signature) const {
  if (!m_class) return nullptr;
  jmethodID method = m_env->GetMethodID(m_class, name, signature);
  m_env->ExceptionClear();
  return method;
}

void CJavaContext::SetText(const char* name, const CKRVString& value) const {
  if (jfieldID field = Field(name, kStringSignature))
    m_env->SetObjectField(m_context, field, StringToJString(m_env, value));
}

void CJavaContext::SetBoolean(const char* name, bool value) const {
  if (jfieldID field = Field(name, "Z")) m_env->SetBooleanField(m_context, field, value ? JNI_TRUE : JNI_FALSE);
}

void CJavaContext::SetTexts(const char* name, const std::vector<std::optional<CKRVString>>& values) const {
  jfieldID field = Field(name, kStringArraySignature);
  // Each step runs only when the one before it succeeded, so the single test of the array below
  // covers a missing field, a failed class lookup and a failed allocation.
  jclass stringClass = field ? m_env->FindClass("java/lang/String") : nullptr;
  jobjectArray array =
      stringClass ? m_env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr) : nullptr;
  if (!array) {
    m_env->ExceptionClear();
    return;
  }
  for (size_t index = 0; index < values.size(); ++index) {
    // The array was created with null in each slot, so skipping an absent entry is enough to leave
    // it null.
    if (!values[index]) continue;
    jstring text = StringToJString(m_env, *values[index]);
    m_env->SetObjectArrayElement(array, static_cast<jsize>(index), text);
    // Released per entry, so the number of live local references does not grow with the array.
    m_env->DeleteLocalRef(text);
  }
  // The field is set last, so the object keeps its old array until the new one is filled.
  m_env->SetObjectField(m_context, field, array);
}

CKRVString JavaArrayText(JNIEnv* env, jobjectArray array, jsize index) {
  CKRVString text;
  // Checking the range first avoids the exception Java would raise for a bad index.
  if (!array || index < 0 || index >= env->GetArrayLength(array)) return text;
  return JStringToWholeString(text, env, static_cast<jstring>(env->GetObjectArrayElement(array, index)));
}
