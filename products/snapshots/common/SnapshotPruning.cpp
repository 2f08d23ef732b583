// CLogFile's trimming of one note's update snapshots to the configured depth. The note's
// snapshots are found under its universal id in the view by universal id, or by a search of
// every snapshot where that view is missing, and told apart by their summaries; only the
// snapshots deleted are touched, and the attachments' contents they keep go with them.
#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "common/LogFile.h"
#include "common/SnapshotAttachments.h"
#include "common/SnapshotUnidView.h"
#include "core/databases/DbPaths.h"
#include "core/items/IdentifierText.h"
#include "core/string/LmbcsText.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/search.h"
#include "rivov/status.h"
#include "rivov/time.h"

namespace {

// Buffers of the summary texts compared: universal id, server and path.
constexpr uint16_t UNID_BUFFER = 255;
constexpr uint16_t SERVER_BUFFER = 255;
constexpr uint16_t PATH_BUFFER = 256;
// The class of snapshot documents.
constexpr uint16_t SNAPSHOT_CLASS_MASK = NOTE_CLASS_DOCUMENT;

// Update snapshots by the time they were copied, then by note id, so that two snapshots of
// one time both count.
struct CopiedOrder {
  bool operator()(const std::pair<TIMEDATE, NOTEID>& a, const std::pair<TIMEDATE, NOTEID>& b) const {
    const int byTime = TimeCompare(&a.first, &b.first);
    return byTime != 0 ? byTime < 0 : a.second < b.second;
  }
};
using SnapshotsByTime = std::set<std::pair<TIMEDATE, NOTEID>, CopiedOrder>;

struct PruneSearch {
  CKRVString unid, server, path;
  SnapshotsByTime snapshots;
};

// A text value of the summary, at most `size` - 1 bytes of it, equal to `expected`.
bool SummaryTextIs(const void* summary, const char* item, uint16_t size, const CKRVString& expected) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, item, &type, &value, &length) || type != TYPE_TEXT) return false;
  return SameText(static_cast<const char*>(value), std::min<uint32_t>(length, size - 1u), expected,
                  static_cast<uint32_t>(expected.GetLength()), COMPARE_TEXT_EXACT);
}

bool SummaryTime(const void* summary, const char* item, TIMEDATE* time) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, item, &type, &value, &length) || type != TYPE_TIME || length < sizeof *time)
    return false;
  std::memcpy(time, value, sizeof *time);
  return true;
}

// Records the snapshot when it is an update snapshot of the note (the universal id, the
// most selective, compared first).
void Consider(NOTEID id, const void* summary, void* context) {
  auto& search = *static_cast<PruneSearch*>(context);
  TIMEDATE copied{};
  if (summary && SummaryTextIs(summary, SNAP_ITEM_UNID, UNID_BUFFER, search.unid) &&
      SummaryTextIs(summary, SNAP_ITEM_SERVER, SERVER_BUFFER, search.server) &&
      SummaryTextIs(summary, SNAP_ITEM_PATH, PATH_BUFFER, search.path) &&
      SummaryTime(summary, SNAP_ITEM_TIME_COPIED, &copied))
    search.snapshots.emplace(copied, id);
}

STATUS CollectSnapshotForPruning(void* context, const SEARCH_MATCH* match, const void* summary) {
  Consider(match->ID, summary, context);
  return NOERROR;
}

// The note's snapshots through the view by universal id; a database without the view has
// every snapshot searched.
KRVSTATUS CollectSnapshots(DBHANDLE log, PruneSearch& search) {
  const KRVSTATUS status = VisitSnapshotsOfUnid(log, search.unid, Consider, &search);
  if (!IsStatus(status, STATUS_NOT_FOUND)) return status;
  return DbSearch(log, NULLHANDLE, SNAPSHOT_VIEW_BY_UNID, SEARCH_SUMMARY, SNAPSHOT_CLASS_MASK, nullptr,
                  CollectSnapshotForPruning, &search, nullptr);
}

// Deletes a snapshot document and the attachments' contents it keeps (which belong to it
// alone).
KRVSTATUS DeleteSnapshot(DBHANDLE log, NOTEID snapshot) {
  std::vector<uint32_t> objects;
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(log, snapshot, 0, &note) == NOERROR) {
    objects = AttachmentObjects(note);
    NoteClose(note);
  }
  if (STATUS status = NoteDelete(log, snapshot, 0)) return status;
  for (uint32_t object : objects) DbObjectDelete(log, object);
  return NOERROR;
}

}  // namespace

KRVSTATUS CLogFile::PruneSnapshots(DBHANDLE db, NOTEID noteId, int32_t depth) {
  PruneSearch search;
  ORIGINATORID oid{};
  if (STATUS status = NoteInfoById(db, noteId, &oid, nullptr, nullptr)) return status;
  FormatUnid(search.unid, UNID{oid.File, oid.Note});
  if (KRVSTATUS status = GetDbServerAndFile(db, nullptr, &search.server, &search.path, nullptr)) return status;
  if (KRVSTATUS status = CollectSnapshots(m_db, search)) return status;
  while (search.snapshots.size() > static_cast<size_t>(depth)) {
    if (KRVSTATUS status = DeleteSnapshot(m_db, search.snapshots.begin()->second)) return status;
    search.snapshots.erase(search.snapshots.begin());
  }
  return NOERROR;
}
