// The objects behind Internet handles: a session (agent and options), a connection (server
// and service) and its HTTP requests and FTP finds. They live in the kernel-object handle
// table; options are copied from the parent when a child is opened, as WinInet does.
#pragma once
#include <curl/curl.h>

#include <memory>
#include <string>

#include "host/kernel_object.h"
#include "wininet.h"

namespace win::detail {

// Time-outs in milliseconds (WinInet's defaults: 60 s to connect, 30 s to send or receive).
struct InternetOptions {
  DWORD connectMs = 60000;
  DWORD sendMs = 30000;
  DWORD receiveMs = 30000;
};

class InternetObject : public KernelObject {
 public:
  InternetOptions options;
};

class InternetSession : public InternetObject {
 public:
  std::string agent;
};

class InternetConnection : public InternetObject {
 public:
  std::shared_ptr<InternetSession> session;
  std::string host;
  INTERNET_PORT port = 0;
  std::string user;
  std::string password;
  DWORD service = 0;
  DWORD flags = 0;
};

class HttpRequestObject : public InternetObject {
 public:
  std::shared_ptr<InternetConnection> connection;
  std::string verb;
  std::string path;
  bool secure = false;
  long status = 0;  // 0 until sent
  std::string reason;
};

class FtpFindObject : public InternetObject {
 public:
  WIN32_FIND_DATAW entry{};
};

// An easy handle with what every transfer shares: agent, time-outs, no signals, and the
// given protocols only (redirects included); null when curl cannot make one.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
CurlHandle NewTransfer(const InternetConnection& connection, const InternetOptions& options, const char* protocols);
// Makes a transfer trust the certificates a test added besides the system's store.
void TrustAddedCertificates(CURL* curl);

// The WinInet error number of a curl result (never 0 for a failure).
DWORD InternetErrorOf(CURLcode code);

// A URL's text for curl: bytes outside printable ASCII and characters curl refuses are
// %-escaped; "%" stays as it is, for paths that are escaped already.
std::string EscapeForUrl(std::string_view text);
// "scheme://[user@]host:port"; IPv6 addresses get their brackets.
std::string ServerUrl(const char* scheme, const InternetConnection& connection);

}  // namespace win::detail
