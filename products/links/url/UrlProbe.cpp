// A probe opens its own internet handle, takes the URL apart (retrying once with
// "http://" put in front of a text without a scheme), and asks the server: a GET whose
// body is never read, or an FTP look-up that bypasses the cache.
#include "url/UrlProbe.h"

#include <algorithm>
#include <string>

#include "windows.h"
#include "wininet.h"

namespace {

// The script scheme, compared without regard to case over its 11 characters.
constexpr char16_t kScriptScheme[] = u"javascript:";
constexpr size_t kScriptSchemeLength = 11;
constexpr char16_t kDefaultScheme[] = u"http://";
// Longest system message of a network failure, in characters, and the white space trimmed
// around it (system messages end with a line break).
constexpr DWORD kMessageLimit = 1024;
constexpr char16_t kMessageSpace[] = u" \t\r\n";
// Request flags: use an existing connection and keep it.
constexpr DWORD kRequestFlags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_KEEP_CONNECTION;
// Query buffer of the status text, in bytes.
constexpr DWORD kStatusTextBytes = 1024;

// Closes an internet handle when it goes.
struct InternetHandle {
  HINTERNET handle = nullptr;
  explicit InternetHandle(HINTERNET opened) : handle(opened) {}
  ~InternetHandle() {
    if (handle) InternetCloseHandle(handle);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
};

struct UrlParts {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::u16string host;
  std::u16string path;
  INTERNET_PORT port = 0;
};

bool IsScriptUrl(const std::u16string& url) {
  if (url.size() < kScriptSchemeLength) return false;
  return std::equal(url.begin(), url.begin() + kScriptSchemeLength, kScriptScheme,
                    [](char16_t a, char16_t b) { return (a >= u'A' && a <= u'Z' ? a + 32 : a) == b; });
}

bool Crack(const std::u16string& url, UrlParts* parts) {
  URL_COMPONENTSW components{};
  components.dwStructSize = sizeof components;
  components.dwHostNameLength = 1;
  components.dwUrlPathLength = 1;
  const BOOL cracked = InternetCrackUrlW(url.c_str(), 0, 0, &components);
  parts->scheme = components.nScheme;
  if (!cracked) return false;
  parts->host.assign(components.lpszHostName, components.dwHostNameLength);
  parts->path.assign(components.lpszUrlPath, components.dwUrlPathLength);
  parts->port = components.nPort;
  return true;
}

// The URL as a probe takes it apart: a text without a recognisable scheme is tried again
// with "http://" in front; false when it is no usable URL.
bool ParseProbeUrl(const std::u16string& url, UrlParts* parts) {
  if (Crack(url, parts)) return true;
  if (url.empty() || parts->scheme != INTERNET_SCHEME_UNKNOWN) return false;
  return Crack(kDefaultScheme + url, parts);
}

// Whether a probe of the parts connects to a server (and which protocol it speaks).
bool ConnectsToServer(const UrlParts& parts) {
  const INTERNET_SCHEME scheme = parts.scheme;
  return !parts.host.empty() &&
         (scheme == INTERNET_SCHEME_FTP || scheme == INTERNET_SCHEME_HTTP || scheme == INTERNET_SCHEME_HTTPS);
}

UrlOutcome NetworkFailure(DWORD error) {
  char16_t message[kMessageLimit];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      message, kMessageLimit, nullptr);
  std::u16string text(message, std::min(length, kMessageLimit));
  const size_t first = text.find_first_not_of(kMessageSpace);
  text = first == std::u16string::npos ? std::u16string()
                                       : text.substr(first, text.find_last_not_of(kMessageSpace) - first + 1);
  return {URL_OUTCOME_NETWORK_FAILURE, error, std::move(text)};
}

UrlOutcome ProbeFtp(HINTERNET session, const UrlParts& parts) {
  InternetHandle connection(
      InternetConnectW(session, parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_FTP, 0, 1));
  if (!connection.handle) return NetworkFailure(GetLastError());
  const size_t start = parts.path.find_first_not_of(u"\t \\/");
  const std::u16string file = start == std::u16string::npos ? std::u16string() : parts.path.substr(start);
  WIN32_FIND_DATAW entry{};
  InternetHandle found(FtpFindFirstFileW(connection.handle, file.c_str(), &entry, INTERNET_FLAG_RELOAD, 1));
  if (found.handle) return {URL_OUTCOME_PASSED, 0, {}};
  const DWORD error = GetLastError();
  if (error >= INTERNET_ERROR_BASE) return NetworkFailure(error);
  return {URL_OUTCOME_FTP_NOT_FOUND, error, {}};
}

UrlOutcome ProbeHttp(HINTERNET session, const UrlParts& parts) {
  const DWORD secure = parts.scheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0;
  InternetHandle connection(
      InternetConnectW(session, parts.host.c_str(), parts.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, secure, 1));
  if (!connection.handle) return NetworkFailure(GetLastError());
  InternetHandle request(HttpOpenRequestW(connection.handle, u"GET", parts.path.c_str(), nullptr, nullptr, nullptr,
                                          kRequestFlags | secure, 1));
  if (!request.handle || !HttpSendRequestW(request.handle, nullptr, 0, nullptr, 0))
    return NetworkFailure(GetLastError());
  DWORD status = 0;
  DWORD length = sizeof status;
  if (!HttpQueryInfoW(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
    return NetworkFailure(GetLastError());
  if (status == 200) return {URL_OUTCOME_PASSED, 0, {}};
  char16_t text[kStatusTextBytes / sizeof(char16_t)] = {};
  length = sizeof text;
  UrlOutcome outcome{URL_OUTCOME_HTTP_STATUS, status, {}};
  if (HttpQueryInfoW(request.handle, HTTP_QUERY_STATUS_TEXT, text, &length, nullptr))
    outcome.text.assign(text, length / sizeof(char16_t));
  return outcome;
}

void SetTimeouts(HINTERNET session, uint32_t timeoutMs) {
  DWORD value = timeoutMs;
  for (const DWORD option :
       {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
    InternetSetOptionW(session, option, &value, sizeof value);
  DWORD reset = 0;
  InternetSetOptionW(session, INTERNET_OPTION_RESET_URLCACHE_SESSION, &reset, sizeof reset);
}

}  // namespace

UrlOutcome ProbeUrl(const std::u16string& url, uint32_t timeoutMs) {
  if (IsScriptUrl(url)) return {URL_OUTCOME_SCRIPT, 0, {}};
  InternetHandle session(InternetOpenW(URL_PROBE_AGENT, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session.handle) return NetworkFailure(GetLastError());
  SetTimeouts(session.handle, timeoutMs);
  UrlParts parts;
  if (!ParseProbeUrl(url, &parts)) return {URL_OUTCOME_UNUSABLE, 0, {}};
  if (parts.scheme == INTERNET_SCHEME_MAILTO || parts.scheme == INTERNET_SCHEME_NEWS)
    return {URL_OUTCOME_PASSED, 0, {}};
  // A server URL without a server name ("https://:80/") names nothing to connect to.
  if (!ConnectsToServer(parts)) return {URL_OUTCOME_UNUSABLE, 0, {}};
  return parts.scheme == INTERNET_SCHEME_FTP ? ProbeFtp(session.handle, parts) : ProbeHttp(session.handle, parts);
}

std::u16string UrlProbeHost(const std::u16string& url) {
  UrlParts parts;
  if (IsScriptUrl(url) || !ParseProbeUrl(url, &parts) || !ConnectsToServer(parts)) return {};
  std::u16string host = parts.host;
  std::transform(host.begin(), host.end(), host.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; });
  const std::string port = std::to_string(parts.port);
  return host + u':' + std::u16string(port.begin(), port.end());
}
