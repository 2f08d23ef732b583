// The network part of a URL check: one trimmed URL text probed over HTTP, HTTPS or FTP
// with the internet library, or judged without the network (mail, news, scripts, texts
// that are no usable URL). A probe calls nothing but the internet library, so it may run
// on any thread; its texts are UTF-16 and the caller turns them into results.
#pragma once
#include <cstdint>
#include <string>

// What a probe found.
enum UrlOutcomeKind : uint8_t {
  URL_OUTCOME_PASSED,
  URL_OUTCOME_HTTP_STATUS,      // number: the HTTP status (not 200); text: its status text
  URL_OUTCOME_NETWORK_FAILURE,  // number: the internet error; text: its system message
  URL_OUTCOME_FTP_NOT_FOUND,    // number: the system's last error
  URL_OUTCOME_UNUSABLE,         // no URL, or a scheme that is not tested
  URL_OUTCOME_SCRIPT,           // a "javascript:" URL
};

struct UrlOutcome {
  UrlOutcomeKind kind = URL_OUTCOME_UNUSABLE;
  uint32_t number = 0;
  std::u16string text;
};

// The user agent the checks announce.
constexpr char16_t URL_PROBE_AGENT[] = u"Korvane Quessel";

// Probes `url` (blanks around it already removed) with every time-out set to `timeoutMs`.
UrlOutcome ProbeUrl(const std::u16string& url, uint32_t timeoutMs);
// The server a probe of `url` connects to, as "host:port" with the host in lower case;
// empty when the probe connects to none (mail, news, scripts, unusable texts).
std::u16string UrlProbeHost(const std::u16string& url);
