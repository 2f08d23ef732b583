// The window's element commands that need more than one engine call: check in and delete
// of the selection, and the check-out comment shown and written on every selected element.
#include <strings.h>

#include <functional>
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/items/SourceControlItemNames.h"
#include "engine/operations/OperationOptions.h"
#include "engine/operations/OperationSupport.h"
#include "engine/state/OwnerItems.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/SourceControlSession.h"
#include "rivov/idtable.h"
#include "rivov/note.h"

namespace {

// The check-in of one element: its comment asked, an unchanged element asked about.
constexpr uint32_t CHECK_IN_ONE_OPTIONS = OPTION_ASK_COMMENT | CHECK_IN_MODE_ASK;
constexpr uint32_t DELETE_ONE_OPTIONS = OPTION_ASK_COMMENT;

// Copies the ids out, so that callers can count them and go through them more than once; returning
// true keeps the walk going.
std::vector<NOTEID> IdsOf(DHANDLE table) {
  std::vector<NOTEID> ids;
  ForEachNoteId(table, [&ids](NOTEID id) {
    ids.push_back(id);
    return true;
  });
  return ids;
}

// The comment as the element stores it: a text list, one entry per line.
CKRVString StoredComment(const CKRVString& comment) {
  std::string text(comment.GetText());
  // Only the carriage returns go: "fix\r\nlogs" is stored as "fix\nlogs".
  std::erase(text, '\r');
  return CKRVString(text.c_str());
}

}  // namespace

// Builds the id table of the selected elements. Without an element set it returns 0 and leaves the
// table untouched, so a zero status does not promise a selection.
KRVSTATUS SourceControlSession::SelectedIds(CINAPTableHandle& table) {
  if (!m_elements) return 0;
  // The set's selected bits follow the view only when synced, so this must come before the table
  // is built.
  SyncSelection(SELECTION_FROM_VIEW);
  if (KRVSTATUS status = m_elements->BuildMarkedIdTable(&table.handle)) return status;
  // Ownership is taken only after a successful build, when there is a table to free.
  table.owns = true;
  return 0;
}

// An element that cannot be opened gives an empty proposal rather than an error, and the command
// still goes ahead.
CKRVString SourceControlSession::ProposedComment(NOTEID noteId) {
  CKRVString comment;
  CINAPNoteHandle note;
  if (NoteOpenById(m_db.handle, noteId, 0, &note.handle) != NOERROR) return comment;
  note.owns = true;
  ReadCheckOutComment(note.handle, &comment);
  return comment;
}

// Runs `one` on a single selected element (with its check-out comment proposed) or `many` on
// the set of several; a failure of either, or of reading the selection, is reported.
void SourceControlSession::RunOnSelection(const std::function<KRVSTATUS(NOTEID, CKRVString*)>& one,
                                          const std::function<KRVSTATUS(DHANDLE, CKRVString*)>& many) {
  CINAPTableHandle table;
  if (KRVSTATUS status = SelectedIds(table)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  const std::vector<NOTEID> ids = IdsOf(table.handle);
  // Nothing selected ends the command silently. It also guards the calls to front() below.
  if (ids.empty()) return;
  // Several elements may each carry a different comment, so a set starts with an empty one.
  CKRVString comment = ids.size() == 1 ? ProposedComment(ids.front()) : CKRVString();
  const KRVSTATUS status = ids.size() == 1 ? one(ids.front(), &comment) : many(table.handle, &comment);
  if (status) ReportStatus(HUI_LEVEL_ERROR, status);
}

void SourceControlSession::CheckInSelected() {
  RunOnSelection(
      [&](NOTEID id, CKRVString* comment) {
        // The engine takes the options by address, so each call hands it a local copy of the
        // constant.
        uint32_t options = CHECK_IN_ONE_OPTIONS;
        return m_engine.CheckInNote(m_db.handle, id, comment, nullptr, &options, nullptr);
      },
      [&](DHANDLE table, CKRVString* comment) { return m_engine.CheckInRivov(m_db.handle, table, comment); });
}

void SourceControlSession::DeleteSelected() {
  RunOnSelection(
      [&](NOTEID id, CKRVString* comment) {
        return m_engine.DeleteNote(m_db.handle, id, comment, DELETE_ONE_OPTIONS, nullptr);
      },
      [&](DHANDLE table, CKRVString* comment) { return m_engine.DeleteRivov(m_db.handle, table, comment); });
}

// Works in three steps: the element `first` supplies the dialog's title and starting text, every
// selected element is checked for an owner, and the accepted comment is written to the whole
// selection. The checks come before the dialog, so that nobody types a comment that cannot be
// stored.
void SourceControlSession::EditCheckOutComment(NOTEID first) {
  CINAPTableHandle table;
  if (KRVSTATUS status = SelectedIds(table)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  CINAPNoteHandle firstNote;
  if (KRVSTATUS status = NoteOpenById(m_db.handle, first, 0, &firstNote.handle)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return;
  }
  firstNote.owns = true;
  const CKRVString user = m_engine.GetUserName();
  int ownerStatus = OWNER_NONE;
  ReadOwnerStatus(firstNote.handle, &ownerStatus, nullptr, user.GetText());
  CommentRequest request;
  ReadCheckOutComment(firstNote.handle, &request.comment);
  // The dialog edits request.comment in place, so the starting text is kept for the comparison
  // after it.
  const CKRVString original = request.comment;
  CKRVString title;
  LoadMessageString(MSG_NOLVA_VIEW_EDIT_COMMENT, &title);

  const std::vector<NOTEID> selected = IdsOf(table.handle);
  // One element without an owner stops the whole command before anything is written. An element
  // that cannot be opened is passed over here; the writing loop tries it again and reports the
  // failure.
  for (NOTEID id : selected) {
    CINAPNoteHandle note;
    if (NoteOpenById(m_db.handle, id, 0, &note.handle) != NOERROR) continue;
    note.owns = true;
    if (!ReadOwner(note.handle).IsEmpty()) continue;
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_COMMENT_NOT_CHECKED_OUT, ElementTitle(note.handle).GetText());
    return;
  }

  // The issue database and view are optional: without a configuration the dialog still runs, with
  // those fields as the request was created.
  NolvaDbConfigPtr config;
  if (m_engine.Cache().GetConfig(m_db.handle, config) == 0 && config) {
    request.issueDatabase = config->GetIssueDatabasePath();
    request.issueView = config->GetIssueView();
  }
  if (RunCommentDialog(title.GetText(), ElementTitle(firstNote.handle).GetText(), request) != 0) return;
  const bool changed = strcasecmp(original.GetText(), request.comment.GetText()) != 0;
  // A single element is written only if this user holds it and the comment changed. With two or
  // more selected the comment is written even when unchanged, because only the first element's
  // text was compared and the others may differ.
  if (!(ownerStatus == OWNER_ME && changed) && selected.size() < 2) return;

  const CKRVString stored = StoredComment(request.comment);
  for (NOTEID id : selected) {
    CINAPNoteHandle note;
    if (KRVSTATUS status = NoteOpenById(m_db.handle, id, 0, &note.handle)) {
      ReportStatus(HUI_LEVEL_ERROR, status);
      // One element that fails to open does not keep the rest from getting the comment.
      continue;
    }
    note.owns = true;
    if (WriteTextListItem(note.handle, CHECK_OUT_COMMENT_ITEM, stored) == 0) SaveReported(note.handle, UPDATE_INTERNAL);
  }
}
