// The action-bar operations of CKRVDesignNote.
#include "design/notes/ActionBar.h"

#include <cstring>

#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "design/notes/DesignNote.h"
#include "design/notes/NoteItemSteps.h"
#include "richtext/location/LocationPath.h"
#include "rivov/item.h"
#include "rivov/ods.h"

namespace {

// Location code of the entry a script action is walked under ("Action"), and its detail kind.
constexpr int32_t kActionLocation = 1;
constexpr int32_t kScriptDetailKind = 9;
// Room for an item prefix and a decimal index.
constexpr size_t kItemNameSize = 32;

// Lengths are compared first, so memcmp never reads past the shorter record, and two empty records
// match without their data being touched.
bool SameRecord(const CKRVCDRecord& a, const CKRVCDRecord& b) {
  return a.GetLength() == b.GetLength() &&
         (a.GetLength() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetLength()) == 0);
}

// Asks only whether the item exists; a status other than NOERROR counts as absent.
bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(strlen(name)), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

// The source and the object code of one script action, under its own "Action" entry.
KRVSTATUS RewriteScriptAction(const NoteWalk& walk, const ActionRecordInfo& action, const char* source) {
  char object[kItemNameSize];
  // Built from the same index as the caller's source name, which is what keeps the two items a
  // pair.
  DecimalItemName(object, sizeof object, ACTION_OBJECT_PREFIX, action.index);
  if (walk.path) {
    // The pin is held through both Unwind calls and released last, so the path goes back to the
    // caller unpinned and without the action's entry.
    walk.path->SetTopPinned(true);
    walk.path->Unwind();
    walk.path->Push(kActionLocation, action.title);
    walk.path->MarkTopTransient();
    walk.path->SetDetailKind(kScriptDetailKind);
  }
  KRVSTATUS status = walk.Item(source, REWRITE_TEXT_AS_SCRIPT);
  // The object code is walked only if the source's status lets the walk go on; an action without
  // an object item is no error.
  if (!EndsWalk(status)) status = MissingAsZero(walk.Item(object, REWRITE_TEXT_AS_OBJECT_CODE));
  if (walk.path) {
    walk.path->Unwind();
    walk.path->SetTopPinned(false);
  }
  return status;
}

}  // namespace

std::vector<ActionRecordInfo> ReadActionRecords(const CKRVItemComposite& actions) {
  std::vector<ActionRecordInfo> found;
  const uint16_t fixedLength = OdsLength(ODS_ACTION);
  unsigned index = 0;
  for (const auto& record : actions.GetRecords()) {
    if (record->GetKind() != CD_KIND_ACTION) continue;
    // The number is taken before the checks, so a malformed record still uses one up: if the
    // second of three is skipped, the others keep 0 and 2, and their item names still match.
    const unsigned at = index++;
    uint16_t type = 0, titleLength = 0, formulaLength = 0;
    if (record->GetLength() < fixedLength || !ReadRecordWord(*record, ACTION_TYPE_OFFSET, &type) ||
        !ReadRecordWord(*record, ACTION_TITLE_LENGTH_OFFSET, &titleLength) ||
        !ReadRecordWord(*record, ACTION_FORMULA_LENGTH_OFFSET, &formulaLength))
      continue;
    // An odd title is followed by a pad byte its length does not count: title 5 and formula 20
    // give fixedLength + 26.
    const uint32_t stated = fixedLength + titleLength + (titleLength & 1u) + formulaLength;
    if (stated != record->GetLength()) continue;
    const char* title = reinterpret_cast<const char*>(record->GetData() + fixedLength);
    found.push_back({at, type, CKRVString(title, titleLength)});
  }
  return found;
}

// Pairs the records of both lists by position, so it relies on the rewrite keeping their order and
// number; it stops at the end of the shorter list.
void DeleteStaleScriptObjects(NOTEHANDLE note, const CKRVItemComposite& before, const CKRVItemComposite& after) {
  unsigned index = 0;
  auto old = before.GetRecords().begin();
  auto now = after.GetRecords().begin();
  for (; old != before.GetRecords().end() && now != after.GetRecords().end(); ++old, ++now) {
    if ((*old)->GetKind() != CD_KIND_ACTION) continue;
    // Unchanged actions are counted too, which keeps this number equal to the index
    // ReadActionRecords gives the same record.
    const unsigned at = index++;
    if (SameRecord(**old, **now)) continue;
    char object[kItemNameSize];
    DecimalItemName(object, sizeof object, ACTION_OBJECT_PREFIX, at);
    // The result is not read, so an action that has no object item does not stop the loop.
    ItemDelete(note, object, static_cast<uint16_t>(strlen(object)));
  }
}

KRVSTATUS CKRVDesignNote::RewriteActionBar(const char* itemName, uint32_t flags, CKRVLocationPath* path,
                                           TextRewriteCallback callback, void* userData) {
  const NOTEHANDLE note = GetNoteHandle();
  // A find-only walk changes nothing, so no compiled script can go stale.
  if (flags & REWRITE_FIND_ONLY) return RewriteNoteItem(note, itemName, flags, path, callback, userData);
  KRVSTATUS status = 0;
  // This copy has to be read before the rewrite changes the note in memory; read afterwards, it
  // would equal the second one and no record would count as changed.
  CKRVItemComposite before(note, itemName, &status);
  if (status) return status;
  if ((status = RewriteNoteItem(note, itemName, flags, path, callback, userData))) return status;
  CKRVItemComposite after(note, itemName, &status);
  if (status) return status;
  DeleteStaleScriptObjects(note, before, after);
  return 0;
}

KRVSTATUS CKRVDesignNote::RewriteActionScripts(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                               void* userData) {
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(GetNoteHandle(), "$ACTIONS", &status);
  if (status) return status;
  const NoteWalk walk{GetNoteHandle(), flags, path, callback, userData};
  for (const ActionRecordInfo& action : ReadActionRecords(actions)) {
    char source[kItemNameSize];
    DecimalItemName(source, sizeof source, ACTION_SOURCE_PREFIX, action.index);
    // Needs both the type and a stored source item; object code without a source is not walked.
    if (action.type == ACTION_TYPE_RIVOVSCRIPT && HasItem(walk.note, source))
      status = RewriteScriptAction(walk, action, source);
  }
  return status;
}

// The bars go first because rewriting them deletes the object items of changed actions; the script
// walk then meets only the object code that is left, and takes its path titles from the rewritten
// $ACTIONS.
KRVSTATUS CKRVDesignNote::RewriteActions(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                         void* userData) {
  KRVSTATUS status = RewriteActionBar("$ACTIONS", flags, path, callback, userData);
  if (EndsWalk(status)) return status;
  status = RewriteActionBar("$V5ACTIONS", flags | REWRITE_POST_PROCESS, path, callback, userData);
  if (EndsWalk(status)) return status;
  return RewriteActionScripts(flags, path, callback, userData);
}
