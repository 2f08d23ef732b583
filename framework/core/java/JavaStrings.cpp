// Java string conversions through the platform's UTF-16 translation.
#include "core/java/JavaStrings.h"

#include <string>

#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/text.h"

namespace {

// Bytes the LMBCS form of one UTF-16 unit may take at most.
constexpr uint32_t LMBCS_BYTES_PER_UNIT = 3;

// The LMBCS of the first `units` units of `chars` (a whole number of characters) into
// `buffer`; its length, or 0 when the translation failed.
uint32_t TranslatePrefix(const jchar* chars, uint32_t units, char* buffer, uint32_t size) {
  return units == 0 ? 0 : TextTranslate(TRANSLATE_UTF16_TO_LMBCS, chars, units * sizeof(jchar), buffer, size);
}

// The longest run of whole characters at the start of `chars` whose LMBCS fits `limit`
// bytes (LMBCS encodes each character on its own, so the length grows with the run).
// A surrogate pair is never split, even where LMBCS would store its halves apart.
uint32_t UnitsThatFit(const jchar* chars, uint32_t units, uint32_t limit) {
  char scratch[JAVA_STRING_BUFFER_BYTES * LMBCS_BYTES_PER_UNIT + 2];
  uint32_t low = 0, high = Utf16PieceUnits(chars, units, limit);  // every unit gives a byte or more
  while (low < high) {
    const uint32_t middle = Utf16PieceUnits(chars, units, low + (high - low + 1) / 2);
    if (middle <= low) break;
    if (TranslatePrefix(chars, middle, scratch, sizeof scratch) <= limit) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

CKRVString& JStringToString(CKRVString& out, JNIEnv* env, jstring text) {
  char buffer[JAVA_STRING_BUFFER_BYTES * LMBCS_BYTES_PER_UNIT + 2] = {};
  if (env && text) {
    const uint32_t units = static_cast<uint32_t>(env->GetStringLength(text));
    if (const jchar* chars = env->GetStringChars(text, nullptr)) {
      const uint32_t taken = UnitsThatFit(chars, units, JAVA_STRING_BUFFER_BYTES - 1);
      buffer[TranslatePrefix(chars, taken, buffer, sizeof buffer)] = '\0';
      env->ReleaseStringChars(text, chars);
    }
  }
  out.AssignCString(buffer);
  return out;
}

CKRVString& JStringToWholeString(CKRVString& out, JNIEnv* env, jstring text) {
  std::u16string wide;
  if (env && text) {
    const jsize units = env->GetStringLength(text);
    if (const jchar* chars = env->GetStringChars(text, nullptr)) {
      wide.assign(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(units));
      env->ReleaseStringChars(text, chars);
    }
  }
  out = FromWideString(wide);
  return out;
}

jstring StringToJString(JNIEnv* env, const CKRVString& text) {
  std::u16string wide;
  TextToWide(wide, text.GetText(), -1);
  return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}
