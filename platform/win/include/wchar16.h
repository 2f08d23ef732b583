// The wide C runtime over UTF-16 (char16_t) text: the calls the suite's code makes on
// wide strings, under their C names in namespace win (wchar_t is 32-bit here and never
// used; overloading the global names would disturb the standard library's own uses).
// Formatting follows the Windows rules: in wide formats %s is a wide string, %S and %hs
// narrow ones.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#include "win/api.h"
#include "win/text.h"

namespace win {

// Lengths, copies and comparisons (ordinal; the "i" forms fold ASCII case only).
inline size_t wcslen(const char16_t* s) { return WideLength(s); }
inline int wcscmp(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) ++a, ++b;
  return static_cast<int>(*a) - static_cast<int>(*b);
}
inline int wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n > 0; --n, ++a, ++b)
    if (*a != *b || !*a) return static_cast<int>(*a) - static_cast<int>(*b);
  return 0;
}
WIN_EXPORT int _wcsicmp(const char16_t* a, const char16_t* b);
WIN_EXPORT int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n);
inline const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
inline const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
inline const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  const size_t n = wcslen(sub);
  for (; *s; ++s)
    if (wcsncmp(s, sub, n) == 0) return s;
  return n == 0 ? s : nullptr;
}
// Copies at most n characters and always terminates (the count includes the NUL).
inline char16_t* wcsncpy_s(char16_t* out, size_t size, const char16_t* in) {
  if (!out || size == 0) return out;
  size_t i = 0;
  for (; i + 1 < size && in && in[i]; ++i) out[i] = in[i];
  out[i] = 0;
  return out;
}

// Numbers: the longest valid prefix ("C" locale); 0 and end = text when there is none.
WIN_EXPORT double wcstod(const char16_t* text, char16_t** end);
WIN_EXPORT long wcstol(const char16_t* text, char16_t** end, int base);
WIN_EXPORT unsigned long wcstoul(const char16_t* text, char16_t** end, int base);
inline int _wtoi(const char16_t* text) { return static_cast<int>(wcstol(text, nullptr, 10)); }

// Classification of the C runtime's wide classes: printable is letters, digits,
// punctuation and blanks, never a control character (line breaks and tabs included).
WIN_EXPORT int iswprint(char16_t c);
WIN_EXPORT int iswspace(char16_t c);
WIN_EXPORT int iswdigit(char16_t c);
WIN_EXPORT int iswalpha(char16_t c);
WIN_EXPORT char16_t towupper(char16_t c);
WIN_EXPORT char16_t towlower(char16_t c);

// Formatting into a buffer of size characters (NUL included); -1 when it does not fit.
// %n is refused. Integer sizes: h, l, ll, I64, I, z.
WIN_EXPORT int vswprintf(char16_t* buffer, size_t size, const char16_t* format, va_list args);
inline int swprintf(char16_t* buffer, size_t size, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vswprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

// Files by Windows path and a wide mode ("rt", "wb", "a+").
WIN_EXPORT FILE* _wfopen(const char16_t* path, const char16_t* mode);

// The whole formatted text, however long.
WIN_EXPORT std::u16string FormatWide(const char16_t* format, va_list args);

}  // namespace win
