// The deletion of a controlled element: its comment asked on a client, its NOLVADelete log
// entry, and the marker on the stored note that keeps a second pass from logging again;
// and the log entries of the handling written, a failure shown naming the log database.
#include "core/hostui/Reporting.h"
#include "core/hostui/HostUser.h"
#include "core/items/ItemInstances.h"
#include "core/messages/MessageText.h"
#include "engine/log/LogWriter.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/operations/OperationOptions.h"
#include "HookReport.h"
#include "NoteUpdateHandling.h"
#include "rivov/rivov.h"
#include "SourceControlHook.h"

namespace {

constexpr char LOGGED_MARK[] = "1";

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

}  // namespace

// Without a user (a server, a tool) nobody gives the comment: it stays empty.
KRVSTATUS NoteUpdateHandling::LogDeletion() {
  const bool server = IsServerProcess();
  const bool logged = HasItem(m_stored.handle, HOOK_NOTE_LOGGED_ITEM);
  if (logged) DeleteItemAll(m_saved, HOOK_NOTE_LOGGED_ITEM);
  if (!m_hook.IsSuspended() && !logged) {
    CKRVString comment;
    const KRVSTATUS status = !ProcessHasUser() || !PrepareDeletionComment(&comment) ? NOERROR : HOOK_COMMENT_FAILED;
    if (comment.IsEmpty() && m_config->IsCommentForced(FORCE_COMMENT_DELETE)) {
      ShowHookMessage(HUI_BOX_OK, MSG_NOLVA_COMMENT_MANDATORY);
      return HOOK_COMMENT_MISSING;
    }
    if (status) return status;
    LogDbContext log;
    if (OpenLog(log) || WriteLogEntry(log, NOLVA_LOG_DELETE, comment)) return HOOK_LOG_FAILED;
  }
  if (server) return NOERROR;
  if (ItemSetText(m_stored.handle, HOOK_NOTE_LOGGED_ITEM, LOGGED_MARK, sizeof LOGGED_MARK - 1) != NOERROR)
    return NOERROR;
  if (!m_takenForDeletion) {
    NoteSave(m_stored.handle, HOOK_SAVE_MARKER);
    return NOERROR;
  }
  // A check-out made for the deletion goes with the marker in an internal save, as the
  // check-out's own save would; another process that took the element meanwhile keeps it.
  const KRVSTATUS saved = NoteSave(m_stored.handle, HOOK_SAVE_CHECK_OUT);
  return saved ? RefuseStoredSave(saved) : NOERROR;
}

KRVSTATUS NoteUpdateHandling::PrepareDeletionComment(CKRVString* comment) const {
  if (!m_config->IsAuthorized(NOLVA_ACTION_DELETE, m_user)) {
    ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_NOT_AUTHORIZED);
    return MSG_NOLVA_NOT_AUTHORIZED | STATUS_REPORTED_BIT;
  }
  CommentRequest request;
  request.options = OPTION_ASK_COMMENT;
  if (m_config->IsCommentForced(FORCE_COMMENT_DELETE)) request.options |= COMMENT_OPTION_MANDATORY;
  request.issueRequired = m_config->IsIssueRequired2();
  request.issueSettings = std::dynamic_pointer_cast<const CNOLVAConfigInfo>(m_config);
  return RunDeleteCommentDialog(m_stored.handle, comment, request);
}

KRVSTATUS NoteUpdateHandling::OpenLog(LogDbContext& log) const {
  const KRVSTATUS status = m_hook.Engine().Cache().OpenLog(m_db, log);
  if (status) ShowHookText(HUI_BOX_OK, DescribeLogProblem(log, status));
  return status;
}

KRVSTATUS NoteUpdateHandling::WriteLogEntry(LogDbContext& log, NolvaLogKind kind, const CKRVString& comment) const {
  const KRVSTATUS status =
      WriteLogDocument(log, m_stored.handle, comment, nullptr, CKRVString(), nullptr, m_user, kind);
  if (status) ShowHookStatus(status);
  return status;
}
