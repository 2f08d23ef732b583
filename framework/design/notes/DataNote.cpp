// CKRVDataNote: a data or profile document, every item of it walked once in name order.
#include <algorithm>
#include <cstring>

#include "core/design/DesignElementKind.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/notes/DesignNote.h"
#include "design/notes/NoteItemSteps.h"
#include "design/walks/ItemNameLists.h"
#include "richtext/location/LocationPath.h"
#include "rivov/item.h"

namespace {

// Location code of the entry each item is walked under ("Item").
constexpr int32_t kItemLocation = 6;
// The item of a profile document that names it; never walked.
constexpr char kProfileNameItem[] = "$Name";

bool SameNoCase(const CKRVString& a, const char* b) {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(strlen(b)),
                     COMPARE_TEXT_NOCASE) == 0;
}

STATUS CollectItemName(uint16_t, const char* name, uint16_t nameLength, const void*, uint32_t, void* context) {
  static_cast<ItemNameList*>(context)->emplace_back(name, nameLength);
  return NOERROR;
}

}  // namespace

KRVSTATUS CKRVDataNote::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  const NOTEHANDLE note = GetNoteHandle();
  ItemNameList names;
  KRVSTATUS status = ItemScan(note, CollectItemName, &names);
  SortListNoCase(&names);
  RemoveAdjacentDuplicatesNoCase(&names);

  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  // Field records rename items of the note the path names, so it must be this one.
  if (path) path->SetNote(note);
  for (const CKRVString& name : names) {
    if (kind == DESIGN_KIND_PROFILE_DOCUMENT && SameNoCase(name, kProfileNameItem)) continue;
    if (path) path->Push(kItemLocation, name);
    status = MissingAsZero(RewriteNoteItem(note, name, flags | REWRITE_POST_PROCESS, path, callback, userData));
    CKRVLocationPath::Pop(path);
    if (IsStatus(status, STATUS_STOPPED)) return status;
  }
  return status;
}
