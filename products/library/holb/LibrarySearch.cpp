// Matching a design element's text parts, offered by a find-only rewrite of its design
// note, against the search terms.
#include "holb/LibrarySearch.h"

#include "core/string/WideText.h"
#include "design/notes/DesignNote.h"
#include "richtext/buffer/GrowBuffer.h"

namespace {

// Find only, offering text, names and script parts.
constexpr uint32_t SEARCH_REWRITE_FLAGS = REWRITE_FIND_ONLY | REWRITE_OFFER_SCRIPT | REWRITE_OFFER_NAMES | REWRITE_OFFER_TEXT;

}  // namespace

// The terms not found yet in one element, and whether it matches.
struct LibrarySearch::Pass {
  const LibrarySearch* search;
  std::vector<const CKRVTextMatcher*> remaining;
  bool matched = false;
};

LibrarySearch::LibrarySearch(const HolbSearch& search) : m_mode(search.mode) {
  for (const std::u16string& term : search.terms) {
    std::unique_ptr<CKRVTextMatcher> matcher;
    if (!term.empty() && CKRVTextMatcher::Create(term, search.options, &matcher) == NOERROR)
      m_matchers.push_back(std::move(matcher));
  }
}

KRVSTATUS LibrarySearch::OfferPart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                                   CKRVLocationPath*, void* userData) {
  if (KRVSTATUS status = out->AppendBytes(text, length)) return status;
  auto* pass = static_cast<Pass*>(userData);
  if (pass->matched) return NOERROR;
  const std::u16string wide = TextToWideString(static_cast<const char*>(text), length);
  TextMatch match{};
  for (auto at = pass->remaining.begin(); at != pass->remaining.end();) {
    if (!(*at)->Find(wide, 0, &match)) {
      ++at;
      continue;
    }
    if (pass->search->m_mode == HOLB_SEARCH_ANY) {
      pass->matched = true;
      return NOERROR;
    }
    at = pass->remaining.erase(at);
  }
  pass->matched = pass->remaining.empty();
  return NOERROR;
}

bool LibrarySearch::Matches(NOTEHANDLE note) const {
  std::unique_ptr<CKRVDesignNote> design;
  if (m_matchers.empty() || CreateDesignNote(note, &design) != NOERROR) return false;
  Pass pass{this, {}, false};
  for (const auto& matcher : m_matchers) pass.remaining.push_back(matcher.get());
  design->Rewrite(SEARCH_REWRITE_FLAGS, nullptr, &LibrarySearch::OfferPart, &pass);
  return pass.matched;
}
