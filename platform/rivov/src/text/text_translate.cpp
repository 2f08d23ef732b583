// TextTranslate: every mode decodes its input to UTF-16, optionally maps it (case, accents)
// and encodes it into the output set, through ICU. The output holds whole characters only.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstring>

#include "charset_info.h"

namespace {

enum class Set { kLmbcs, kNative, kUtf8, kUtf16 };
enum class Mapping { kNone, kUpper, kLower, kNoAccents };

struct ModeRule {
  uint16_t mode;
  Set input;
  Mapping mapping;
  Set output;
};

const ModeRule kModes[] = {
    {TRANSLATE_NATIVE_TO_LMBCS, Set::kNative, Mapping::kNone, Set::kLmbcs},
    {TRANSLATE_LMBCS_TO_NATIVE, Set::kLmbcs, Mapping::kNone, Set::kNative},
    {TRANSLATE_UPPER, Set::kLmbcs, Mapping::kUpper, Set::kLmbcs},
    {TRANSLATE_LOWER, Set::kLmbcs, Mapping::kLower, Set::kLmbcs},
    {TRANSLATE_REMOVE_ACCENTS, Set::kLmbcs, Mapping::kNoAccents, Set::kLmbcs},
    {TRANSLATE_LMBCS_TO_UTF16, Set::kLmbcs, Mapping::kNone, Set::kUtf16},
    {TRANSLATE_LMBCS_TO_UTF8, Set::kLmbcs, Mapping::kNone, Set::kUtf8},
    {TRANSLATE_UTF16_TO_LMBCS, Set::kUtf16, Mapping::kNone, Set::kLmbcs},
    {TRANSLATE_UTF8_TO_LMBCS, Set::kUtf8, Mapping::kNone, Set::kLmbcs},
};

const ModeRule* FindMode(uint16_t mode) {
  for (const ModeRule& rule : kModes)
    if (rule.mode == mode) return &rule;
  return nullptr;
}

const CharSetInfo& InfoOf(Set set) {
  switch (set) {
    case Set::kNative: return rivov::NativeInfo();
    case Set::kUtf8: return rivov::Utf8Info();
    default: return rivov::LmbcsInfo();
  }
}

// The per-call limit: at most 10000 characters (UTF-16: units) of input. A character never
// decodes to fewer UTF-16 units than one, so `units` at or below the limit settles it
// without counting.
bool WithinLimit(Set set, const void* input, uint32_t bytes, size_t units) {
  if (units <= TEXT_MAX_CHARS_PER_CALL) return true;
  if (set == Set::kUtf16) return false;
  bool cut = false;
  return rivov::CountChars(InfoOf(set), static_cast<const uint8_t*>(input), bytes, &cut) <=
         TEXT_MAX_CHARS_PER_CALL;
}

// The input as UTF-16 units, in `storage` unless it can be read in place.
bool ReadInput(Set set, const void* input, uint32_t bytes, std::u16string* storage,
               const char16_t** units, size_t* count) {
  if (set != Set::kUtf16) {
    if (!rivov::DecodeToUtf16(InfoOf(set), static_cast<const char*>(input), bytes, storage))
      return false;
    *units = storage->data();
    *count = storage->size();
    return true;
  }
  *count = bytes / 2;
  if (reinterpret_cast<uintptr_t>(input) % alignof(char16_t) == 0) {
    *units = static_cast<const char16_t*>(input);
    return true;
  }
  storage->resize(*count);
  std::memcpy(storage->data(), input, *count * 2);
  *units = storage->data();
  return true;
}

// Canonical decomposition without its nonspacing marks, recomposed.
bool RemoveAccents(const char16_t* units, size_t count, std::u16string* out) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&err);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&err);
  if (U_FAILURE(err)) return false;
  std::u16string decomposed(count * 4 + 4, u'\0');
  int32_t n = unorm2_normalize(nfd, units, static_cast<int32_t>(count), decomposed.data(),
                               static_cast<int32_t>(decomposed.size()), &err);
  if (U_FAILURE(err)) return false;
  std::u16string kept;
  kept.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n;) {
    UChar32 c;
    U16_NEXT(decomposed.data(), i, n, c);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    if (U_IS_BMP(c)) kept.push_back(static_cast<char16_t>(c));
    else kept.append({U16_LEAD(c), U16_TRAIL(c)});
  }
  out->resize(kept.size() + 4);
  n = unorm2_normalize(nfc, kept.data(), static_cast<int32_t>(kept.size()), out->data(),
                       static_cast<int32_t>(out->size()), &err);
  if (U_FAILURE(err)) return false;
  out->resize(static_cast<size_t>(n));
  return true;
}

// Case mapping in the root locale; the result may be longer than the input ("ß" -> "SS").
bool MapCase(Mapping mapping, const char16_t* units, size_t count, std::u16string* out) {
  auto map = mapping == Mapping::kUpper ? u_strToUpper : u_strToLower;
  out->resize(count * 3 + 4);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = map(out->data(), static_cast<int32_t>(out->size()), units,
                  static_cast<int32_t>(count), "", &err);
  if (U_FAILURE(err)) return false;
  out->resize(static_cast<size_t>(n));
  return true;
}

bool ApplyMapping(Mapping mapping, const char16_t** units, size_t* count,
                  std::u16string* storage) {
  if (mapping == Mapping::kNone) return true;
  bool ok = mapping == Mapping::kNoAccents ? RemoveAccents(*units, *count, storage)
                                           : MapCase(mapping, *units, *count, storage);
  *units = storage->data();
  *count = storage->size();
  return ok;
}

// UTF-16 output: as many units as fit, never half a surrogate pair; two NULs when they fit.
uint32_t WriteUtf16(const char16_t* units, size_t count, void* output, uint32_t size) {
  size_t fit = size / 2;
  if (count > fit) {
    count = fit;
    if (count > 0 && U16_IS_LEAD(units[count - 1])) --count;
  }
  std::memcpy(output, units, count * 2);
  const uint32_t written = static_cast<uint32_t>(count * 2);
  if (written + 2 <= size) std::memset(static_cast<char*>(output) + written, 0, 2);
  return written;
}

// Byte output straight from ICU; when it overflows, cut back to the last whole character.
uint32_t WriteBytes(Set set, const char16_t* units, size_t count, void* output,
                    uint32_t size) {
  const CharSetInfo& info = InfoOf(set);
  UConverter* cnv = rivov::ThreadConverter(info);
  if (!cnv) return 0;
  char* begin = static_cast<char*>(output);
  char* target = begin;
  const UChar* source = units;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_fromUnicode(cnv, &target, begin + size, &source, units + count, nullptr, false, &err);
  uint32_t written = static_cast<uint32_t>(target - begin);
  if (err == U_BUFFER_OVERFLOW_ERROR)
    written = rivov::WholeCharBytes(info, reinterpret_cast<const uint8_t*>(begin), written);
  else if (U_FAILURE(err))
    return 0;
  if (written < size) begin[written] = '\0';
  return written;
}

// LMBCS to UTF-16 decodes straight into an aligned output: the common path, kept short.
bool DecodeInPlace(const void* input, uint32_t bytes, void* output, uint32_t size,
                   uint32_t* written) {
  if (reinterpret_cast<uintptr_t>(output) % alignof(char16_t) != 0) return false;
  UConverter* cnv = rivov::ThreadConverter(rivov::LmbcsInfo());
  if (!cnv) return false;
  UChar* begin = static_cast<UChar*>(output);
  UChar* target = begin;
  const char* source = static_cast<const char*>(input);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_toUnicode(cnv, &target, begin + size / 2, &source, source + bytes, nullptr, false, &err);
  if (U_FAILURE(err) && err != U_BUFFER_OVERFLOW_ERROR) return false;
  if (err == U_BUFFER_OVERFLOW_ERROR && target > begin && U16_IS_LEAD(target[-1])) --target;
  *written = static_cast<uint32_t>(target - begin) * 2;
  if (*written + 2 <= size) *target = 0;
  // A full output says nothing about the characters left unread: count them.
  const size_t units = err == U_BUFFER_OVERFLOW_ERROR ? SIZE_MAX : *written / 2;
  if (!WithinLimit(Set::kLmbcs, input, bytes, units)) *written = 0;
  return true;
}

}  // namespace

RIVOV_API uint32_t TextTranslate(uint16_t mode, const void* input, uint32_t input_bytes,
                                 void* output, uint32_t output_size) {
  const ModeRule* rule = FindMode(mode);
  if (!rule || !output || (!input && input_bytes)) return 0;
  if (input_bytes == 0) {
    if (output_size >= 2) std::memset(output, 0, 2);
    return 0;
  }
  uint32_t written = 0;
  if (mode == TRANSLATE_LMBCS_TO_UTF16 &&
      DecodeInPlace(input, input_bytes, output, output_size, &written))
    return written;

  thread_local std::u16string decoded;
  thread_local std::u16string mapped;
  const char16_t* units = nullptr;
  size_t count = 0;
  if (!ReadInput(rule->input, input, input_bytes, &decoded, &units, &count)) return 0;
  if (!WithinLimit(rule->input, input, input_bytes, count)) return 0;
  if (!ApplyMapping(rule->mapping, &units, &count, &mapped)) return 0;
  if (rule->output == Set::kUtf16) return WriteUtf16(units, count, output, output_size);
  return WriteBytes(rule->output, units, count, output, output_size);
}
