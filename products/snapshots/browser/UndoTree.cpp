/*
 * Fills the tree in stages, each of which can end it with a message entry instead of snapshots.
 * Fill clears old message entries, disables the two buttons and checks the database against the
 * include and exclude patterns. FillCovered then opens the snapshot database, looks up the file
 * name in the view by path, opens the shown database and lets ReadViewEntries insert the matching
 * rows. Snapshot items already in the tree are not cleared here, so their marks can survive a
 * refresh.
 */
#include "browser/UndoTree.h"

#include "browser/TolmekDialogIds.h"
#include "browser/TolmekMessageIds.h"
#include "common/LogFile.h"
#include "common/SnapshotFilePatterns.h"
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/NetPath.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/status.h"
#include "rivov/view.h"

namespace {

// The file part of a database path, as the view's first column holds it.
constexpr uint32_t FILE_PART_BUFFER = 256;

// The view by path's collection, closed when the fill ends.
class CViewCollection {
 public:
  // FillCovered declares its collection after the CLogFile, so this runs before the snapshot
  // database is closed. It also closes a collection whose update failed in Open.
  ~CViewCollection() {
    if (m_collection) CollectionClose(m_collection);
  }
  STATUS Open(DBHANDLE log) {
    NOTEID view = 0;
    if (STATUS status = DesignNoteFind(log, SNAPSHOT_VIEW_BY_PATH, NOTE_CLASS_VIEW, &view)) return status;
    if (STATUS status = CollectionOpen(log, log, view, 0, NULLHANDLE, &m_collection, nullptr, nullptr, nullptr,
                                       nullptr))
      return status;
    return CollectionUpdate(m_collection);
  }
  HCOLLECTION Handle() const { return m_collection; }

 private:
  HCOLLECTION m_collection = 0;
};

}  // namespace

CUndoTree::CUndoTree() {
  m_multiSelect = true;
  m_compareEnabled = true;
}

void CUndoTree::Refresh(const char* path, HTREEITEM) { Fill(path, false); }

void CUndoTree::RemoveMessageEntries() {
  HTREEITEM item = GetRootItem();
  while (item) {
    // The next sibling is taken before the delete, because a deleted item can no longer be asked
    // for it. Its mark goes too, or m_selection would keep a dead item handle.
    const HTREEITEM next = GetNextSiblingItem(item);
    if (GetItemData(item) == MESSAGE_ENTRY_DATA) {
      std::erase_if(m_selection, [item](const auto& marked) { return marked.first == item; });
      DeleteItem(item);
    }
    item = next;
  }
}

void CUndoTree::ShowMessageEntry(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  InsertEntry(TVI_ROOT, TVI_LAST, text, DESIGN_KIND_NONE, 0, MESSAGE_ENTRY_DATA);
}

void CUndoTree::ShowStatusEntry(KRVSTATUS status, KRVSTATUS id) {
  RemoveMessageEntries();
  char statusText[FILE_PART_BUFFER] = {};
  // One byte less than the buffer is offered: with 256 zeroed bytes the text gets at most 255, and
  // the last stays the terminator.
  LoadMessageText(status, statusText, sizeof statusText - 1);
  CKRVString text;
  FormatMessageString(id, &text, statusText);
  InsertEntry(TVI_ROOT, TVI_LAST, text, DESIGN_KIND_NONE, 0, MESSAGE_ENTRY_DATA);
}

void CUndoTree::Fill(const char* path, bool append) {
  RemoveMessageEntries();
  m_path = CKRVString(path);
  EnableParentButton(IDC_TOLMEK_ROLLBACK, false);
  EnableParentButton(IDC_TOLMEK_COMPARE, false);
  SnapshotFilePatterns patterns;
  ReadIncludeExcludePatterns(patterns, SnapshotPatternForm::Normalised);
  CKRVString normalised;
  GetDbFilePath(normalised, m_path);
  // The patterns were read in their normalised form, so the path is matched in its normalised form
  // too. Returning here leaves both buttons disabled.
  if (!IsDatabaseCovered(patterns, normalised)) {
    ShowMessageEntry(MSG_TOLMEK_NOT_COVERED);
    return;
  }
  FillCovered(append);
  // Marks that survive the refresh keep counting.
  UpdateButtons();
}

void CUndoTree::FillCovered(bool append) {
  CLogFile log;
  if (KRVSTATUS status = log.Open(false)) {
    ShowStatusEntry(status, MSG_TOLMEK_LOG_OPEN_ERROR);
    return;
  }
  CViewCollection view;
  char file[FILE_PART_BUFFER] = {};
  COLLECTIONPOSITION position{};
  uint32_t matches = 0;
  STATUS status = view.Open(log.Handle());
  if (status == NOERROR) status = PathSplitNetwork(m_path, nullptr, 0, nullptr, 0, file, sizeof file);
  if (status == NOERROR) status = CollectionFindByName(view.Handle(), file, 0, &position, &matches);
  // A file name absent from the view is an ordinary result, not an error: it becomes zero matches
  // and gives the plain entry without a status text.
  if (status == STATUS_NOT_FOUND) {
    status = NOERROR;
    matches = 0;
  }
  if (status != NOERROR) {
    ShowStatusEntry(status, MSG_TOLMEK_BUFFER_EMPTY);
    return;
  }
  if (matches == 0) {
    ShowMessageEntry(MSG_TOLMEK_BUFFER_EMPTY);
    return;
  }
  CINAPDbHandle db;
  if (STATUS opened = DbOpenByPath(m_path, &db.handle)) {
    ShowStatusEntry(opened, MSG_TOLMEK_BUFFER_EMPTY);
    return;
  }
  db.owns = true;
  SnapshotViewReadContext context;
  context.db = db.handle;
  context.tree = this;
  context.insertAt = append ? TVI_LAST : TVI_FIRST;
  // Taken after Fill has removed the message entries, so a tree that showed only a message counts
  // as empty. A tree with snapshots keeps its scroll position.
  const bool wasEmpty = GetCount() == 0;
  ReadViewEntries(view.Handle(), &position, matches, context);
  if (GetCount() == 0) ShowMessageEntry(MSG_TOLMEK_BUFFER_EMPTY);
  // Items inserted before the first one shown would stay scrolled out of sight.
  if (wasEmpty && GetRootItem()) Select(GetRootItem(), TVGN_FIRSTVISIBLE);
}
