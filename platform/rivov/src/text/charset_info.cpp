// Builds the character-set infos and keeps one ICU converter per thread and set.
// Character lengths of converter-based sets are learnt once by asking ICU's own converter
// which byte sequences it takes as complete, so stepping always agrees with translation.
#include "charset_info.h"

#include <unicode/utf16.h>

#include <memory>
#include <mutex>

#include "native_charset.h"

namespace rivov {
namespace {

// Result of feeding ICU a byte sequence on its own.
enum class Probe { kComplete, kTruncated, kIllegal };

Probe ProbeBytes(UConverter* cnv, const uint8_t* bytes, size_t n) {
  UChar out[8];
  UChar* target = out;
  const char* source = reinterpret_cast<const char*>(bytes);
  UErrorCode err = U_ZERO_ERROR;
  ucnv_reset(cnv);
  ucnv_toUnicode(cnv, &target, out + 8, &source, source + n, nullptr, true, &err);
  if (err == U_TRUNCATED_CHAR_FOUND) return Probe::kTruncated;
  return U_SUCCESS(err) ? Probe::kComplete : Probe::kIllegal;
}

// Lengths learnt from the converter: one-byte characters, then two, then three.
// Illegal sequences step one byte so that the next byte is looked at on its own.
void LearnLengths(CharSetInfo* info, UConverter* cnv) {
  UConverterToUCallback old_action;
  const void* old_context;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, &old_action, &old_context, &err);
  for (int b0 = 0; b0 < 256; ++b0) {
    uint8_t bytes[2] = {static_cast<uint8_t>(b0), 0};
    if (ProbeBytes(cnv, bytes, 1) != Probe::kTruncated) {
      info->first[b0] = 1;
      continue;
    }
    info->first[b0] = CharSetInfo::kByNextByte;
    info->second_row[b0] = static_cast<uint8_t>(info->second.size());
    std::array<uint8_t, 256>& row = info->second.emplace_back();
    for (int b1 = 0; b1 < 256; ++b1) {
      bytes[1] = static_cast<uint8_t>(b1);
      switch (ProbeBytes(cnv, bytes, 2)) {
        case Probe::kComplete: row[b1] = 2; break;
        case Probe::kTruncated: row[b1] = 3; break;
        case Probe::kIllegal: row[b1] = 1; break;
      }
    }
  }
  ucnv_reset(cnv);
  ucnv_setToUCallBack(cnv, old_action, old_context, nullptr, nullptr, &err);
}

// UTF-8 lengths follow from the lead byte; stray continuation bytes step alone.
void Utf8Lengths(CharSetInfo* info) {
  for (int b = 0; b < 256; ++b) {
    uint8_t length = 1;
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) length = 3;
    else if (b >= 0xF0 && b <= 0xF4) length = 4;
    info->first[b] = length;
  }
}

struct Registry {
  std::mutex lock;
  std::vector<std::unique_ptr<CharSetInfo>> infos;  // never freed: handles stay valid
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The info of a converter-based set, built on first use; nullptr when ICU lacks it.
// Sets are kept under ICU's own name, so every alias of a set shares one info.
const CharSetInfo* FindOrBuild(uint16_t number, const std::string& converter) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(converter.c_str(), &err);
  if (U_FAILURE(err)) return nullptr;
  const std::string name = ucnv_getName(cnv, &err);
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  for (const auto& info : r.infos) {
    if (info->converter == name) {
      ucnv_close(cnv);
      return info.get();
    }
  }
  auto info = std::make_unique<CharSetInfo>();
  info->number = number;
  info->converter = name;
  info->index = r.infos.size();
  if (ucnv_getType(cnv) == UCNV_UTF8) Utf8Lengths(info.get());
  else LearnLengths(info.get(), cnv);
  ucnv_close(cnv);
  r.infos.push_back(std::move(info));
  return r.infos.back().get();
}

// Converters of the calling thread, closed when the thread ends.
struct ThreadConverters {
  std::vector<UConverter*> by_index;
  ~ThreadConverters() {
    for (UConverter* cnv : by_index)
      if (cnv) ucnv_close(cnv);
  }
};

UConverter* OpenConverter(const CharSetInfo& info) {
  UErrorCode err = U_ZERO_ERROR;
  UConverter* cnv = ucnv_open(info.converter.c_str(), &err);
  if (U_FAILURE(err)) return nullptr;
  // Characters the target set lacks become "?" rather than a control character.
  if (info.number == CHARSET_NATIVE) ucnv_setSubstChars(cnv, "?", 1, &err);
  return cnv;
}

}  // namespace

const CharSetInfo& LmbcsInfo() {
  static const CharSetInfo* info = FindOrBuild(CHARSET_LMBCS, "LMBCS-1");
  return *info;
}

const CharSetInfo& Utf8Info() {
  static const CharSetInfo* info = FindOrBuild(CHARSET_UTF8, "UTF-8");
  return *info;
}

const CharSetInfo& NativeInfo() {
  const CharSetInfo* info = FindOrBuild(CHARSET_NATIVE, NativeCharSetName());
  if (!info) info = FindOrBuild(CHARSET_NATIVE, kDefaultNativeCharSet);
  return *info;
}

UConverter* ThreadConverter(const CharSetInfo& info) {
  thread_local ThreadConverters cache;
  if (cache.by_index.size() <= info.index) cache.by_index.resize(info.index + 1, nullptr);
  UConverter*& cnv = cache.by_index[info.index];
  if (!cnv) cnv = OpenConverter(info);
  else ucnv_reset(cnv);
  return cnv;
}

uint32_t CountChars(const CharSetInfo& info, const uint8_t* text, uint32_t bytes, bool* cut) {
  uint32_t chars = 0;
  uint32_t at = 0;
  while (at < bytes) {
    uint32_t length = info.Length(text + at, bytes - at);
    if (length > bytes - at) break;
    at += length;
    ++chars;
  }
  *cut = at < bytes;
  return chars;
}

uint32_t WholeCharBytes(const CharSetInfo& info, const uint8_t* text, uint32_t bytes) {
  uint32_t at = 0;
  while (at < bytes) {
    uint32_t length = info.Length(text + at, bytes - at);
    if (length > bytes - at) break;
    at += length;
  }
  return at;
}

bool DecodeToUtf16(const CharSetInfo& info, const char* text, uint32_t bytes,
                   std::u16string* out) {
  out->clear();
  if (bytes == 0) return true;
  UConverter* cnv = ThreadConverter(info);
  if (!cnv) return false;
  // A byte rarely gives more than one UTF-16 unit; the buffer grows when one does.
  out->resize(static_cast<size_t>(bytes) + 2);
  const char* source = text;
  size_t written = 0;
  for (;;) {
    UChar* target = out->data() + written;
    UErrorCode err = U_ZERO_ERROR;
    // No flush: a cut last character stays inside the converter and is dropped.
    ucnv_toUnicode(cnv, &target, out->data() + out->size(), &source, text + bytes, nullptr,
                   false, &err);
    written = static_cast<size_t>(target - out->data());
    if (err != U_BUFFER_OVERFLOW_ERROR) {
      out->resize(written);
      return U_SUCCESS(err);
    }
    out->resize(out->size() * 2);
  }
}

bool EncodeFromUtf16(const CharSetInfo& info, const char16_t* text, size_t units,
                     std::string* out) {
  out->clear();
  if (units == 0) return true;
  UConverter* cnv = ThreadConverter(info);
  if (!cnv) return false;
  out->resize(units * static_cast<size_t>(ucnv_getMaxCharSize(cnv)) + 4);
  char* target = out->data();
  const UChar* source = text;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_fromUnicode(cnv, &target, out->data() + out->size(), &source, text + units, nullptr,
                   false, &err);
  out->resize(static_cast<size_t>(target - out->data()));
  return U_SUCCESS(err);
}

int32_t DecodeCodePoint(const CharSetInfo& info, const char* text, uint32_t length) {
  const uint8_t first = static_cast<uint8_t>(text[0]);
  if (length == 1 && first < 0x80) return first;
  UConverter* cnv = ThreadConverter(info);
  if (!cnv) return 0xFFFD;
  UChar units[8];
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(cnv, units, 8, text, static_cast<int32_t>(length), &err);
  if (U_FAILURE(err) || n <= 0) return 0xFFFD;
  UChar32 c;
  int32_t i = 0;
  U16_NEXT(units, i, n, c);
  return c;
}

}  // namespace rivov
