// Turning a snapshot document back into the note it was taken from, in memory: the
// placeholder items put back, the class, readers and universal id of the note restored.
// Rollback and compare both start from such a note.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Restores placeholders, class, "$Readers" and the universal id of the open snapshot
// `note`. STATUS_ITEM_NOT_FOUND when the note has no "$SnapNoteClass"; the first failure.
KRVSTATUS RestoreSnapshotFields(NOTEHANDLE note);

// Appends one empty item per "$SnapPlaceholders" entry ("name;flags;type"): numbers and
// times of non-summary items get a zero value, the others none. Every entry is tried; the
// status of the last append (STATUS_INVALID_ITEM for an entry that does not parse).
KRVSTATUS RestorePlaceholderItems(NOTEHANDLE note);

// Deletes the items a snapshot document carries beside the note's own.
void DeleteSnapshotItems(NOTEHANDLE note);
