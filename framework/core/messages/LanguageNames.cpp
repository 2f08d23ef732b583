// Language and region codes and the framework messages that name them.
#include "core/messages/LanguageNames.h"

#include <cstring>
#include <iterator>

#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"

namespace {

// Codes in the order of their messages; Konkani (68461) sits between "kk" and "ko" and is
// reached only through the tag "x-KOK".
const char* const kLanguageCodes[] = {
    "af", "sq", "ar", "bg", "be", "ca", "zh", "hr", "cs", "da", "nl", "en", "et", "fi", "fr", "de", "el", "gu",
    "he", "hi", "hu", "is", "id", "it", "ja", "kk", nullptr, "ko", "lv", "lt", "mk", "ms", "mt", "mr", "no", "nb",
    "nn", "pl", "pt", "ro", "ru", "sr", "sk", "sl", "es", "sv", "ta", "te", "th", "tr", "uk", "vi"};

// A code's index is its offset from MSG_REGION_FIRST: "DZ" at 0 gives 68487 and "US" at 57 gives
// 68544. Inserting or moving a code shifts the names of the codes after it.
const char* const kRegionCodes[] = {
    "DZ", "AR", "AU", "AT", "BH", "BE", "BO", "BR", "CA", "CL", "CN", "CO", "CR", "DO", "EC", "SV",
    "EG", "FR", "DE", "GT", "HN", "HK", "IN", "IT", "IE", "JM", "JO", "KW", "LB", "LI", "LU", "MO",
    "MX", "MD", "MA", "NL", "NZ", "NI", "OM", "PA", "PY", "PE", "PH", "PT", "PR", "QA", "RO", "SA",
    "SG", "ZA", "ES", "CH", "SY", "TW", "TN", "AE", "GB", "US", "UY", "VE", "YE"};

// Scans the table for the first two bytes of the code and adds the index found to `firstId`: "en"
// sits at 11 among the languages, so its name is message 68435 + 11 = 68446.
template <size_t N>
CKRVString CodeDisplayName(const CKRVString& code, const char* const (&codes)[N], KRVSTATUS firstId) {
  if (code.GetLength() >= 2) {
    for (size_t index = 0; index < N; ++index) {
      // The empty slot keeps later codes aligned with their ids and must be skipped before memcmp
      // reads it. The comparison is case-sensitive, so "EN" is not found.
      if (codes[index] && std::memcmp(codes[index], code.GetText(), 2) == 0) {
        CKRVString name;
        // When the message has no text, the loop ends and the code itself is returned, not the
        // "Undef" text left in `name`.
        if (LoadMessageString(firstId + static_cast<KRVSTATUS>(index), &name) == 0) return name;
        break;
      }
    }
  }
  return code;
}

bool EqualNoCase(const CKRVString& text, const char* other) {
  return CompareText(text.GetText(), static_cast<uint32_t>(text.GetLength()), other,
                     static_cast<uint32_t>(std::strlen(other)), COMPARE_TEXT_NOCASE) == 0;
}

}  // namespace

CKRVString LanguageDisplayName(const CKRVString& code) {
  return CodeDisplayName(code, kLanguageCodes, MSG_LANGUAGE_FIRST);
}

CKRVString RegionDisplayName(const CKRVString& code) { return CodeDisplayName(code, kRegionCodes, MSG_REGION_FIRST); }

CKRVString LanguageTagDisplayName(const CKRVString& tag) {
  // Tested first because the third character of this tag is "K", not "-", so the checks below
  // would return it unchanged.
  if (EqualNoCase(tag, "x-KOK")) {
    CKRVString name;
    LoadMessageString(MSG_LANGUAGE_KONKANI, &name);
    return name;
  }
  uint32_t chars = 0;
  CountTextChars(tag.GetText(), static_cast<uint32_t>(tag.GetLength()), &chars, NativeCharSetInfo());
  if (chars == 2) return LanguageDisplayName(tag);
  // Accepts only the five-character shape of "en-US"; a longer tag such as "zh-Hans" comes back as
  // it is.
  if (chars != 5 || !EqualNoCase(tag.Mid(2, 1), "-")) return tag;
  // The result is the language name with the region name in parentheses and no space between. Each
  // half falls back separately, so an unlisted region shows as its code.
  CKRVString name = LanguageDisplayName(tag.Mid(0, 2));
  name.Append(CKRVString("("));
  name.Append(RegionDisplayName(tag.Mid(3, 2)));
  name.Append(CKRVString(")"));
  return name;
}
