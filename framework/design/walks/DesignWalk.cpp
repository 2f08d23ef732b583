// The design walk: the index view, or a search building the view's entry layout itself.
#include "design/walks/DesignWalk.h"

#include <cstring>
#include <memory>

#include "core/items/LittleEndianWords.h"
#include "design/indexviews/IndexViews.h"
#include "design/walks/KeptSearch.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/collection.h"
#include "rivov/item.h"
#include "rivov/search.h"
#include "rivov/status.h"

namespace {

// Note classes of the search: every design class (0x0F1E) and, unless left out, private
// design notes.
constexpr uint16_t kDesignClasses = 0x0F1E;
constexpr uint16_t kPrivateDesign = NOTE_CLASS_PRIVATE;
// "$Flags" of the value type that hides a note, and the flag letter that hides a note
// unless it is the icon note.
constexpr uint16_t kHiddenFlagsType = 512;
constexpr char kHiddenFlag = 'X';

struct DesignSearch {
  uint32_t fieldFlags;
  void* userData;
  DesignEntryCallback callback;
  DBHANDLE database;
  CKRVGrowBuffer* entry;
  KRVSTATUS result;
};

bool IsHidden(const SEARCH_MATCH& match, const void* summary) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!summary || !SummaryValueLocate(summary, "$Flags", &type, &value, &length)) return false;
  if (type == kHiddenFlagsType) return true;
  return !(match.NoteClass & NOTE_CLASS_ICON) && value && std::memchr(value, kHiddenFlag, length);
}

// Note id, universal id, class, the sequence number when asked for, and summary, as the
// view walk hands them out. A part that does not fit the buffer is left out.
void BuildEntry(const SEARCH_MATCH& match, const void* summary, uint32_t fieldFlags, CKRVGrowBuffer* entry) {
  entry->SetUsed(0);
  entry->AppendBytes(&match.ID, sizeof match.ID);
  entry->AppendBytes(&match.OriginatorID, sizeof(UNID));
  entry->AppendBytes(&match.NoteClass, sizeof match.NoteClass);
  if (fieldFlags & DESIGN_ENTRY_SEQUENCE)
    entry->AppendBytes(&match.OriginatorID.Sequence, sizeof match.OriginatorID.Sequence);
  uint16_t stated = 0;
  if (!ReadLittleWordAt(static_cast<const uint8_t*>(summary), summary ? match.SummaryLength : 0, 0, &stated)) return;
  if (stated <= match.SummaryLength) entry->AppendBytes(summary, stated);
}

STATUS SearchDesignRivovCallback(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<DesignSearch*>(context);
  if (IsHidden(*match, summary)) return NOERROR;
  BuildEntry(*match, summary, search->fieldFlags, search->entry);
  const uint32_t fieldFlags =
      search->fieldFlags | ((match->MatchFlags & SEARCH_MATCH_DAMAGED) ? DESIGN_ENTRY_DAMAGED : 0);
  search->result = search->callback(search->database, fieldFlags, search->entry->GetData(), search->userData);
  return search->result ? STATUS_STOPPED : NOERROR;
}

}  // namespace

KRVSTATUS WalkDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags) {
  NOTEID view = 0;
  const KRVSTATUS found =
      FindDesignView(database, &view, (walkFlags & WALK_DESIGN_NO_CREATE) ? FIND_VIEW_NO_CREATE : 0);
  if (found == 0)
    return WalkViewEntries(database, view, nullptr, NAVIGATE_NEXT, DESIGN_VIEW_ENTRY_FLAGS, WALK_ALL_ENTRIES, callback,
                           userData);
  if (walkFlags & WALK_DESIGN_SEARCH_FALLBACK) return SearchDesignRivov(database, callback, userData, walkFlags);
  return found;
}

KRVSTATUS SearchDesignRivov(DBHANDLE database, DesignEntryCallback callback, void* userData, uint32_t walkFlags,
                            const CKRVKeptSearch* kept) {
  std::unique_ptr<CKRVGrowBuffer> entry;
  if (KRVSTATUS status = CKRVGrowBuffer::Create(&entry)) return status;
  const uint32_t fieldFlags =
      DESIGN_SEARCH_ENTRY_FLAGS | ((walkFlags & WALK_DESIGN_WITH_SEQUENCE) ? DESIGN_ENTRY_SEQUENCE : 0);
  DesignSearch search{fieldFlags, userData, callback, database, entry.get(), 0};
  const uint16_t classes = kDesignClasses | ((walkFlags & WALK_DESIGN_NO_PRIVATE) ? 0 : kPrivateDesign);
  const uint16_t searchFlags = (walkFlags & WALK_DESIGN_PASS_DAMAGED) ? SEARCH_PASS_DAMAGED : 0;
  const STATUS status = SearchSummaries(kept, database, classes, SearchDesignRivovCallback, &search, searchFlags);
  if (search.result) return search.result;
  return ERR(status) == STATUS_STOPPED ? 0 : status;
}
