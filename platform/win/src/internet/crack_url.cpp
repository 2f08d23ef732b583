// InternetCrackUrl: "scheme:" then, for hierarchical URLs, "//[user[:password]@]host[:port]"
// and the path, whose "?" or "#" part is the extra information when that is asked for
// (otherwise it stays in the path).
#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "win/text.h"
#include "wininet.h"

namespace {

// Splits a URL into views of its parts and hands each to the caller as a pointer or a copy. Parse
// finds the scheme in the table, which also gives the default port, then SplitAuthority takes
// user, password, host and port, and the remainder becomes path and extra information.
// InternetCrackUrlW passes the results to Store one by one. Nothing is decoded or copied while
// parsing, so the URL text must stay in place until the storing is done.
struct SchemeInfo {
  const char16_t* name;
  INTERNET_SCHEME scheme;
  INTERNET_PORT defaultPort;
};

// A port of 0 means the scheme has no default. Names are compared whole, so "http" does not match
// "https" and the order is free.
constexpr SchemeInfo kSchemes[] = {
    {u"ftp", INTERNET_SCHEME_FTP, INTERNET_DEFAULT_FTP_PORT},
    {u"gopher", INTERNET_SCHEME_GOPHER, 70},
    {u"http", INTERNET_SCHEME_HTTP, INTERNET_DEFAULT_HTTP_PORT},
    {u"https", INTERNET_SCHEME_HTTPS, INTERNET_DEFAULT_HTTPS_PORT},
    {u"file", INTERNET_SCHEME_FILE, 0},
    {u"news", INTERNET_SCHEME_NEWS, 0},
    {u"mailto", INTERNET_SCHEME_MAILTO, 0},
    {u"socks", INTERNET_SCHEME_SOCKS, 1080},
    {u"javascript", INTERNET_SCHEME_JAVASCRIPT, 0},
    {u"vbscript", INTERNET_SCHEME_VBSCRIPT, 0},
    {u"res", INTERNET_SCHEME_RES, 0},
};

// Views into the caller's URL; a part the URL lacks stays empty.
struct Parts {
  std::u16string_view scheme, user, password, host, path, extra;
  INTERNET_SCHEME kind = INTERNET_SCHEME_UNKNOWN;
  INTERNET_PORT port = 0;
};

bool IsAsciiAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::optional<INTERNET_PORT> ParsePort(std::u16string_view digits) {
  // Five digits at most keep the sum within 99999, so it cannot overflow before the range test:
  // "65535" passes and "65536" fails. An empty port, as in "host:", is refused too.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (const char16_t c : digits) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  if (value > 65535) return std::nullopt;
  return static_cast<INTERNET_PORT>(value);
}

// Splits "[user[:password]@]host[:port]"; false for a bad port.
bool SplitAuthority(std::u16string_view authority, Parts& parts) {
  // The last "@" ends the credentials and the first ":" in them ends the user, so "a:b:c@d@host"
  // gives user "a", password "b:c@d" and host "host".
  if (const size_t at = authority.rfind(u'@'); at != std::u16string_view::npos) {
    const std::u16string_view credentials = authority.substr(0, at);
    const size_t colon = credentials.find(u':');
    parts.user = credentials.substr(0, colon);
    if (colon != std::u16string_view::npos) parts.password = credentials.substr(colon + 1);
    authority.remove_prefix(at + 1);
  }
  if (authority.empty()) return true;
  // Colons inside a bracketed IPv6 address are not port separators, so the search starts at the
  // "]". In "[::1]:8080" the bracket is at 4 and the colon at 5, giving host "[::1]", brackets
  // kept, and port 8080. A "[" without "]" is an error.
  const size_t bracket = authority.front() == u'[' ? authority.find(u']') : 0;
  if (bracket == std::u16string_view::npos) return false;
  const size_t colon = authority.find(u':', bracket);
  parts.host = authority.substr(0, colon);
  if (colon == std::u16string_view::npos) return true;
  const auto port = ParsePort(authority.substr(colon + 1));
  if (!port) return false;
  parts.port = *port;
  return true;
}

// The Windows error on failure.
DWORD Parse(std::u16string_view url, bool splitExtra, Parts& parts) {
  const size_t colon = url.find(u':');
  if (colon == 0 || colon == std::u16string_view::npos || !IsAsciiAlpha(url[0]))
    return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
  parts.scheme = url.substr(0, colon);
  const auto known = std::find_if(std::begin(kSchemes), std::end(kSchemes),
                                  [&](const SchemeInfo& s) { return win::EqualsNoCase(s.name, parts.scheme); });
  if (known == std::end(kSchemes)) return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
  parts.kind = known->scheme;
  // Set before the authority is read, so that an explicit port replaces it.
  parts.port = known->defaultPort;
  std::u16string_view rest = url.substr(colon + 1);
  // Without "//" there is no host, and all that follows the scheme goes to path and extra:
  // "mailto:a@b" has the path "a@b".
  if (rest.substr(0, 2) == u"//") {
    rest.remove_prefix(2);
    const size_t end = std::min(rest.find_first_of(u"/?#"), rest.size());
    if (end > 0 && !SplitAuthority(rest.substr(0, end), parts)) return ERROR_INTERNET_INVALID_URL;
    rest.remove_prefix(end);
  }
  // With splitting on, "/a?b#c" gives path "/a" and extra "?b#c", the separator included; with it
  // off, the path keeps it all.
  const size_t extra = splitExtra ? std::min(rest.find_first_of(u"?#"), rest.size()) : rest.size();
  parts.path = rest.substr(0, extra);
  parts.extra = rest.substr(extra);
  return ERROR_SUCCESS;
}

// One component: not asked for (null pointer, length 0), a pointer into the URL (null
// pointer, non-zero length), or a copy into the caller's buffer.
bool Store(std::u16string_view part, LPWSTR& pointer, DWORD& length) {
  if (!pointer) {
    if (length != 0) {
      // Such a pointer has no terminator after the part, so the caller must go by the length, and
      // the URL must outlive its use.
      pointer = const_cast<LPWSTR>(part.data());
      length = static_cast<DWORD>(part.size());
    }
    return true;
  }
  // Equality fails as well, since the terminator needs a place. For "http" a length of 4 is
  // refused and becomes 5, the size needed; a length of 5 succeeds and becomes 4, without the
  // terminator.
  if (length <= part.size()) {
    length = static_cast<DWORD>(part.size() + 1);
    return false;
  }
  std::copy(part.begin(), part.end(), pointer);
  pointer[part.size()] = 0;
  length = static_cast<DWORD>(part.size());
  return true;
}

}  // namespace

BOOL InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD, LPURL_COMPONENTSW c) {
  if (!url || !c || c->dwStructSize < sizeof(URL_COMPONENTSW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A length of 0 means the URL's own extent is used.
  const std::u16string_view text = length ? std::u16string_view(url, length) : win::WideView(url);
  Parts parts;
  // Either field being set counts as asking for the extra information, which matches the two ways
  // Store hands a part out.
  const bool splitExtra = c->lpszExtraInfo || c->dwExtraInfoLength;
  const DWORD error = Parse(text, splitExtra, parts);
  c->nScheme = parts.kind;  // a caller tells a recognised scheme from none, even on failure
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return FALSE;
  }
  c->nPort = parts.port;
  bool fits = Store(parts.scheme, c->lpszScheme, c->dwSchemeLength);
  // "&=" does not short-circuit, so every part is stored even after one did not fit, and one
  // failed call reports the sizes of all buffers that were too small.
  fits &= Store(parts.host, c->lpszHostName, c->dwHostNameLength);
  fits &= Store(parts.user, c->lpszUserName, c->dwUserNameLength);
  fits &= Store(parts.password, c->lpszPassword, c->dwPasswordLength);
  fits &= Store(parts.path, c->lpszUrlPath, c->dwUrlPathLength);
  fits &= Store(parts.extra, c->lpszExtraInfo, c->dwExtraInfoLength);
  if (!fits) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}
