// FormatMessage: a message text from the system table or the caller, with its inserts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "system/system_messages.h"
#include "win/text.h"
#include "winbase.h"

namespace {

// The argument of insert n (1-based): from an array of pointer-sized values, or the
// n-th argument of the caller's list.
class Arguments {
 public:
  Arguments(DWORD flags, va_list* list) : array_(flags & FORMAT_MESSAGE_ARGUMENT_ARRAY), list_(list) {}

  DWORD_PTR Get(unsigned n) {
    if (!list_ || n == 0) return 0;
    if (array_) return reinterpret_cast<const DWORD_PTR*>(list_)[n - 1];
    while (read_.size() < n) read_.push_back(va_arg(*list_, DWORD_PTR));
    return read_[n - 1];
  }

 private:
  bool array_;
  va_list* list_;
  std::vector<DWORD_PTR> read_;
};

// An integer conversion that printf may be given: flags, width, precision, an optional
// size and one of d i u x X o c. Anything else ("*", "n", ...) is never passed on.
bool IsSafeIntegerConversion(const std::string& conversion) {
  size_t i = 0;
  while (i < conversion.size() && std::strchr("-+ #0123456789.", conversion[i])) ++i;
  for (const char* size : {"I64", "ll", "l", "h"}) {
    if (conversion.compare(i, std::strlen(size), size) == 0) {
      i += std::strlen(size);
      break;
    }
  }
  return i + 1 == conversion.size() && std::strchr("diuxXoc", conversion[i]) && i < 8;
}

// One insert with its optional "!printf conversion!"; strings are UTF-16 unless the
// conversion says "hs"/"S".
std::u16string Insert(std::string conversion, DWORD_PTR value) {
  if (conversion.empty() || conversion == "s" || conversion == "ls" || conversion == "ws")
    return std::u16string(win::WideView(reinterpret_cast<const char16_t*>(value)));
  if (conversion == "hs" || conversion == "S") return win::ToUtf16(value ? reinterpret_cast<const char*>(value) : "");
  char buffer[128];
  if (IsSafeIntegerConversion(conversion)) {
    if (const auto at = conversion.find("I64"); at != std::string::npos) conversion.replace(at, 3, "ll");
    const std::string format = "%" + conversion;
    // Integer conversions read the 32-bit value unless the conversion says otherwise.
    const bool wide = conversion.find("ll") != std::string::npos;
    if (wide) std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<long long>(value));
    else std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(value));
  }
  return win::ToUtf16(buffer);
}

std::u16string Expand(std::u16string_view text, DWORD flags, Arguments& arguments) {
  std::u16string out;
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'%' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char16_t next = text[i + 1];
    if (next == u'0') return out;  // the end, without the closing line break
    if (next >= u'1' && next <= u'9') {
      size_t j = i + 1;
      unsigned n = 0;
      while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && n < 10) n = n * 10 + (text[j++] - u'0');
      std::string conversion;
      if (j < text.size() && text[j] == u'!') {
        const size_t close = text.find(u'!', j + 1);
        if (close != std::u16string_view::npos) {
          conversion = win::ToUtf8(text.substr(j + 1, close - j - 1));
          j = close + 1;
        }
      }
      if (ignoreInserts) out += text.substr(i, j - i);
      else out += Insert(conversion, arguments.Get(n));
      i = j - 1;
      continue;
    }
    ++i;
    switch (next) {
      case u'n': out += u"\r\n"; break;
      case u'r': out += u'\r'; break;
      case u't': out += u'\t'; break;
      case u' ': out += u' '; break;
      case u'.': out += u'.'; break;
      case u'!': out += u'!'; break;
      default: out += next; break;  // "%%" and any other character stand for themselves
    }
  }
  return out;
}

}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                     va_list* arguments) {
  std::u16string_view text;
  bool fromTable = false;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    text = win::WideView(static_cast<const char16_t*>(source));
  } else if (flags & (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_FROM_HMODULE)) {
    // Modules carry no message tables here; every code is looked up in the system table.
    const char16_t* message = win::detail::SystemMessage(messageId);
    if (!message) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    text = message;
    fromTable = true;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Arguments args(flags, arguments);
  std::u16string result = Expand(text, flags, args);
  if (fromTable) result += u"\r\n";  // system messages end with a line break
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    if (!buffer) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    auto* block = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, (result.size() + 1) * sizeof(char16_t)));
    if (!block) return 0;
    std::memcpy(block, result.c_str(), (result.size() + 1) * sizeof(char16_t));
    *reinterpret_cast<LPWSTR*>(buffer) = block;
    return static_cast<DWORD>(result.size());
  }
  if (!buffer || result.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, result.c_str(), (result.size() + 1) * sizeof(char16_t));
  return static_cast<DWORD>(result.size());
}
