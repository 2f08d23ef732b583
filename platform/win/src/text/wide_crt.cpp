// The wide C runtime on UTF-16: numbers, classes, formatting and file opening.
#include "wchar16.h"

#include <unicode/uchar.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "win/text.h"

namespace {

// Adds 32 to the letters A to Z, so u'K' (75) becomes u'k' (107). Every other unit passes through
// unchanged, which keeps the comparisons below independent of the locale.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// The ASCII prefix of a text, where every number conversion ends anyway.
std::string AsciiPrefix(const char16_t* text) {
  // One char goes out for each UTF-16 unit taken in, so an offset in the result is also the offset
  // in the text; ParsePrefix counts on that. A null text gives an empty string.
  std::string out;
  for (; text && *text && *text < 0x80; ++text) out += static_cast<char>(*text);
  return out;
}

// Made once on first use and kept for the life of the process. It keeps '.' as the decimal point
// in wcstod whatever setlocale has chosen.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return c;
}

template <typename T, typename Parse>
T ParsePrefix(const char16_t* text, char16_t** end, Parse parse) {
  const std::string ascii = AsciiPrefix(text);
  char* stop = nullptr;
  const T value = parse(ascii.c_str(), &stop);
  // The number of characters the parser used is carried over to the wide text: for u"42é" the copy
  // is "42", the parser stops after 2, and the end becomes text + 2. When no number is found, it
  // is text itself.
  if (end) *end = const_cast<char16_t*>(text) + (stop - ascii.c_str());
  return value;
}

}  // namespace

namespace win {

int _wcsicmp(const char16_t* a, const char16_t* b) {
  while (*a && FoldAscii(*a) == FoldAscii(*b)) ++a, ++b;
  // A shorter b already counts as a difference, so neither text is read past its terminator. "abc"
  // against "ABD" gives 99 - 100 = -1.
  return static_cast<int>(FoldAscii(*a)) - static_cast<int>(FoldAscii(*b));
}

int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
  // A shared terminator ends the walk early with a difference of 0; an n of 0 reads nothing and
  // also gives 0.
  for (; n > 0; --n, ++a, ++b)
    if (FoldAscii(*a) != FoldAscii(*b) || !*a) return static_cast<int>(FoldAscii(*a)) - static_cast<int>(FoldAscii(*b));
  return 0;
}

double wcstod(const char16_t* text, char16_t** end) {
  return ParsePrefix<double>(text, end, [](const char* s, char** stop) { return strtod_l(s, stop, CLocale()); });
}

long wcstol(const char16_t* text, char16_t** end, int base) {
  return ParsePrefix<long>(text, end, [base](const char* s, char** stop) { return std::strtol(s, stop, base); });
}

unsigned long wcstoul(const char16_t* text, char16_t** end, int base) {
  return ParsePrefix<unsigned long>(text, end,
                                    [base](const char* s, char** stop) { return std::strtoul(s, stop, base); });
}

int iswprint(char16_t c) {
  // Controls are refused first because u_isblank accepts the tab, which must not count as
  // printable.
  if (u_iscntrl(c)) return 0;
  return u_isalpha(c) || u_isdigit(c) || u_ispunct(c) || u_isblank(c) ||
         (U_GET_GC_MASK(c) & U_GC_S_MASK) != 0;  // symbols count as punctuation
}

int iswspace(char16_t c) { return u_isUWhiteSpace(c) ? 1 : 0; }
int iswdigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int iswalpha(char16_t c) { return u_isalpha(c) ? 1 : 0; }
// A mapping that does not fit into one UTF-16 unit leaves the character as it was.
char16_t towupper(char16_t c) { return static_cast<char16_t>(u_toupper(c) > 0xFFFF ? c : u_toupper(c)); }
char16_t towlower(char16_t c) { return static_cast<char16_t>(u_tolower(c) > 0xFFFF ? c : u_tolower(c)); }

// Walks the format; each conversion's flags, width and precision go to snprintf with the
// argument read at the size the length modifier names.
std::u16string FormatWide(const char16_t* format, va_list args) {
  std::u16string out;
  for (const char16_t* p = format; p && *p; ++p) {
    if (*p != u'%') {
      out += *p;
      continue;
    }
    if (p[1] == u'%') {
      out += u'%';
      ++p;
      continue;
    }
    std::string directive = "%";
    // The loop tests *p before strchr because strchr also finds the terminating zero, which would
    // carry the loop past the end of the format.
    ++p;
    while (*p && std::strchr("-+ #0", static_cast<char>(*p))) directive += static_cast<char>(*p++);
    for (int part = 0; part < 2; ++part) {  // width, then precision
      if (part == 1) {
        if (*p != u'.') break;
        directive += static_cast<char>(*p++);
      }
      if (*p == u'*') {
        // The star is replaced by its number, so "%*d" with 5 becomes "%5d"; a width of -5 becomes
        // "%-5d", which aligns left as printf demands. Stars take their arguments before the value
        // does.
        directive += std::to_string(va_arg(args, int));
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') directive += static_cast<char>(*p++);
      }
    }
    enum class Size { Default, Short, Long, LongLong, Pointer } size = Size::Default;
    bool narrowText = false;
    if (*p == u'h') { size = Size::Short; narrowText = true; ++p; if (*p == u'h') ++p; }
    else if (*p == u'l') { size = Size::Long; ++p; if (*p == u'l') { size = Size::LongLong; ++p; } }
    else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { size = Size::LongLong; p += 3; }
    else if (*p == u'I' || *p == u'z') { size = Size::Pointer; ++p; }
    const char16_t conversion = *p;
    // A format that ends inside a directive stops here: "50%" gives "50". Going on would let the
    // loop's ++p step over the terminator.
    if (!conversion) break;
    char buffer[512];
    switch (conversion) {
      case u's':
      case u'S': {
        // Wide by default; %S and %hs are narrow (UTF-8) texts.
        std::u16string text;
        if (conversion == u'S' || narrowText) {
          const char* s = va_arg(args, const char*);
          text = ToUtf16(s ? s : "(null)");
        } else {
          const char16_t* s = va_arg(args, const char16_t*);
          text = s ? std::u16string(WideView(s)) : u"(null)";
        }
        // Width and precision count characters: apply them here.
        const auto dot = directive.find('.');
        // The leading "0" lets a bare "." parse as precision 0, since stoul throws without a
        // digit. "%.3s" with "abcdef" keeps "abc".
        if (dot != std::string::npos) text = text.substr(0, std::stoul("0" + directive.substr(dot + 1)));
        // The search starts at a nonzero digit to skip the 0 flag, and a digit after the dot
        // belongs to the precision. "%-08.3s" therefore has width 8, and "%.3s" has width 0.
        const size_t digits = directive.find_first_of("123456789");
        const size_t width = (digits != std::string::npos && digits < dot) ? std::stoul(directive.substr(digits, dot - digits)) : 0;
        const bool left = directive.find('-') != std::string::npos;
        const std::u16string pad(width > text.size() ? width - text.size() : 0, u' ');
        out += left ? text + pad : pad + text;
        break;
      }
      case u'c':
      case u'C':
        out += static_cast<char16_t>(va_arg(args, int));
        break;
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
        const bool isSigned = conversion == u'd' || conversion == u'i';
        const std::string conv = std::string(1, static_cast<char>(conversion));
        // These sizes share one eight-byte read, and "ll" is put in front of the conversion to
        // match: "%08I64X" reaches snprintf as "%08llX".
        if (size == Size::LongLong || size == Size::Long || size == Size::Pointer) {
          const long long value = isSigned ? va_arg(args, long long) : static_cast<long long>(va_arg(args, unsigned long long));
          std::snprintf(buffer, sizeof buffer, (directive + "ll" + conv).c_str(), value);
        } else {
          int value = va_arg(args, int);
          // A short arrives promoted to int, so it is cut back first: 65535 prints as -1 with %hd
          // and as 65535 with %hu.
          if (size == Size::Short) value = isSigned ? static_cast<short>(value) : static_cast<unsigned short>(value);
          std::snprintf(buffer, sizeof buffer, (directive + conv).c_str(), value);
        }
        out += ToUtf16(buffer);
        break;
      }
      case u'e': case u'E': case u'f': case u'F': case u'g': case u'G': case u'a': case u'A':
        std::snprintf(buffer, sizeof buffer, (directive + static_cast<char>(conversion)).c_str(), va_arg(args, double));
        out += ToUtf16(buffer);
        break;
      case u'p':
        std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
        out += ToUtf16(buffer);
        break;
      // The argument is still taken from the list, so that the conversions after it read their own
      // values.
      case u'n':
        (void)va_arg(args, void*);  // writing through an argument is refused
        break;
      default:
        out += u'%';
        out += conversion;
        break;
    }
  }
  return out;
}

int vswprintf(char16_t* buffer, size_t size, const char16_t* format, va_list args) {
  // FormatWide consumes the list it is given, so it works on a copy and the caller's list stays
  // where it was.
  va_list copy;
  va_copy(copy, args);
  const std::u16string text = win::FormatWide(format, copy);
  va_end(copy);
  if (!buffer || size == 0) return -1;
  // The terminator needs a place too: with size 4, "abc" fits and returns 3, while "abcdef" leaves
  // "abc" in the buffer and returns -1.
  if (text.size() + 1 > size) {
    std::memcpy(buffer, text.data(), (size - 1) * sizeof(char16_t));
    buffer[size - 1] = 0;
    return -1;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return static_cast<int>(text.size());
}

FILE* _wfopen(const char16_t* path, const char16_t* mode) {
  // Text and binary modes are the same here; "t" and "b" are dropped, the rest is kept.
  std::string narrowMode;
  // For example, "rt, ccs=UTF-8" becomes "r" and "rb+" becomes "r+".
  for (const char c : win::ToUtf8(win::WideView(mode)))
    if (c != 't' && c != 'b' && c != ',') narrowMode += c;
    else if (c == ',') break;  // ", ccs=..." encodings are not served
  return std::fopen(win::NativePath(win::WideView(path)).c_str(), narrowMode.c_str());
}

}  // namespace win
