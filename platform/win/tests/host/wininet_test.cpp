// WinInet against servers of this test on the loopback address: the status and reason of
// a GET whose body is never read, redirects, time-outs, refused connections, TLS against a
// plain server and against a server trusted by the test control, FTP finds, and URL cracking.
#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_ftp_server.h"
#include "loopback_http_server.h"
#include "loopback_https_server.h"
#include "test_certificate.h"
#include "win/test_controls.h"
#include "win/text.h"
#include "windows.h"
#include "wininet.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// A session with the given time-outs (milliseconds), closed at the end of the test.
class Session {
 public:
  explicit Session(DWORD timeoutMs) : handle_(InternetOpenW(u"Korvane Quessel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)) {
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
      InternetSetOptionW(handle_, option, &timeoutMs, sizeof timeoutMs);
    DWORD zero = 0;
    InternetSetOptionW(handle_, INTERNET_OPTION_RESET_URLCACHE_SESSION, &zero, sizeof zero);
  }
  ~Session() { InternetCloseHandle(handle_); }
  HINTERNET handle() const { return handle_; }

 private:
  HINTERNET handle_;
};

// What a GET reports: the status code and reason, or the last error when it failed.
struct GetResult {
  bool sent = false;
  DWORD status = 0;
  std::u16string reason;
  DWORD error = 0;
};

GetResult Get(const Session& session, int port, const char16_t* path, DWORD flags = 0) {
  GetResult result;
  HINTERNET connection = InternetConnectW(session.handle(), u"127.0.0.1", static_cast<INTERNET_PORT>(port), nullptr,
                                          nullptr, INTERNET_SERVICE_HTTP, flags, 1);
  HINTERNET request = HttpOpenRequestW(connection, u"GET", path, nullptr, nullptr, nullptr,
                                       INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_KEEP_CONNECTION | flags, 1);
  result.sent = HttpSendRequestW(request, nullptr, 0, nullptr, 0);
  if (!result.sent) {
    result.error = GetLastError();
  } else {
    DWORD length = sizeof result.status;
    HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &result.status, &length, nullptr);
    char16_t text[256];
    length = sizeof text;
    if (HttpQueryInfoW(request, HTTP_QUERY_STATUS_TEXT, text, &length, nullptr))
      result.reason.assign(text, length / sizeof(char16_t));
  }
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  return result;
}

std::u16string SystemText(DWORD error) {
  char16_t text[1024];
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                      1024, nullptr);
  return {text, length};
}

TEST(WinInetHttp, StatusAndReasonOfAGetWhoseBodyIsNeverRead) {
  LoopbackHttpServer server;
  Session session(8000);
  struct Case {
    const char16_t* path;
    DWORD status;
    const char16_t* reason;
  } cases[] = {{u"/ok", 200, u"OK"}, {u"/missing", 404, u"Not Found"}, {u"/moved", 200, u"OK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(win::ToUtf8(c.path));
    const auto start = Clock::now();
    const GetResult result = Get(session, server.port(), c.path);
    ASSERT_TRUE(result.sent) << result.error;
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
    // "/ok" announces a long body and never sends it: only a reader of the body would wait.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(6));  // a reader would wait 8 s
  }
  const auto received = server.Received();
  EXPECT_THAT(received, Contains("GET /ok HTTP/1.1"));
  EXPECT_THAT(received, Contains("GET /moved HTTP/1.1"));
  EXPECT_THAT(received, Contains("User-Agent: Korvane Quessel"));
}

TEST(WinInetHttp, FailuresGiveTheirInternetNumbersAndTexts) {
  LoopbackHttpServer server;
  Session session(1000);
  struct Case {
    const char* what;
    int port;
    const char16_t* path;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {"stalled server", server.port(), u"/stall", 0, ERROR_INTERNET_TIMEOUT},
      {"refused port", LoopbackServer::RefusedPort(), u"/ok", 0, ERROR_INTERNET_CANNOT_CONNECT},
      {"TLS to a plain server", server.port(), u"/ok", INTERNET_FLAG_SECURE, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = Clock::now();
    const GetResult result = Get(session, c.port, c.path, c.flags);
    EXPECT_FALSE(result.sent);
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(SystemText(result.error).empty());
    // Bounded by the three one-second time-outs (with room for a loaded machine).
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  }
}

TEST(WinInetHttps, VerifiesPeersAgainstTheStoreAndTheCertificatesATestAdded) {
  LoopbackHttpsServer server;
  server.SetAnswer("/gone", {404, "Gone Fishing", 0});
  Session session(5000);
  const GetResult untrusted = Get(session, server.port(), u"/gone", INTERNET_FLAG_SECURE);
  EXPECT_FALSE(untrusted.sent);
  EXPECT_EQ(untrusted.error, ERROR_INTERNET_INVALID_CA);

  EXPECT_FALSE(WinTestTrustCertificateFile("/nonexistent/certificate.pem"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(WinTestTrustCertificateFile(TestCertificateFile().c_str()));
  const GetResult trusted = Get(session, server.port(), u"/gone", INTERNET_FLAG_SECURE);
  ASSERT_TRUE(trusted.sent) << trusted.error;
  EXPECT_EQ(trusted.status, 404u);
  EXPECT_EQ(trusted.reason, u"Gone Fishing");
}

TEST(WinInetHttp, QueriesAnswerLengthsInBytes) {
  LoopbackHttpServer server;
  Session session(5000);
  HINTERNET connection = InternetConnectW(session.handle(), u"127.0.0.1", static_cast<INTERNET_PORT>(server.port()),
                                          nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
  HINTERNET request = HttpOpenRequestW(connection, u"GET", u"/missing", nullptr, nullptr, nullptr, 0, 1);
  DWORD length = 4;
  EXPECT_FALSE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_TEXT, nullptr, &length, nullptr));  // not sent yet
  ASSERT_TRUE(HttpSendRequestW(request, nullptr, 0, nullptr, 0));
  char16_t text[4];
  length = sizeof text;
  EXPECT_FALSE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_TEXT, text, &length, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(length, sizeof(u"Not Found"));
  char16_t code[8];
  length = sizeof code;
  ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE, code, &length, nullptr));
  EXPECT_EQ(std::u16string(code, length / 2), u"404");
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
}

// FTP

HINTERNET FindOnFtp(const Session& session, int port, const char16_t* path, WIN32_FIND_DATAW& entry,
                    DWORD flags = 0) {
  HINTERNET connection = InternetConnectW(session.handle(), u"127.0.0.1", static_cast<INTERNET_PORT>(port), nullptr,
                                          nullptr, INTERNET_SERVICE_FTP, flags, 1);
  HINTERNET find = FtpFindFirstFileW(connection, path, &entry, INTERNET_FLAG_RELOAD, 1);
  const DWORD error = GetLastError();
  InternetCloseHandle(connection);
  SetLastError(error);
  return find;
}

// Whether the file is found (by its name) and the missing ones answer "no more files".
void ExpectFoundAndMissing(const Session& session, int port, WIN32_FIND_DATAW& entry, DWORD flags = 0) {
  HINTERNET find = FindOnFtp(session, port, u"pub/readme.txt", entry, flags);
  ASSERT_NE(find, nullptr) << GetLastError();
  EXPECT_EQ(std::u16string(entry.cFileName), u"readme.txt");
  EXPECT_TRUE(InternetCloseHandle(find));
  for (const char16_t* missing : {u"pub/absent.txt", u"nowhere/readme.txt"}) {
    EXPECT_EQ(FindOnFtp(session, port, missing, entry, flags), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  }
}

TEST(WinInetFtp, FileFoundWithoutADataConnectionAndMissingOneIsNoMoreFiles) {
  LoopbackFtpServer server(true);
  Session session(5000);
  WIN32_FIND_DATAW entry{};
  ExpectFoundAndMissing(session, server.port(), entry);
  InternetCloseHandle(FindOnFtp(session, server.port(), u"pub/readme.txt", entry));
  EXPECT_EQ(entry.nFileSizeLow, 42u);
  EXPECT_NE(entry.ftLastWriteTime.dwHighDateTime, 0u);
  const auto received = server.Received();
  EXPECT_THAT(received, Contains("SIZE readme.txt"));
  EXPECT_THAT(received, ::testing::Not(Contains(HasSubstr("EPRT"))));
  EXPECT_THAT(received, ::testing::Not(Contains(HasSubstr("PASV"))));
}

TEST(WinInetFtp, ServerWithoutSizeIsAskedForAListingActiveOrPassive) {
  struct Case {
    DWORD flags;
    const char* dataCommand;
  } cases[] = {{0, "EPRT |1|127.0.0.1|"}, {INTERNET_FLAG_PASSIVE, "EPSV"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataCommand);
    LoopbackFtpServer server(false);
    Session session(5000);
    WIN32_FIND_DATAW entry{};
    ExpectFoundAndMissing(session, server.port(), entry, c.flags);
    EXPECT_THAT(server.Received(), Contains("NLST"));
    EXPECT_THAT(server.Received(), Contains(HasSubstr(c.dataCommand)));
  }
}

// URL cracking

TEST(WinInetUrls, CrackedIntoPartsOrRefusedWithoutAKnownScheme) {
  struct Case {
    const char16_t* url;
    INTERNET_SCHEME scheme;
    const char16_t* host;
    INTERNET_PORT port;
    const char16_t* user;
    const char16_t* path;
    const char16_t* extra;
  } cases[] = {
      {u"http://www.example.com/a/b.html?q=1#top", INTERNET_SCHEME_HTTP, u"www.example.com", 80, u"", u"/a/b.html",
       u"?q=1#top"},
      {u"HTTPS://host:8443", INTERNET_SCHEME_HTTPS, u"host", 8443, u"", u"", u""},
      {u"ftp://anna:secret@files.example.com/pub/x.zip", INTERNET_SCHEME_FTP, u"files.example.com", 21, u"anna",
       u"/pub/x.zip", u""},
      {u"mailto:someone@example.com", INTERNET_SCHEME_MAILTO, u"", 0, u"", u"someone@example.com", u""},
      {u"http://[::1]:8080/x", INTERNET_SCHEME_HTTP, u"[::1]", 8080, u"", u"/x", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::ToUtf8(c.url));
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUserNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    ASSERT_TRUE(InternetCrackUrlW(c.url, 0, 0, &parts));
    EXPECT_EQ(parts.nScheme, c.scheme);
    EXPECT_EQ(parts.nPort, c.port);
    EXPECT_EQ(std::u16string(parts.lpszHostName, parts.dwHostNameLength), c.host);
    EXPECT_EQ(std::u16string(parts.lpszUserName, parts.dwUserNameLength), c.user);
    EXPECT_EQ(std::u16string(parts.lpszUrlPath, parts.dwUrlPathLength), c.path);
    EXPECT_EQ(std::u16string(parts.lpszExtraInfo, parts.dwExtraInfoLength), c.extra);
  }
  // Without a scheme (or with one of no meaning) the caller retries with "http://".
  for (const char16_t* url : {u"www.example.com/page.html", u"", u"localhost:8080/x", u"://x"}) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    EXPECT_FALSE(InternetCrackUrlW(url, 0, 0, &parts));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
    EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_UNKNOWN);
  }
  // A recognised scheme with a bad port is not retried: the scheme says so.
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  EXPECT_FALSE(InternetCrackUrlW(u"http://host:99999/", 0, 0, &parts));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_URL));
  EXPECT_EQ(parts.nScheme, INTERNET_SCHEME_HTTP);
}

TEST(WinInetUrls, CopiesIntoBuffersAndReportsShortOnes) {
  char16_t host[6], path[64];
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host;
  parts.dwHostNameLength = 6;
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = 64;
  EXPECT_FALSE(InternetCrackUrlW(u"http://example.org/p?x", 0, 0, &parts));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(parts.dwHostNameLength, 12u);
  char16_t wide[16];
  parts.lpszHostName = wide;
  parts.dwHostNameLength = 16;
  parts.dwUrlPathLength = 64;
  ASSERT_TRUE(InternetCrackUrlW(u"http://example.org/p?x", 0, 0, &parts));
  EXPECT_EQ(std::u16string(wide), u"example.org");
  EXPECT_EQ(std::u16string(path), u"/p?x");  // extra information stays in the path unless asked for
}

}  // namespace
