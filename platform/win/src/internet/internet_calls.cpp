// Sessions, options, connections and closing, and the settings every transfer shares.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "internet/internet_objects.h"
#include "win/text.h"

namespace win::detail {

CurlHandle NewTransfer(const InternetConnection& connection, const InternetOptions& options, const char* protocols) {
  static std::once_flag initialised;
  // curl's global set-up has to happen once, before the handle below is made; call_once also holds
  // back other threads until it is done.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlHandle curl(curl_easy_init());
  if (!curl) return curl;
  CURL* c = curl.get();
  // Keeps curl from using signals for its time-outs, which would affect the whole process and its
  // other threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, connection.session->agent.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  TrustAddedCertificates(c);
  // Connecting has its own limit; afterwards a transfer that moves nothing for the longer
  // of the send and receive time-outs ends, and the sum of all three bounds the whole.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<DWORD>(options.connectMs, 1)));
  const DWORD idleMs = std::max(options.sendMs, options.receiveMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // curl takes this limit in whole seconds, so milliseconds are rounded up: 30000 gives 30 and 500
  // gives 1. The lower bound of 1 matters because 0 would turn the check off.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max<DWORD>((idleMs + 999) / 1000, 1)));
  const unsigned long long totalMs =
      static_cast<unsigned long long>(options.connectMs) + options.sendMs + options.receiveMs;
  // The sum is made in 64 bits so that three large DWORDs cannot wrap, then capped to fit a 32-bit
  // long. The defaults give 60000 + 30000 + 30000 = 120000 ms.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<unsigned long long>(totalMs, 0x7FFFFFFF)));
  // With no user set, curl logs in to FTP servers anonymously.
  if (!connection.user.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, connection.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, connection.password.c_str());
  }
  return curl;
}

std::string EscapeForUrl(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  // The bytes are read as unsigned so that those from 0x80 up compare and shift as positive
  // numbers. "a b" becomes "a%20b", and an e with an acute accent, C3 A9 in UTF-8, becomes
  // "%C3%A9".
  for (const unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::string ServerUrl(const char* scheme, const InternetConnection& connection) {
  // A colon in the host can only be an IPv6 address here, as the port is kept apart. "::1" becomes
  // "[::1]", while a host already in brackets is left as it is.
  const bool ipv6 = connection.host.find(':') != std::string::npos && connection.host.front() != '[';
  const std::string host = ipv6 ? "[" + connection.host + "]" : EscapeForUrl(connection.host);
  // The port is written even when it is the scheme's default. The user name is not part of the
  // result; NewTransfer hands it to curl separately.
  return std::string(scheme) + "://" + host + ":" + std::to_string(connection.port);
}

}  // namespace win::detail

namespace {

using namespace win::detail;

std::string Utf8(LPCWSTR text) { return win::ToUtf8(win::WideView(text)); }

INTERNET_PORT DefaultPort(DWORD service, DWORD flags) {
  // FTP is decided first, so the secure flag has no effect on its port.
  if (service == INTERNET_SERVICE_FTP) return INTERNET_DEFAULT_FTP_PORT;
  return (flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
}

}  // namespace

HINTERNET InternetOpenW(LPCWSTR agent, DWORD, LPCWSTR, LPCWSTR, DWORD) {
  auto session = std::make_shared<InternetSession>();
  session->agent = Utf8(agent);
  return NewKernelHandle(std::move(session));
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
  const auto object = KernelObjectAs<InternetObject>(handle);
  if (!object) return FALSE;
  // The handle may be of any Internet object, as the options sit in the common base class. A
  // change reaches that object alone: children opened earlier keep their own copies.
  DWORD* target = option == INTERNET_OPTION_CONNECT_TIMEOUT   ? &object->options.connectMs
                  : option == INTERNET_OPTION_SEND_TIMEOUT    ? &object->options.sendMs
                  : option == INTERNET_OPTION_RECEIVE_TIMEOUT ? &object->options.receiveMs
                                                              : nullptr;
  // Has to come before the check for a target, since this option has none and would be refused
  // there.
  if (option == INTERNET_OPTION_RESET_URLCACHE_SESSION) return TRUE;  // there is no cache
  if (!target) {
    SetLastError(ERROR_INTERNET_INVALID_OPTION);
    return FALSE;
  }
  // A longer buffer is accepted, but only its first DWORD is read.
  if (!buffer || length < sizeof(DWORD)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(target, buffer, sizeof(DWORD));
  return TRUE;
}

HINTERNET InternetConnectW(HINTERNET sessionHandle, LPCWSTR serverName, INTERNET_PORT port, LPCWSTR userName,
                           LPCWSTR password, DWORD service, DWORD flags, DWORD_PTR) {
  auto session = KernelObjectAs<InternetSession>(sessionHandle);
  if (!session) return nullptr;
  if (!serverName || !*serverName || (service != INTERNET_SERVICE_FTP && service != INTERNET_SERVICE_HTTP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto connection = std::make_shared<InternetConnection>();
  // Copied before the next line moves the session pointer away. The connection then holds the
  // session, whose agent NewTransfer reads for each transfer.
  connection->options = session->options;
  connection->session = std::move(session);
  connection->host = Utf8(serverName);
  // The invalid port number stands for "use the default of the service".
  connection->port = port != INTERNET_INVALID_PORT_NUMBER ? port : DefaultPort(service, flags);
  connection->user = Utf8(userName);
  connection->password = Utf8(password);
  connection->service = service;
  connection->flags = flags;
  return NewKernelHandle(std::move(connection));
}

BOOL InternetCloseHandle(HINTERNET handle) {
  // Checks the kind first, so that a handle of some other kernel object is not closed through this
  // call.
  if (!KernelObjectAs<InternetObject>(handle)) return FALSE;
  return CloseHandle(handle);
}
