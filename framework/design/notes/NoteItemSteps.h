// Item walks as tables: each step names an item of the note, the detail kind it is
// reported under, the flags it adds to the caller's and what surrounds it. Every design-note
// class walks its kind's items through RunItemSteps, so the status rules live here once.
#pragma once
#include <cstdint>
#include <span>

#include "core/messages/MessageTable.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/status.h"
#include "rivov/types.h"

// A step's detail kind that keeps the one set last.
constexpr int32_t KEEP_DETAIL_KIND = -1;

// Step options.
enum : uint8_t {
  STEP_SELECTION_FORMULA = 0x01,  // the path's selection-formula marker is set around the item
};

struct NoteItemStep {
  const char* item;
  int32_t detailKind = KEEP_DETAIL_KIND;
  uint32_t addFlags = 0;
  int32_t location = 0;  // a location code pushed with an empty name around the item; 0 none
  uint8_t options = 0;
};

// The caller's side of a walk: the note, flags, path (may be null), callback and user data.
struct NoteWalk {
  NOTEHANDLE note;
  uint32_t flags;
  CKRVLocationPath* path;
  TextRewriteCallback callback;
  void* userData;

  // Sets the path's detail kind (KEEP_DETAIL_KIND leaves it).
  void SetDetailKind(int32_t kind) const;
  // RewriteNoteItem of one item with the walk's flags and `addFlags`.
  KRVSTATUS Item(const char* itemName, uint32_t addFlags = 0) const;
  // The body: under REWRITE_USE_EDITOR with an editor on the path, the editor rewrites it
  // with the path's top entry pinned; otherwise the item `itemName`.
  KRVSTATUS Body(const char* itemName) const;
};

// Runs the steps in order. STATUS_ITEM_NOT_FOUND passes on to the next step; any other
// failure ends the walk and is returned. The status of the last step is returned,
// STATUS_ITEM_NOT_FOUND as 0.
KRVSTATUS RunItemSteps(const NoteWalk& walk, std::span<const NoteItemStep> steps);
// One step; its status as RewriteNoteItem gives it.
KRVSTATUS RunItemStep(const NoteWalk& walk, const NoteItemStep& step);

// The status rules of the walks (a status compared without its flag bits): a missing item
// is no failure of the walk.
inline bool IsMissing(KRVSTATUS status) { return IsStatus(status, STATUS_ITEM_NOT_FOUND); }
inline bool EndsWalk(KRVSTATUS status) { return status != 0 && !IsMissing(status); }
inline KRVSTATUS MissingAsZero(KRVSTATUS status) { return IsMissing(status) ? 0 : status; }

// The items prefix + first .. prefix + last, numbered in upper-case hexadecimal, item i
// under detail kind `firstDetailKind` + (i - first); the status rules of RunItemSteps, the
// last item's status returned as it is.
KRVSTATUS RunNumberedItems(const NoteWalk& walk, const char* prefix, unsigned first, unsigned last,
                           int32_t firstDetailKind);

// Makes a numbered item name: "%s%X" (hex) or "%s%d" (decimal) of the prefix and `number`.
void HexItemName(char* out, size_t size, const char* prefix, unsigned number);
void DecimalItemName(char* out, size_t size, const char* prefix, unsigned number);
