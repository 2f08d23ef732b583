// Design elements stored as file data: the common items, then the file in "$FileData".
#include "design/notes/DesignNoteClasses.h"
#include "rivov/status.h"

namespace {

// The common items first; their "nothing here" is no failure.
KRVSTATUS RewriteCommonItems(CKRVDesignNote* note, uint32_t flags, CKRVLocationPath* path,
                             TextRewriteCallback callback, void* userData) {
  const KRVSTATUS status = note->CKRVDesignNote::Rewrite(flags, path, callback, userData);
  return status == STATUS_ITEM_NOT_FOUND ? 0 : status;
}

}  // namespace

KRVSTATUS CKRVXPage::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (KRVSTATUS status = RewriteCommonItems(this, flags, path, callback, userData)) return status;
  return RewriteMarkupSource(GetNoteHandle(), flags, path, callback, userData);
}

// The markup names the references; the common items are not collected.
KRVSTATUS CKRVXPage::CollectReferences(uint32_t, CKRVLocationPath* path, DBHANDLE, DesignReferenceList* list) {
  return CollectMarkupReferences(GetNoteHandle(), path, list);
}

KRVSTATUS CKRVJavaFile::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  if (KRVSTATUS status = RewriteCommonItems(this, flags | REWRITE_FIND_ONLY, path, callback, userData)) return status;
  return FindJavaSource(GetNoteHandle(), flags, path, callback, userData);
}

KRVSTATUS CKRVFileDataNote::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                    void* userData) {
  if (KRVSTATUS status = RewriteCommonItems(this, flags, path, callback, userData)) return status;
  const KRVSTATUS status = FindFileDataItem(GetNoteHandle(), m_detailKind, flags, path, callback, userData);
  return status == STATUS_ITEM_NOT_FOUND ? 0 : status;
}
