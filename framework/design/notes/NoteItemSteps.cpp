// Item walks as tables.
#include "design/notes/NoteItemSteps.h"

#include <cstdio>

#include "design/itemvalues/RewriteNoteItem.h"
#include "richtext/location/BodyRewriter.h"
#include "richtext/location/LocationPath.h"

// The kind is state of the path and not of a step: it stays until the next call or push, so a step
// with KEEP_DETAIL_KIND depends on what ran before it. A walk without a path ignores the call.
void NoteWalk::SetDetailKind(int32_t kind) const {
  if (path && kind != KEEP_DETAIL_KIND) path->SetDetailKind(kind);
}

KRVSTATUS NoteWalk::Item(const char* itemName, uint32_t addFlags) const {
  return RewriteNoteItem(note, itemName, flags | addFlags, path, callback, userData);
}

// When the editor does the work `itemName` is not used; if the flag, the path or the editor is
// absent, the item is rewritten like any other.
KRVSTATUS NoteWalk::Body(const char* itemName) const {
  if ((flags & REWRITE_USE_EDITOR) && path && path->GetEditor())
    return RewriteWithPinnedLocation(path->GetEditor(), note, flags, path, callback, userData);
  return Item(itemName);
}

KRVSTATUS RunItemStep(const NoteWalk& walk, const NoteItemStep& step) {
  // Pushing resets the detail kind, so the step's own is set after the push.
  if (step.location && walk.path) {
    // A failed push returns before the marker or the detail kind is touched, so nothing has to be
    // undone.
    if (KRVSTATUS status = walk.path->Push(step.location)) return status;
  }
  walk.SetDetailKind(step.detailKind);
  const bool marker = (step.options & STEP_SELECTION_FORMULA) && walk.path;
  if (marker) walk.path->SetSelectionFormula(true);
  const KRVSTATUS status = walk.Item(step.item, step.addFlags);
  // Marker and entry are taken back whatever the item's status, so a missing or failing item
  // leaves neither to the next step.
  if (marker) walk.path->SetSelectionFormula(false);
  if (step.location) CKRVLocationPath::Pop(walk.path);
  return status;
}

KRVSTATUS RunItemSteps(const NoteWalk& walk, std::span<const NoteItemStep> steps) {
  KRVSTATUS status = 0;
  for (const NoteItemStep& step : steps) {
    status = RunItemStep(walk, step);
    if (EndsWalk(status)) return status;
  }
  return MissingAsZero(status);
}

KRVSTATUS RunNumberedItems(const NoteWalk& walk, const char* prefix, unsigned first, unsigned last,
                           int32_t firstDetailKind) {
  KRVSTATUS status = 0;
  for (unsigned i = first; i <= last; ++i) {
    char item[32];
    HexItemName(item, sizeof item, prefix, i);
    // Counted from `first`, not from 0: with first 1 and base 207, item 9 gets 207 + 8 = 215.
    walk.SetDetailKind(firstDetailKind + static_cast<int32_t>(i - first));
    if (EndsWalk(status = walk.Item(item))) return status;
  }
  return status;
}

// A name that does not fit is cut to size - 1 characters, so prefix and digits must stay within 31
// for the 32-byte buffer of RunNumberedItems.
void HexItemName(char* out, size_t size, const char* prefix, unsigned number) {
  std::snprintf(out, size, "%s%X", prefix, number);
}

void DecimalItemName(char* out, size_t size, const char* prefix, unsigned number) {
  std::snprintf(out, size, "%s%u", prefix, number);
}
