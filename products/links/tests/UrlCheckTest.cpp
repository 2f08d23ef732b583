// URL checks against loopback HTTP, HTTPS and FTP servers the tests start: passes,
// statuses, network failures, texts without a scheme, scripts, mail and news, unusable
// schemes, FTP look-ups, the option rows, and one set of links probed serially and by
// sixteen workers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "loopback_ftp_server.h"
#include "loopback_http_server.h"
#include "loopback_https_server.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"
#include "test_certificate.h"
#include "win/test_controls.h"
#include "wininet.h"

namespace {

using Clock = std::chrono::steady_clock;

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

}  // namespace
