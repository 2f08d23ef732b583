// Code-page conversion through ICU converters, and the locale answers of this machine.
#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "win/text.h"
#include "winnls.h"

namespace {

// Converts text between UTF-16 and Windows code pages and answers locale queries with fixed
// English values. Both API calls check their arguments, resolve symbolic pages such as CP_ACP to a
// number, convert the whole input into a temporary string and then hand it to the caller's buffer.
// UTF-8 goes through the functions in win/text.h, other pages through an ICU converter opened for
// that one call. The ANSI code page is the only shared state; it is atomic, so it can be changed
// while other threads convert.
std::atomic<UINT> g_ansiCodePage{1252};

// Other numbers pass through unchecked; an unknown one fails later, when no converter opens.
UINT Resolve(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_THREAD_ACP) return g_ansiCodePage.load();
  if (codePage == CP_OEMCP) return 437;
  return codePage;
}

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU knows Windows code pages under several alias families.
Converter OpenConverter(UINT codePage) {
  // Page 1252 is tried as "windows-1252", then as "cp1252". A fresh status is needed for each try,
  // because ICU calls do nothing once it holds a failure.
  for (const char* prefix : {"windows-", "cp"}) {
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = prefix + std::to_string(codePage);
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_SUCCESS(status) && converter) return converter;
  }
  return nullptr;
}

bool Convert(UINT codePage, std::u16string_view text, std::string& out, bool& usedDefault) {
  usedDefault = false;
  if (codePage == CP_UTF8) {
    out = win::ToUtf8(text);
    return true;
  }
  Converter converter = OpenConverter(codePage);
  if (!converter) return false;
  UErrorCode status = U_ZERO_ERROR;
  // The first pass stops at a character the page cannot hold. That is how a substitution is
  // detected, since ICU's substituting callback does not report one.
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  // Room for the worst case: 3 units at up to 2 bytes each give 3 * 2 + 1 = 7 bytes. The string is
  // cut to the real length at the end.
  out.assign(text.size() * static_cast<size_t>(ucnv_getMaxCharSize(converter.get())) + 1, '\0');
  const auto* src = reinterpret_cast<const UChar*>(text.data());
  int32_t n = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), src,
                              static_cast<int32_t>(text.size()), &status);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
    usedDefault = true;
    // The failure must be cleared, or the ICU calls of the second pass would return at once.
    status = U_ZERO_ERROR;
    ucnv_reset(converter.get());
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    // Converts again from the start and overwrites the partial output of the first pass.
    n = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), src,
                        static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
  out.resize(static_cast<size_t>(n));
  return true;
}

// There is no flag for replaced input here: ICU's default callback substitutes invalid bytes, so
// they do not make the call fail.
bool Convert(UINT codePage, std::string_view text, std::u16string& out) {
  if (codePage == CP_UTF8) {
    out = win::ToUtf16(text);
    return true;
  }
  Converter converter = OpenConverter(codePage);
  if (!converter) return false;
  UErrorCode status = U_ZERO_ERROR;
  out.assign(text.size() * 2 + 1, u'\0');
  const int32_t n = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                  text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) return false;
  out.resize(static_cast<size_t>(n));
  return true;
}

// Delivers a converted text the Windows way: the size needed for an output size of 0,
// else the units written, or 0 with ERROR_INSUFFICIENT_BUFFER when they do not fit.
template <typename Char>
int Deliver(const std::basic_string<Char>& text, Char* out, int outSize) {
  const int needed = static_cast<int>(text.size());
  // Tested before the pointer, so a size query may pass a null buffer.
  if (outSize == 0) return needed;
  if (!out || outSize < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(Char));
  return needed;
}

// "ab" with length -1 gives 3. An explicit length is taken as it is, so the output is
// NUL-terminated only if the input range includes the NUL.
template <typename Char>
size_t InputLength(const Char* text, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t n = 0;
  while (text[n]) ++n;
  return n + 1;  // -1 converts the terminating NUL as well
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR out, int outSize) {
  // A length of 0 is an error, not an empty conversion, which leaves a result of 0 to mean
  // failure.
  if (!text || outSize < 0 || length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string wide;
  if (!Convert(Resolve(codePage), std::string_view(text, InputLength(text, length)), wide)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Deliver(wide, out, outSize);
}

// The caller's default character is ignored; "?" stands in for what the page cannot hold.
int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR,
                        LPBOOL usedDefault) {
  if (!text || outSize < 0 || length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string bytes;
  bool substituted = false;
  if (!Convert(Resolve(codePage), std::u16string_view(text, InputLength(text, length)), bytes, substituted)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Set before delivery, so it is also valid after a size query or when the buffer is too small.
  if (usedDefault) *usedDefault = substituted ? TRUE : FALSE;
  return Deliver(bytes, out, outSize);
}

UINT GetACP(void) { return g_ansiCodePage.load(); }
UINT GetOEMCP(void) { return 437; }
LANGID GetUserDefaultLangID(void) { return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT); }
LANGID GetSystemDefaultLangID(void) { return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT); }
LCID GetUserDefaultLCID(void) { return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT); }

// The locale argument is ignored. "en" needs 3 units, and an outSize of 0 returns that count.
int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR out, int outSize) {
  std::u16string answer;
  switch (type) {
    case LOCALE_IDEFAULTANSICODEPAGE: answer = win::ToUtf16(std::to_string(GetACP())); break;
    case LOCALE_IDEFAULTCODEPAGE: answer = win::ToUtf16(std::to_string(GetOEMCP())); break;
    case LOCALE_SDECIMAL: answer = u"."; break;
    case LOCALE_STHOUSAND: answer = u","; break;
    case LOCALE_SENGLANGUAGE: answer = u"English"; break;
    case LOCALE_SISO639LANGNAME: answer = u"en"; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
  answer.push_back(u'\0');  // the count includes the NUL
  return Deliver(answer, out, outSize);
}

namespace win {

// Storing CP_ACP itself would make Resolve return a symbolic value instead of a real page, so it
// restores the default.
void SetAnsiCodePage(UINT codePage) { g_ansiCodePage = codePage == CP_ACP ? 1252 : codePage; }

// An empty result can mean empty input or a page without a converter.
std::string FromWide(UINT codePage, std::u16string_view text) {
  std::string out;
  bool substituted = false;
  return Convert(Resolve(codePage), text, out, substituted) ? out : std::string();
}

std::u16string ToWide(UINT codePage, std::string_view text) {
  std::u16string out;
  return Convert(Resolve(codePage), text, out) ? out : std::u16string();
}

}  // namespace win
