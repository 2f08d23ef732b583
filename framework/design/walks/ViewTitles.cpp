// View titles from a search of the view notes and from the design collection.
#include "design/walks/ViewTitles.h"

#include <cstring>

#include "core/items/LittleEndianWords.h"
#include "design/walks/ViewWalk.h"
#include "rivov/collection.h"
#include "rivov/item.h"
#include "rivov/search.h"

namespace {

// "$Flags" characters of views that are not offered.
constexpr char HIDDEN_VIEW_FLAGS[] = "GFp";

struct TitleSearch {
  const char* title;
  NOTEID found = 0;
};

// Search callback. It answers NOERROR even after a match, so the search runs on; the test of
// `found` then keeps the first match from being replaced.
STATUS MatchTitle(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<TitleSearch*>(context);
  char title[VIEW_TITLE_MAX_BYTES + 1] = {};
  if (search->found || !summary) return NOERROR;
  if (SummaryValueGetText(summary, "$TITLE", title, sizeof title) && std::strcmp(title, search->title) == 0)
    search->found = match->ID;
  return NOERROR;
}

// Relies on the flags CollectViewTitles passes: the entry is the 16-bit note class followed
// directly by the summary. Asking the walk for a further part would shift these offsets.
KRVSTATUS AddViewTitle(DBHANDLE, uint32_t, const void* entry, void* context) {
  const auto* bytes = static_cast<const uint8_t*>(entry);
  const uint16_t noteClass = ReadLittleWord(bytes);
  if (noteClass != NOTE_CLASS_VIEW) return 0;
  const void* summary = bytes + sizeof(uint16_t);
  char title[VIEW_TITLE_MAX_BYTES + 1] = {}, flags[VIEW_FLAGS_MAX_BYTES + 1] = {};
  SummaryValueGetText(summary, "$TITLE", title, sizeof title);
  SummaryValueGetText(summary, "$Flags", flags, sizeof flags);
  // One listed character anywhere in the flags is enough to hide the view, so flags of "xG" hide
  // it and "x" does not. Returning 0 here skips the entry and lets the walk go on.
  if (!title[0] || std::strpbrk(flags, HIDDEN_VIEW_FLAGS)) return 0;
  static_cast<std::vector<CKRVString>*>(context)->emplace_back(title);
  return 0;
}

}  // namespace

NOTEID FindViewByTitle(DBHANDLE db, const char* title) {
  TitleSearch search{title};
  DbSearch(db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_VIEW, nullptr, MatchTitle, &search, nullptr);
  return search.found;
}

KRVSTATUS CollectViewTitles(DBHANDLE db, std::vector<CKRVString>* titles) {
  return WalkViewEntries(db, NOTEID_DESIGN_COLLECTION, nullptr, NAVIGATE_NEXT, ENTRY_NOTECLASS | ENTRY_SUMMARY,
                         WALK_ALL_ENTRIES, AddViewTitle, titles);
}
