// A search kept in memory and replayed to later readers.
#include "design/walks/KeptSearch.h"

namespace {

// Summaries start at this boundary, as the platform's own buffers do.
constexpr size_t kSummaryAlignment = 8;

}  // namespace

KRVSTATUS CKRVKeptSearch::Create(DBHANDLE database, uint16_t classMask, std::unique_ptr<CKRVKeptSearch>* out,
                                 uint16_t searchFlags) {
  // Owned here until the search succeeds, so a failure partway frees the matches gathered so far
  // and leaves *out untouched.
  std::unique_ptr<CKRVKeptSearch> kept(new CKRVKeptSearch(database, classMask));
  if (STATUS status = DbSearch(database, NULLHANDLE, nullptr, SEARCH_SUMMARY | (searchFlags & SEARCH_PASS_DAMAGED),
                               classMask, nullptr, KeepMatch, kept.get(), nullptr))
    return status;
  *out = std::move(kept);
  return 0;
}

STATUS CKRVKeptSearch::KeepMatch(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* kept = static_cast<CKRVKeptSearch*>(context);
  std::vector<uint8_t>& bytes = kept->m_summaries;
  // Rounds the size up to the next multiple of 8, padding with zeros: 13 bytes become (13 + 7) / 8
  // * 8 = 16, and 16 stay 16.
  bytes.resize((bytes.size() + kSummaryAlignment - 1) / kSummaryAlignment * kSummaryAlignment);
  // An offset is kept and not a pointer, because later matches can make the vector grow and move
  // its bytes.
  const size_t offset = bytes.size();
  if (summary) {
    const auto* from = static_cast<const uint8_t*>(summary);
    bytes.insert(bytes.end(), from, from + match->SummaryLength);
  }
  // The match is copied for use after the search has ended. hasSummary tells a null summary from
  // an empty one, which the offset alone could not.
  kept->m_matches.push_back(KeptMatch{*match, offset, summary != nullptr});
  if (match->MatchFlags & SEARCH_MATCH_DAMAGED) kept->m_damaged = true;
  return NOERROR;
}

bool CKRVKeptSearch::Holds(DBHANDLE database, uint16_t classMask, uint16_t searchFlags) const {
  // Every class asked for must be among those kept: with 0x7FDE kept, 0x1F1E leaves no bit over
  // and is held, while 0x0001 is not.
  return database == m_database && (classMask & ~m_classMask) == 0 &&
         ((searchFlags & SEARCH_PASS_DAMAGED) || !m_damaged);
}

STATUS CKRVKeptSearch::Replay(uint16_t classMask, SEARCHPROC callback, void* context) const {
  for (const KeptMatch& kept : m_matches) {
    if (!(kept.match.NoteClass & classMask)) continue;
    const void* summary = kept.hasSummary ? m_summaries.data() + kept.summaryOffset : nullptr;
    if (STATUS status = callback(context, &kept.match, summary)) return status;
  }
  return NOERROR;
}

STATUS SearchSummaries(const CKRVKeptSearch* kept, DBHANDLE database, uint16_t classMask, SEARCHPROC callback,
                       void* context, uint16_t searchFlags) {
  // Replay doesn't check the database or the damage flag itself, so Holds must agree first;
  // otherwise the database is searched directly.
  if (kept && kept->Holds(database, classMask, searchFlags)) return kept->Replay(classMask, callback, context);
  return DbSearch(database, NULLHANDLE, nullptr, SEARCH_SUMMARY | searchFlags, classMask, nullptr, callback, context,
                  nullptr);
}
