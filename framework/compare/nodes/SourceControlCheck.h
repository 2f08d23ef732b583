// The source-control check before a note is replaced or deleted: the source-control
// database hook says whether the note is watched; a watched note may change only when the
// current user has it checked out. The hook library is loaded by file name from the
// program's folder or the suite's library folder and stays loaded.
#pragma once
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// The hook library and its export: STATUS (DBHANDLE, NOTEHANDLE, uint8_t* watched).
constexpr char16_t SOURCE_CONTROL_HOOK_LIBRARY[] = u"nhknolva.dll";
constexpr char SOURCE_CONTROL_WATCHED_EXPORT[] = "NOLVANoteIsWatched";

struct CheckOutState {
  bool watched = false;
  // Of a watched note checked out to the current user: owner, comment, check-out time and
  // time, in that order.
  CKRVString kept[4];
};

// 0 when the note may change (its state in `state`); MSG_NOT_AUTHORIZED when it is watched
// and not checked out to the current user; a failure the hook answered, unchanged. A
// missing library or export means not watched.
KRVSTATUS CheckSourceControl(DBHANDLE db, NOTEHANDLE note, CheckOutState& state);

// Lets the hook pass the change of a watched note: "$NOLVADisable" set and the note saved;
// when the save fails the item is taken off again.
KRVSTATUS DisableWatch(NOTEHANDLE note);
// Undoes DisableWatch after a later step failed.
void RestoreWatch(NOTEHANDLE note);
// Writes the kept texts on the replacement of a watched note.
KRVSTATUS WriteKeptCheckOut(NOTEHANDLE note, const CheckOutState& state);
// Shows the refusal (message MSG_NOT_AUTHORIZED in an OK box).
void ShowNotAuthorized();
