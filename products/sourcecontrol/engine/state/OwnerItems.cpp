/*
 * Reads, writes and checks the items that record who has an element checked out. The owner text is
 * read from the note and compared with the acting user's name, giving none, me or other; writing
 * and the check-out test both start from that result. WriteOwnerItems and its helpers change only
 * the open note, so the caller has to save it. RemoveStateItemsCallback opens and saves its note
 * itself.
 */
#include "engine/state/OwnerItems.h"

#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/hostui/Reporting.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemTextList.h"
#include "design/walks/SourceControlItems.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/state/OwnerMark.h"
#include "rivov/rivov.h"

namespace {

KRVSTATUS WriteWanted(NOTEHANDLE note, int wanted, uint32_t flags, const char* userName) {
  if (wanted == OWNER_NONE) {
    // Clearing takes both the state items and the mark in the design comment, which is stored
    // apart from them.
    if (KRVSTATUS status = RemoveSourceControlItems(note)) return status;
    return RemoveOwnerMark(note);
  }
  if (KRVSTATUS status = WriteTextListFromList(note, CHECK_OUT_OWNER_ITEM, {CKRVString(userName)})) return status;
  // An old mark goes first, even when none is to be written, so that AddOwnerMark never puts a
  // second one in front of it.
  if (KRVSTATUS status = RemoveOwnerMark(note)) return status;
  return (flags & OWNER_WRITE_MARK) ? AddOwnerMark(note, userName) : NOERROR;
}

KRVSTATUS WriteTimes(NOTEHANDLE note, uint32_t flags) {
  if (flags & OWNER_WRITE_TIME) {
    // The note's sequence time at this moment becomes the baseline against which
    // IsModifiedSinceCheckOut compares later.
    ORIGINATORID oid{};
    if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &oid)) return status;
    if (KRVSTATUS status = ItemSetTime(note, SOURCE_CONTROL_TIME_ITEM, &oid.SequenceTime)) return status;
  }
  if (flags & OWNER_WRITE_CHECK_OUT_TIME) {
    TIMEDATE now{};
    TimeNow(&now);
    if (KRVSTATUS status = ItemSetTime(note, CHECK_OUT_TIME_ITEM, &now)) return status;
  }
  return NOERROR;
}

}  // namespace

CKRVString ElementTitle(NOTEHANDLE note) {
  CKRVString title;
  GetDesignElementTitle(note, &title);
  return title;
}

CKRVString ReadOwner(NOTEHANDLE note) {
  std::vector<CKRVString> entries;
  CKRVString owner;
  // An unreadable item gives the same empty text as an element without an owner.
  if (ReadTextListItem(note, CHECK_OUT_OWNER_ITEM, entries) != NOERROR) return owner;
  for (size_t index = 0; index < entries.size(); ++index) {
    if (index) owner.Append(CKRVString("\n"));
    owner.Append(entries[index]);
  }
  return owner;
}

// The whole text is compared, so an owner list joined as "A" and "B" on two lines is OWNER_OTHER
// even for user A.
int ClassifyOwnerName(const CKRVString& owner, const char* userName) {
  if (owner.IsEmpty()) return OWNER_NONE;
  const uint32_t userBytes = static_cast<uint32_t>(CKRVString(userName).GetLength());
  return SameText(owner, static_cast<uint32_t>(owner.GetLength()), userName, userBytes, COMPARE_TEXT_NOCASE)
             ? OWNER_ME
             : OWNER_OTHER;
}

KRVSTATUS ReadOwnerStatus(NOTEHANDLE note, int* status, CKRVString* owner, const char* userName) {
  const CKRVString found = ReadOwner(note);
  *status = ClassifyOwnerName(found, userName);
  if (owner) *owner = found;
  return NOERROR;
}

KRVSTATUS WriteOwnerItems(NOTEHANDLE note, int wanted, uint32_t flags, const char* userName) {
  CKRVString owner;
  int current = OWNER_NONE;
  ReadOwnerStatus(note, &current, &owner, userName);
  // When the state is already the wanted one, owner and mark are left alone but the times are
  // still written. Keeping an element checked out relies on this: its flags, 10 = 2 + 8, renew
  // both times.
  if (current != wanted) {
    // Flags 11 (a grab) contain the force bit and pass. Flags 14 (a check-out) lack it but ask for
    // a report, so the user sees the message and the status carries the reported bit. Flags 0 (a
    // clear) are refused without a message.
    if (current == OWNER_OTHER && !(flags & OWNER_WRITE_FORCE)) {
      if (!(flags & OWNER_WRITE_REPORT)) return STATUS_UPDATE_REFUSED;
      ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_CHECKED_OUT_TO, ElementTitle(note).GetText(), owner.GetText());
      return STATUS_UPDATE_REFUSED | STATUS_REPORTED_BIT;
    }
    if (KRVSTATUS status = WriteWanted(note, wanted, flags, userName)) return status;
  }
  return WriteTimes(note, flags);
}

KRVSTATUS RequireCheckedOutBy(NOTEHANDLE note, bool quiet, const char* userName) {
  CKRVString owner;
  int current = OWNER_NONE;
  ReadOwnerStatus(note, &current, &owner, userName);
  if (current == OWNER_ME) return NOERROR;
  if (!quiet) {
    const CKRVString title = ElementTitle(note);
    if (current == OWNER_OTHER)
      ReportMessage(HUI_LEVEL_WARNING, MSG_NOLVA_CHECKED_OUT_TO, title.GetText(), owner.GetText());
    else
      ReportMessage(HUI_LEVEL_WARNING, MSG_NOLVA_NOT_CHECKED_OUT, title.GetText());
  }
  // The same status is returned for another user's hold and for no hold at all; only the message
  // tells them apart. The reported bit is set for a quiet call too.
  return MSG_NOLVA_BAD_STATE | STATUS_REPORTED_BIT;
}

KRVSTATUS IsModifiedSinceCheckOut(NOTEHANDLE note, TIMEDATE* stored, bool* modified) {
  *modified = false;
  // The caller's time is filled before the owner is checked, so it has a defined value even when
  // the item is missing or the call ends with MSG_NOLVA_BAD_STATE.
  if (!ItemGetTime(note, SOURCE_CONTROL_TIME_ITEM, stored)) TimeConstantSet(TIME_CONSTANT_NONE, stored);
  if (ReadOwner(note).IsEmpty()) return MSG_NOLVA_BAD_STATE;
  ORIGINATORID oid{};
  // Only a strictly later sequence time counts as a change; equal times mean unmodified.
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &oid)) return status;
  *modified = TimeCompare(&oid.SequenceTime, stored) > 0;
  return NOERROR;
}

KRVSTATUS ReadCheckOutComment(NOTEHANDLE note, CKRVString* text) {
  CKRVString comment;
  ReadTextItem(note, CHECK_OUT_COMMENT_ITEM, comment);
  *text = comment.Replace(CKRVString("\n"), CKRVString("\r\n"));
  return NOERROR;
}

// Another user's element is taken first, as a grab is: the hook lets only a grab change
// the state another user holds.
void RemoveStateItemsCallback(DBHANDLE db, NOTEID noteId, const char* userName) {
  CINAPNoteHandle note;
  if (NoteOpenById(db, noteId, 0, &note.handle) != NOERROR) return;
  note.owns = true;
  int held = OWNER_NONE;
  ReadOwnerStatus(note.handle, &held, nullptr, userName);
  // The take-over is saved on its own before anything is removed, so that the second save works on
  // an element this user already holds. If either step fails, the remaining items are left in
  // place.
  if (held == OWNER_OTHER && (WriteOwnerItems(note.handle, OWNER_ME, OWNER_WRITE_FORCE, userName) != NOERROR ||
                              NoteSave(note.handle, UPDATE_INTERNAL) != NOERROR))
    return;
  if (RemoveSourceControlItems(note.handle) == NOERROR) NoteSave(note.handle, UPDATE_INTERNAL);
}
