// The snapshot browser's own messages (texts in messages/TolmekMessages.cpp).
#pragma once
#include "core/messages/MessageTable.h"

// Snapshot labels and the caption line.
constexpr KRVSTATUS MSG_TOLMEK_SNAPSHOT_LABEL = 76054;   // "%s by %s " (time, common name)
// The label of a note's snapshot taken after another in the same second (its plain label
// without the trailing blank, its number among them).
constexpr KRVSTATUS MSG_TOLMEK_SNAPSHOT_LABEL_NUMBERED = 76086;  // "%s (%d) "
constexpr KRVSTATUS MSG_TOLMEK_CURRENT_DATABASE = 76055; // "Current database: %s"
// Entries the tree shows in place of snapshots.
constexpr KRVSTATUS MSG_TOLMEK_LOG_OPEN_ERROR = 76056;   // "Error: '%s' opening Tolmek log file."
constexpr KRVSTATUS MSG_TOLMEK_BUFFER_EMPTY = 76057;
constexpr KRVSTATUS MSG_TOLMEK_NOT_COVERED = 76058;
// After the title of a note no longer in the database.
constexpr KRVSTATUS MSG_TOLMEK_DELETED = 76062;
// The right caption when a snapshot is compared with its note.
constexpr KRVSTATUS MSG_TOLMEK_CURRENT_VERSION = 76076;
// A run that finds the snapshot hook not loaded.
constexpr KRVSTATUS MSG_TOLMEK_HOOK_NOT_RUNNING = 76079;
// Damaged snapshots: their category, the mark after their label (the item that is missing
// or unreadable), and the box of a rollback that met one (note title, label, item).
constexpr KRVSTATUS MSG_TOLMEK_DAMAGED_CATEGORY = 76080;
constexpr KRVSTATUS MSG_TOLMEK_DAMAGED_MARK = 76081;
constexpr KRVSTATUS MSG_TOLMEK_ROLLBACK_DAMAGED = 76082;
// The box after a rollback that could not give everything back: its first sentence (note
// title, label), then one for the items of a snapshot made before snapshots kept every
// item, one for the attachments whose contents the snapshot does not hold (the names).
constexpr KRVSTATUS MSG_TOLMEK_ROLLED_BACK = 76083;
constexpr KRVSTATUS MSG_TOLMEK_VALUES_NOT_RESTORED = 76084;
constexpr KRVSTATUS MSG_TOLMEK_ATTACHMENTS_NOT_RESTORED = 76085;
