// Turning a snapshot document back into the note it was taken from, in memory: the class,
// readers and universal id of the note restored, its items in their order, and the
// placeholder items that snapshots of earlier hooks set aside put back. Rollback and
// compare both start from such a note.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// What a restore found besides its status: the snapshot item that is missing or cannot be
// read (a damaged snapshot: nothing is restored), the items of a snapshot made before
// snapshots kept every item, put back without their values, whether the snapshot keeps its
// attachments' contents, and the attachments that could not be given theirs (left out).
struct SnapshotRestoreReport {
  const char* damagedItem = nullptr;
  std::vector<CKRVString> itemsWithoutValues;
  bool keptAttachments = false;
  std::vector<CKRVString> attachmentsNotRestored;
};

// Restores placeholders, class, "$Readers" (in its place) and the universal id of the open
// snapshot `note`, and notes whether it keeps its attachments; the first failure. A note
// without "$SnapNoteClass" answers STATUS_ITEM_NOT_FOUND, one whose "$SnapUNID" is not the
// 32 digits of a universal id STATUS_VALUE_DAMAGED, `report` naming the item.
KRVSTATUS RestoreSnapshotFields(NOTEHANDLE note, SnapshotRestoreReport* report);

// Appends one empty item per "$SnapPlaceholders" entry ("name;flags;type"): numbers and
// times of non-summary items get a zero value, the others none; each name goes to
// `names`. Every entry is tried; the status of the last append (STATUS_VALUE_DAMAGED for an
// entry that does not parse).
KRVSTATUS RestorePlaceholderItems(NOTEHANDLE note, std::vector<CKRVString>* names);

// Deletes the items a snapshot document carries beside the note's own.
void DeleteSnapshotItems(NOTEHANDLE note);
