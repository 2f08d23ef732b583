// CKRVView: views and folders.
#include <algorithm>
#include <cstring>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemBinary.h"
#include "design/itemvalues/ItemCursor.h"
#include "design/itemvalues/ItemTextValue.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/notes/NoteItemSteps.h"
#include "design/notes/NoteReferences.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"

namespace {

// "$Flags" is read up to this many bytes; "<" in it marks a view selecting by SQL query.
constexpr size_t kViewFlagsMax = 31;
constexpr char kSqlQueryFlag = '<';
constexpr int32_t kSelectionDetailKind = 86;

// The view events "$ViewAction0" to "$ViewActionE", reported under detail kinds 177 + i.
constexpr char kViewEventPrefix[] = "$ViewAction";
constexpr unsigned kViewEventLast = 14;
constexpr int32_t kViewEventDetailKind = 177;
// "$Collation", then "$Collation1", "$Collation2" ... while each is there.
constexpr char kCollationItem[] = "$Collation";
constexpr int32_t kCollationDetailKind = 84;

constexpr NoteItemStep kFormFormula[] = {{"$FormFormula", 85}};
// "$Comment" is walked once, by the common items.
constexpr NoteItemStep kQueryItems[] = {{"$SelQuery", KEEP_DETAIL_KIND}};
constexpr NoteItemStep kHelpItems[] = {{"$AppHelpFormula", 6}};
// After the collation series; from "$Readers" on the items are found, never replaced.
constexpr NoteItemStep kScriptAndAccessItems[] = {
    {"$ViewScript", 151, REWRITE_TEXT_AS_SCRIPT},
    {"$ViewScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
    {"$ViewGlobalScript", 152, REWRITE_TEXT_AS_SCRIPT},
    {"$ViewGlobalScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
    {"$HTMLCode", KEEP_DETAIL_KIND, REWRITE_POST_PROCESS},
    {"$ColumnProfileDoc", 121},
    {"$Readers", 129, REWRITE_FIND_ONLY},
    {"$viewers", 157, REWRITE_FIND_ONLY},
    {"$threadview", 158, REWRITE_FIND_ONLY},
};

bool SelectsBySqlQuery(NOTEHANDLE note) {
  CKRVString flags;
  if (ReadTextItem(note, "$Flags", flags)) return false;
  const char* text = flags;
  return std::memchr(text, kSqlQueryFlag, std::min(flags.GetLength(), kViewFlagsMax)) != nullptr;
}

// The series ends at its first missing item; any other failure is returned.
KRVSTATUS RewriteCollations(const NoteWalk& walk) {
  walk.SetDetailKind(kCollationDetailKind);
  KRVSTATUS status = walk.Item(kCollationItem);
  for (unsigned i = 1; status == 0; ++i) {
    char item[32];
    DecimalItemName(item, sizeof item, kCollationItem, i);
    status = walk.Item(item);
  }
  return status;
}

// Passes every offered part to the caller's callback and notes whether what came back
// differs from what was offered.
struct ReplacementWatch {
  TextRewriteCallback callback;
  void* userData;
  bool replaced = false;
};

KRVSTATUS WatchReplacements(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath* path, void* userData) {
  auto* watch = static_cast<ReplacementWatch*>(userData);
  const uint16_t before = out->GetUsed();
  const KRVSTATUS status = watch->callback(kind, text, length, flags, out, path, watch->userData);
  const uint16_t written = static_cast<uint16_t>(out->GetUsed() - before);
  if (written != length || (length && std::memcmp(out->GetData() + before, text, length) != 0)) watch->replaced = true;
  return status;
}

}  // namespace

KRVSTATUS CKRVView::RebuildFormula() {
  const NOTEHANDLE note = GetNoteHandle();
  CKRVItemCursor formulaItem, formatItem;
  if (KRVSTATUS status = formulaItem.Attach(note, "$Formula", 0)) return status;
  auto* formula = dynamic_cast<CKRVItemFormula*>(formulaItem.GetValue());
  if (!formula) return MSG_UNEXPECTED_DATATYPE;
  if (KRVSTATUS status = formatItem.Attach(note, "$ViewFormat", 0)) return status;
  auto* format = dynamic_cast<const CKRVItemBinary*>(formatItem.GetValue());
  if (!format || format->GetItemType() != TYPE_VIEW_FORMAT) return MSG_UNEXPECTED_DATATYPE;
  if (KRVSTATUS status = formula->AddViewColumns(*format)) return status;
  return formulaItem.Store();
}

KRVSTATUS CKRVView::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  const NOTEHANDLE note = GetNoteHandle();
  const bool sqlQuery = SelectsBySqlQuery(note);
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  const NoteWalk walk{note, flags, path, callback, userData};
  // The merged formula is rebuilt only when a part of the columns or the selection was
  // replaced; a find-only walk leaves the note as it was.
  ReplacementWatch watch{callback, userData};
  const NoteWalk watched{note, flags, path, callback ? WatchReplacements : nullptr, &watch};
  KRVSTATUS status = watched.Item("$ViewFormat");
  if (EndsWalk(status)) return status;
  const NoteItemStep selection{sqlQuery ? "$ViewSQLQuery" : "$Formula", kSelectionDetailKind, 0, 0,
                               STEP_SELECTION_FORMULA};
  if (EndsWalk(status = RunItemStep(watched, selection))) return status;
  if (!(flags & REWRITE_FIND_ONLY) && watch.replaced && EndsWalk(status = RebuildFormula())) return status;
  if (EndsWalk(status = RunItemSteps(walk, kFormFormula))) return status;
  if (EndsWalk(status = RewriteActions(flags, path, callback, userData))) return status;
  if (EndsWalk(status = RunItemSteps(walk, kQueryItems))) return status;
  status = RunNumberedItems(walk, kViewEventPrefix, 0, kViewEventLast, kViewEventDetailKind);
  if (EndsWalk(status)) return status;
  if (EndsWalk(status = RunItemSteps(walk, kHelpItems))) return status;
  if (EndsWalk(status = RewriteCollations(walk))) return status;
  return RunItemSteps(walk, kScriptAndAccessItems);
}

KRVSTATUS CKRVView::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                      DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  const NOTEHANDLE note = GetNoteHandle();
  AddItemTextReference(note, "$FrameInfo", DESIGN_KIND_FRAMESET, path, list);
  AddItemTextReference(note, "$ThreadView", DESIGN_KIND_VIEW, path, list);
  return MissingAsZero(CollectCompositeReferences(note, "$V5ACTIONS", mode, path, database, list));
}
