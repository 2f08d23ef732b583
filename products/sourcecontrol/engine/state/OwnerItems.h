// The state items on a design element: who has it checked out and since when, the
// check-out comment, and writing or clearing them for the acting user.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Owner status of an element.
enum : int { OWNER_NONE = 0, OWNER_ME = 1, OWNER_OTHER = 2 };

// WriteOwnerItems: wanted state, and flags.
enum : uint32_t {
  OWNER_WRITE_FORCE = 0x01,          // write even when another user holds it
  OWNER_WRITE_TIME = 0x02,           // "$NOLVATime" := the note's last change
  OWNER_WRITE_REPORT = 0x04,         // report another user's hold (status with 0x8000)
  OWNER_WRITE_CHECK_OUT_TIME = 0x08, // "$NOLVACheckOutTime" := now
  OWNER_WRITE_MARK = 0x10,           // the owner mark in the comment
  // The operations' flag sets.
  OWNER_FLAGS_CHECK_OUT = 14,
  OWNER_FLAGS_CHECK_OUT_MARKED = 30,
  OWNER_FLAGS_GRAB = 11,
  OWNER_FLAGS_GRAB_MARKED = 27,
  OWNER_FLAGS_KEEP_CHECKED_OUT = 10,
  OWNER_FLAGS_KEEP_CHECKED_OUT_MARKED = 26,
  OWNER_FLAGS_CLEAR = 0,
};

// The element's title as the state messages name it.
CKRVString ElementTitle(NOTEHANDLE note);
// The owner, list entries joined by line feeds; empty when none.
CKRVString ReadOwner(NOTEHANDLE note);
// OWNER_ME when `owner` is `userName` (letter case ignored), OWNER_OTHER, or OWNER_NONE.
int ClassifyOwnerName(const CKRVString& owner, const char* userName);
KRVSTATUS ReadOwnerStatus(NOTEHANDLE note, int* status, CKRVString* owner, const char* userName);

// Sets the note's state (wanted OWNER_NONE or OWNER_ME) for `userName`; 582 (33350 when
// reported) when another user holds it without OWNER_WRITE_FORCE. The caller saves.
KRVSTATUS WriteOwnerItems(NOTEHANDLE note, int wanted, uint32_t flags, const char* userName);
// 0 when checked out to `userName`; otherwise, reported unless quiet, 101680.
KRVSTATUS RequireCheckedOutBy(NOTEHANDLE note, bool quiet, const char* userName);

// Whether the element changed after it was checked out; 68912 without an owner.
KRVSTATUS IsModifiedSinceCheckOut(NOTEHANDLE note, TIMEDATE* stored, bool* modified);
// The check-out comment with every line feed made a carriage return and line feed.
KRVSTATUS ReadCheckOutComment(NOTEHANDLE note, CKRVString* text);
// The per-note action that removes every state item for `userName` (failures ignored).
void RemoveStateItemsCallback(DBHANDLE db, NOTEID noteId, const char* userName);
