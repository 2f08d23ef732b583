// The outline design note's walk and references.
#include "design/notes/OutlineNote.h"

#include "design/notes/NoteItemSteps.h"
#include "design/notes/NoteReferences.h"

namespace {
constexpr char kEntriesItem[] = "$SiteMapList";
}  // namespace

KRVSTATUS CKRVOutline::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  const NoteWalk walk{GetNoteHandle(), flags, path, callback, userData};
  // NoteWalk::Item adds these flags to the caller's for this one item, so a replacing walk still
  // replaces in the common items above.
  return MissingAsZero(walk.Item(kEntriesItem, REWRITE_FIND_ONLY | REWRITE_NO_RECORD_PAD));
}

KRVSTATUS CKRVOutline::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                         DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  // `ownRecordsOnly` stays at its default false, so no records are dropped before collecting. A
  // failure other than a missing item is returned.
  return MissingAsZero(CollectCompositeReferences(GetNoteHandle(), kEntriesItem, mode, path, database, list));
}
