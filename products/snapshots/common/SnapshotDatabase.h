// The snapshot database both the hook and the browser use: where it lives, the template it
// is made from, the items a snapshot document carries beside the copied note's own, and the
// views through which snapshots are found.
#pragma once
#include <cstdint>

#include "rivov/types.h"

// The database, relative to the data directory (always local), and its template, found in
// the data directory as the suite's other templates are.
constexpr char SNAPSHOT_DB_PATH[] = "korvane/undolog.nsf";
constexpr char SNAPSHOT_TEMPLATE_FILE[] = "undolog.ntf";
constexpr char SNAPSHOT_DB_TITLE[] = "Korvane Tolmek Snapshots";

// Items of a snapshot document, in the order they are written. Snapshots keep every item
// of their note; those made by earlier hooks set a form's placeholder items aside and
// listed them in SNAP_ITEM_PLACEHOLDERS ("name;flags;type"), which restore still reads.
constexpr char SNAP_ITEM_PLACEHOLDERS[] = "$SnapPlaceholders";
constexpr char SNAP_ITEM_NOTE_CLASS[] = "$SnapNoteClass";
constexpr char SNAP_ITEM_READER[] = "$SnapReader";
constexpr char SNAP_ITEM_SERVER[] = "$SnapServer";
constexpr char SNAP_ITEM_PATH[] = "$SnapPath";
constexpr char SNAP_ITEM_UNID[] = "$SnapUNID";
constexpr char SNAP_ITEM_UPDATED_BY[] = "$SnapUpdatedBy";
constexpr char SNAP_ITEM_TIME_COPIED[] = "$SnapTimeCopied";
constexpr char SNAP_ITEM_OPERATION[] = "$SnapOperation";
// The file names of the attachments whose contents the snapshot keeps as objects of the
// snapshot database (its $FILE items name those objects). Snapshots without it were made
// before snapshots kept attachments: their $FILE items name objects of the note's database.
constexpr char SNAP_ITEM_ATTACHMENTS[] = "$SnapAttachments";

// The readers item of a note, moved into SNAP_ITEM_READER when it carries the readers flag.
constexpr char SNAP_NOTE_READERS_ITEM[] = "$Readers";

// What a snapshot records; the code picks the SNAP_ITEM_OPERATION text and whether
// SNAP_ITEM_TIME_COPIED is written.
enum SnapshotOperation : uint16_t { SNAPSHOT_UPDATE = 0, SNAPSHOT_DELETION = 1, SNAPSHOT_ADDITION = 2 };
constexpr char SNAP_OPERATION_UPDATE[] = "UPDATE";
constexpr char SNAP_OPERATION_DELETION[] = "DELETION";
constexpr char SNAP_OPERATION_ADDITION[] = "ADDITION";

// Views of the template: snapshots by universal id (pruning), and by database path (the
// browser reads its columns by position).
constexpr char SNAPSHOT_VIEW_BY_UNID[] = "KRVUndoViewByUnid";
constexpr char SNAPSHOT_VIEW_BY_PATH[] = "KRVUndoViewByPath";

// Notes of these classes are never snapshotted: documents, the design collection, the
// access control list and replication formulas.
constexpr uint16_t NEVER_SNAPSHOTTED_CLASSES =
    NOTE_CLASS_DOCUMENT | NOTE_CLASS_DESIGN | NOTE_CLASS_ACL | NOTE_CLASS_REPLFORMULA;
