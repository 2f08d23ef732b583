// URL checks against loopback HTTP, HTTPS and FTP servers the tests start: passes,
// statuses, network failures, texts without a scheme, scripts, mail and news, unusable
// schemes, FTP look-ups, the option rows, one set of links probed serially and by sixteen
// workers, and bursts against a server with a small connection queue, the connections to
// one server limited while other servers go on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "loopback_address.h"
#include "loopback_ftp_server.h"
#include "loopback_http_server.h"
#include "loopback_https_server.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "url/UrlProbePool.h"
#include "test_certificate.h"
#include "win/test_controls.h"
#include "wininet.h"

namespace {

using Clock = std::chrono::steady_clock;

// A web server with a small connection queue: it listens with a backlog of 5 waiting
// connections and answers one connection at a time after a delay ("/missing..." 404, any
// other path 200). Connections beyond its queue are dropped by the system, so a burst of
// them would time out without ever reaching it.
class SmallQueueServer {
 public:
  explicit SmallQueueServer(int delayMs) : delayMs_(delayMs) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(0);
    EXPECT_EQ(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(listener_, kBacklog), 0);
    port_ = LoopbackServer::BoundPort(listener_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SmallQueueServer() {
    stopping_ = true;
    thread_.join();
    close(listener_);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The paths served since the last call.
  std::multiset<std::string> TakeServed() {
    std::lock_guard guard(lock_);
    return std::exchange(served_, {});
  }

 private:
  static constexpr int kBacklog = 5;
  static constexpr int kPollMs = 20;
  static constexpr int kReadMs = 2000;

  void Serve() {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, kPollMs) <= 0) continue;
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      Answer(connection);
      close(connection);
    }
  }
  void Answer(int connection) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd ready{connection, POLLIN, 0};
      if (poll(&ready, 1, kReadMs) <= 0) return;
      const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
      if (read <= 0) return;
      request.append(buffer, static_cast<size_t>(read));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    {
      std::lock_guard guard(lock_);
      served_.insert(path);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    const std::string status = path.starts_with("/missing") ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK";
    const std::string answer = status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
  }

  const int delayMs_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::multiset<std::string> served_;
  std::thread thread_;
};

// A result as a line: passed, code, statusKind, status, status text, link kind and URL.
std::string Line(const LinkCheckResult& result) {
  std::string line = std::to_string(result.passed) + " " + std::to_string(result.code) + " " +
                     std::to_string(result.statusKind) + " " + std::to_string(result.status);
  if (!result.statusText.IsEmpty()) line += " \"" + std::string(result.statusText) + "\"";
  line += " kind " + std::to_string(result.link.kind);
  for (const CKRVString& url : result.link.urls) line += " [" + std::string(url) + "]";
  return line;
}

std::vector<std::string> Lines(const LinkCheckResultList& results) {
  std::vector<std::string> lines;
  for (const LinkCheckResult& result : results) lines.push_back(Line(result));
  return lines;
}

LinkRecord UrlLink(const std::vector<std::string>& urls) {
  LinkRecord link;
  link.kind = LINK_KIND_URL;
  for (const std::string& url : urls) link.urls.emplace_back(url.c_str());
  return link;
}

class UrlCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(WinTestTrustCertificateFile(TestCertificateFile().c_str())); }

  void SetUp() override {
    http_.SetAnswer("/fine", {200, "OK", 0});
    http_.SetAnswer("/gone", {404, "Not Here", 0});
    https_.SetAnswer("/fine", {200, "OK", 0});
    https_.SetAnswer("/gone", {404, "Not Here Either", 0});
  }

  std::string Http(const char* path) const { return "http://127.0.0.1:" + std::to_string(http_.port()) + path; }
  std::string Https(const char* path) const { return "https://127.0.0.1:" + std::to_string(https_.port()) + path; }
  std::string Ftp(const char* path) const { return "ftp://127.0.0.1:" + std::to_string(ftp_.port()) + path; }

  std::vector<std::string> Check(const LinkRecord& link, uint32_t options, uint32_t timeoutMs = 5000) {
    NoteCheckContext context;
    context.options = options;
    context.urlTimeout = timeoutMs;
    LinkCheckResultList results;
    EXPECT_FALSE(context.CheckUrlLink(link, results));
    return Lines(results);
  }

  LoopbackHttpServer http_;
  LoopbackHttpsServer https_;
  LoopbackFtpServer ftp_{false};
};

TEST_F(UrlCheckTest, EachUrlGivesItsRow) {
  const struct {
    const char* what;
    std::string url;
    std::string expected;
  } cases[] = {
      {"200 over HTTP", Http("/fine"), "1 0 0 0 kind 3 [" + Http("/fine") + "]"},
      {"200 over HTTPS", Https("/fine"), "1 0 0 0 kind 3 [" + Https("/fine") + "]"},
      {"404 over HTTPS", Https("/gone"), "0 5 0 404 \"Not Here Either\" kind 3 [" + Https("/gone") + "]"},
      {"blanks kept in the result", "  " + Http("/fine") + " ", "1 0 0 0 kind 3 [  " + Http("/fine") + " ]"},
      {"no scheme: tried over HTTP", "127.0.0.1:" + std::to_string(http_.port()) + "/gone",
       "0 5 0 404 \"Not Here\" kind 3 [127.0.0.1:" + std::to_string(http_.port()) + "/gone]"},
      {"script", "JavaScript:history.back()", "0 6 1 0 kind 7 [JavaScript:history.back()]"},
      {"mail", "mailto:ann@example.com", "1 0 0 0 kind 3 [mailto:ann@example.com]"},
      {"news", "news:comp.lang.misc", "1 0 0 0 kind 3 [news:comp.lang.misc]"},
      {"gopher", "gopher://127.0.0.1/1", "0 6 1 0 kind 3 [gopher://127.0.0.1/1]"},
      {"empty", "", "0 6 1 0 kind 3 []"},
      {"no server name, a port", "https://:80/", "0 6 1 0 kind 3 [https://:80/]"},
      {"no server name, a path", "http:///index.html", "0 6 1 0 kind 3 [http:///index.html]"},
      {"no server name over FTP", "ftp://:21/pub", "0 6 1 0 kind 3 [ftp://:21/pub]"},
      {"FTP file found, leading slashes removed", Ftp("///pub/readme.txt"),
       "1 0 0 0 kind 3 [" + Ftp("///pub/readme.txt") + "]"},
      {"FTP file not found", Ftp("/pub/absent.txt"), "0 5 4 18 kind 3 [" + Ftp("/pub/absent.txt") + "]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(UrlLink({c.url}), CHECK_REPORT_ALL), std::vector<std::string>{c.expected});
  }
  EXPECT_EQ(Check(UrlLink({Http("/fine"), "mailto:ann@example.com"}), 0), std::vector<std::string>{});
}

TEST_F(UrlCheckTest, NetworkFailuresGiveOneRowPerUrlAndTheOthersStillRun) {
  http_.SetAnswer("/slow", {200, "OK", 5000});
  const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/x";
  const auto start = Clock::now();
  const std::vector<std::string> lines = Check(UrlLink({Http("/slow"), refused, Http("/fine")}), CHECK_REPORT_ALL, 500);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3000));  // the time-out, not the 5 s delay
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "0 5 0 " + std::to_string(ERROR_INTERNET_TIMEOUT) + " \"The operation timed out.\" kind 3 [" +
                          Http("/slow") + "]");
  EXPECT_EQ(lines[1].substr(0, 13), "0 5 0 " + std::to_string(ERROR_INTERNET_CANNOT_CONNECT) + " \"");
  EXPECT_EQ(lines[2], "1 0 0 0 kind 3 [" + Http("/fine") + "]");
}

TEST_F(UrlCheckTest, OptionsAndKindsDecideBeforeTheNetwork) {
  const LinkRecord link = UrlLink({Http("/fine")});
  NoteCheckContext context;
  LinkCheckResultList results;
  context.options = CHECK_NO_URLS;
  EXPECT_TRUE(context.CheckUrlLink(link, results));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(Check(link, CHECK_NO_EXTERNAL),
            std::vector<std::string>{"0 8 1 " + std::to_string(MSG_QUESSEL_EXTERNAL_LINK) + " kind 3 [" +
                                     Http("/fine") + "]"});
  EXPECT_EQ(Check(link, CHECK_NO_EXTERNAL | CHECK_NO_WARNING), std::vector<std::string>{});
  LinkRecord rivov = link;
  rivov.kind = LINK_KIND_RIVOV_URL;
  EXPECT_EQ(Check(rivov, 0), std::vector<std::string>{"0 15 2 " + std::to_string(MSG_ENTRY_NOT_FOUND) + " kind 4 [" +
                                                      Http("/fine") + "]"});
  EXPECT_TRUE(http_.Received().empty());
}

TEST_F(UrlCheckTest, SerialAndConcurrentProbesGiveTheSameResultsAndFetchAUrlOnce) {
  for (const char* path : {"/a", "/b", "/c", "/d"}) http_.SetAnswer(path, {200, "OK", 200});
  http_.SetAnswer("/e", {503, "Busy", 200});
  auto run = [&](uint32_t workers) {
    LinkCheckRun state(workers);
    NoteCheckContext context;
    context.run = &state;
    context.urlTimeout = 5000;
    context.options = CHECK_REPORT_ALL;
    context.links = {UrlLink({Http("/a"), Http("/e")}), UrlLink({Https("/gone"), Http("/b")}),
                     UrlLink({"JavaScript:x", Http("/c"), Http("/a")}), UrlLink({Http("/d"), Ftp("/pub/readme.txt")}),
                     UrlLink({Http("/e")})};
    LinkCheckResultList results;
    context.CheckLinks(results);
    return Lines(results);
  };
  const std::vector<std::string> serial = run(1);
  const size_t fetchesBefore = http_.Received().size();
  EXPECT_EQ(run(16), serial);
  int fetchesOfA = 0;
  const auto received = http_.Received();
  for (size_t index = fetchesBefore; index < received.size(); ++index)
    fetchesOfA += received[index] == "GET /a HTTP/1.1";
  EXPECT_EQ(fetchesOfA, 1);
  // By code, then link order: six passes, the 503, the 404 and the second 503, the script.
  ASSERT_EQ(serial.size(), 10u);
  EXPECT_EQ(serial[3], "1 0 0 0 kind 3 [" + Http("/a") + "]");
  EXPECT_EQ(serial[7].substr(0, 19), "0 5 0 404 \"Not Here");
  EXPECT_EQ(serial[9], "0 6 1 0 kind 7 [JavaScript:x]");
}

// Thirty URLs of the server with a queue of 5, checked by sixteen workers: at most a few
// connections to one server are open at once, so every URL reaches the server once and no
// check times out, though the last ones wait longer than the time-out for their turn; three
// runs give the same, correct results.
TEST_F(UrlCheckTest, BurstsToAServerWithASmallQueueNeitherTimeOutNorDiffer) {
  constexpr int kUrls = 30, kAnswerDelayMs = 50;
  constexpr uint32_t kTimeoutMs = 1000;  // less than the 30 answers take one after the other
  SmallQueueServer server(kAnswerDelayMs);
  std::vector<std::string> passes, missing;
  std::multiset<std::string> paths;
  std::vector<LinkRecord> links;
  for (int index = 0; index < kUrls; ++index) {
    const std::string path = (index % 3 == 2 ? "/missing/" : "/page/") + std::to_string(index);
    paths.insert(path);
    links.push_back(UrlLink({server.Url(path)}));
    if (index % 3 == 2)
      missing.push_back("0 5 0 404 \"Not Found\" kind 3 [" + server.Url(path) + "]");
    else
      passes.push_back("1 0 0 0 kind 3 [" + server.Url(path) + "]");
  }
  std::vector<std::string> expected = passes;
  expected.insert(expected.end(), missing.begin(), missing.end());
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    LinkCheckRun state(URL_CONCURRENCY_DEFAULT);
    NoteCheckContext context;
    context.run = &state;
    context.urlTimeout = kTimeoutMs;
    context.options = CHECK_REPORT_ALL;
    context.links = links;
    LinkCheckResultList results;
    context.CheckLinks(results);
    EXPECT_EQ(Lines(results), expected);
    EXPECT_EQ(server.TakeServed(), paths);
  }
}

// Probes of another server go on while one server has all the connections it may have:
// four slow URLs of one server and a fast one of another, two connections a server.
TEST_F(UrlCheckTest, AServerAtItsLimitHoldsUpNoOtherServer) {
  LoopbackHttpServer slow;
  for (const char* path : {"/1", "/2", "/3", "/4"}) slow.SetAnswer(path, {200, "OK", 1500});
  UrlProbePool probes(4, 2);
  for (const char* path : {"/1", "/2", "/3", "/4"}) {
    const std::string url = "http://127.0.0.1:" + std::to_string(slow.port()) + path;
    probes.Prefetch(std::u16string(url.begin(), url.end()), 5000);
  }
  const std::string fast = Http("/fine");
  EXPECT_EQ(probes.Outcome(std::u16string(fast.begin(), fast.end()), 5000).kind, URL_OUTCOME_PASSED);
  const std::vector<std::string> received = slow.Received();
  const auto requests = std::count_if(received.begin(), received.end(),
                                      [](const std::string& line) { return line.starts_with("GET "); });
  EXPECT_LE(requests, 2);  // the other two wait for their turn
}

}  // namespace
