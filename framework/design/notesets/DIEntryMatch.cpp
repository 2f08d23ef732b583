// Scoring an entry against a requested kind, candidate names and a universal id: how the
// note set resolves names and design references.
#include <algorithm>
#include <cstring>

#include "core/settings/CommaList.h"
#include "core/string/LmbcsText.h"
#include "design/notesets/DIEntry.h"

namespace {

// Requested kinds that stand for several entry kinds.
struct CombinedKind {
  DesignElementKind requested;
  DesignElementKind members[2];
};
constexpr CombinedKind kCombinedKinds[] = {
    {DESIGN_KIND_FORM_SUBFORM, {DESIGN_KIND_FORM, DESIGN_KIND_SUBFORM}},
    {DESIGN_KIND_VIEW_NAVIGATOR, {DESIGN_KIND_VIEW, DESIGN_KIND_NAVIGATOR}},
    {DESIGN_KIND_VIEW_FOLDER, {DESIGN_KIND_VIEW, DESIGN_KIND_FOLDER}},
};

// Points of a candidate the entry has: the first candidate, and each later one (an alias
// matched weighs more than the first name).
constexpr uint16_t kFirstCandidatePoints = 2;
constexpr uint16_t kLaterCandidatePoints = 3;
constexpr uint16_t kBestPartialScore = DIENTRY_EXACT_SCORE - 2;

// The requested kind as it applies to an entry of `entryKind`.
DesignElementKind ResolveKind(DesignElementKind requested, DesignElementKind entryKind) {
  if (requested == DESIGN_KIND_V3_MACRO) return DESIGN_KIND_AGENT;
  for (const CombinedKind& combined : kCombinedKinds) {
    if (combined.requested != requested) continue;
    for (DesignElementKind member : combined.members)
      if (member == entryKind) return entryKind;
  }
  return requested;
}

bool SameText(const CKRVString& a, const CKRVString& b) {
  return ::SameText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                    COMPARE_TEXT_EXACT);
}

}  // namespace

KRVSTATUS CKRVDIEntry::MatchName(DesignElementKind kind, const std::vector<CKRVString>& candidates, const uint8_t* id,
                                 uint16_t* score, bool* exact) const {
  *score = 0;
  const DesignElementKind requested = ResolveKind(kind, Kind);
  if (requested != DESIGN_KIND_NONE && requested != Kind) return 0;
  if (requested == Kind && candidates.empty() && !id) *score = 1;

  size_t compared = 0;
  bool same = true;
  while (same && compared < Names.size() && compared < candidates.size()) {
    same = SameText(Names[compared], candidates[compared]);
    ++compared;
  }
  *exact = same && Names.size() == candidates.size();
  if (compared > 0 && *exact) {
    *score = DIENTRY_EXACT_SCORE;
  } else if (compared > 0) {
    for (size_t j = 0; j < candidates.size(); ++j) {
      const bool present = FindInList(Names, candidates[j]) ||
                           (Kind == DESIGN_KIND_PROFILE_DOCUMENT && SameText(ProfileName, candidates[j]));
      const uint16_t points = j == 0 ? kFirstCandidatePoints : kLaterCandidatePoints;
      // A partial match stays below an identical list, id or not, however many candidates.
      if (present) *score = static_cast<uint16_t>(std::min<uint32_t>(*score + points, kBestPartialScore));
    }
  }
  if (id && std::memcmp(id, UniversalId, sizeof UniversalId) == 0) ++*score;
  return 0;
}
