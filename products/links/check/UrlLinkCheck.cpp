// The URL check of a link: each URL, blanks around it removed, is probed (through the
// run's probes when there is a run) and its outcome written as a result carrying the link
// with that URL alone, as it was found.
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/WideText.h"
#include "records/LinkCheckResult.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"
#include "records/QuesselMessageIds.h"

namespace {

// The characters trimmed around a URL.
constexpr char16_t kBlanks[] = u" \t";

std::u16string TrimmedWide(const CKRVString& url) {
  const std::u16string wide = ToWideString(url);
  const size_t first = wide.find_first_not_of(kBlanks);
  if (first == std::u16string::npos) return {};
  return wide.substr(first, wide.find_last_not_of(kBlanks) - first + 1);
}

// Appends the result of one outcome; `single` is the link with the URL alone.
void AddOutcome(LinkRecord& single, const UrlOutcome& outcome, bool reportAll, LinkCheckResultList& results) {
  switch (outcome.kind) {
    case URL_OUTCOME_PASSED:
      if (reportAll) results.emplace_back(single);
      return;
    case URL_OUTCOME_HTTP_STATUS:
    case URL_OUTCOME_NETWORK_FAILURE:
      results.emplace_back(LINK_RESULT_URL_INVALID, static_cast<int32_t>(outcome.number),
                           FromWideString(outcome.text), single);
      return;
    case URL_OUTCOME_FTP_NOT_FOUND:
      results.emplace_back(0, LINK_RESULT_URL_INVALID, STATUS_KIND_SYSTEM_ERROR, static_cast<int32_t>(outcome.number),
                           single);
      return;
    case URL_OUTCOME_SCRIPT:
      single.kind = LINK_KIND_SCRIPT_URL;
      [[fallthrough]];
    case URL_OUTCOME_UNUSABLE:
      results.emplace_back(0, LINK_RESULT_UNSUPPORTED, STATUS_KIND_MESSAGE, 0, single);
      return;
  }
}

// Whether the URL check of `link` goes to the network under `options`.
bool ProbesUrls(const LinkRecord& link, uint32_t options) {
  return link.kind == LINK_KIND_URL && !link.hasFormula && !(options & (CHECK_NO_URLS | CHECK_NO_EXTERNAL));
}

}  // namespace

void NoteCheckContext::PrefetchUrlProbes() const {
  if (!run) return;
  for (const LinkRecord& link : links) {
    if (!ProbesUrls(link, options)) continue;
    for (const CKRVString& url : link.urls) run->probes->Prefetch(TrimmedWide(url), urlTimeout);
  }
}

bool NoteCheckContext::CheckUrlLink(const LinkRecord& link, LinkCheckResultList& results) {
  if (link.kind != LINK_KIND_URL) {
    results.emplace_back(0, LINK_RESULT_OTHER, STATUS_KIND_LOOKUP, static_cast<int32_t>(MSG_ENTRY_NOT_FOUND), link);
    return false;
  }
  if (options & CHECK_NO_URLS) return true;
  if (options & CHECK_NO_EXTERNAL) {
    if (!(options & CHECK_NO_WARNING))
      results.emplace_back(0, LINK_RESULT_WARNING, STATUS_KIND_MESSAGE, MSG_QUESSEL_EXTERNAL_LINK, link);
    return false;
  }
  for (const CKRVString& url : link.urls) {
    LinkRecord single = link;
    single.urls = {url};
    const std::u16string trimmed = TrimmedWide(url);
    const UrlOutcome outcome = run ? run->probes->Outcome(trimmed, urlTimeout) : ProbeUrl(trimmed, urlTimeout);
    AddOutcome(single, outcome, (options & CHECK_REPORT_ALL) != 0, results);
  }
  return false;
}
