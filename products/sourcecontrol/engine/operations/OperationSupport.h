// What the element operations share: questions about an element through the host, the
// refusal by the configuration, saves whose failure is reported, the log context a call
// is given or opens for itself, and walking the note ids of a set.
#pragma once
#include <cstdint>
#include <functional>

#include "core/handles/INAPHandle.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "engine/config/DbConfigCache.h"
#include "rivov/types.h"

// Box styles: Yes/No and Yes/No/Cancel with "Yes to all" and "No to all".
constexpr uint32_t BOX_YES_NO_TO_ALL = HUI_BOX_YES_NO | HUI_BOX_YES_TO_ALL | HUI_BOX_NO_TO_ALL;
constexpr uint32_t BOX_YES_NO_CANCEL_TO_ALL = HUI_BOX_YES_NO_CANCEL | HUI_BOX_YES_TO_ALL | HUI_BOX_NO_TO_ALL;

// A cancelled dialog or question.
constexpr KRVSTATUS STATUS_OPERATION_CANCELLED = MSG_NOLVA_CANCELLED | STATUS_REPORTED_BIT;

// The question `id` formatted with its arguments, as a box of `kind` (513 or 514) and style.
HUIVALUE AskQuestion(uint16_t kind, uint32_t style, KRVSTATUS id, ...);
bool IsToAllAnswer(HUIVALUE answer);
bool IsYesAnswer(HUIVALUE answer);

// Reports that the configuration does not allow the operation; 101737.
KRVSTATUS RefuseUnauthorized();
// Saves the note; a failure is reported and returned with 0x8000.
KRVSTATUS SaveReported(NOTEHANDLE note, uint16_t updateFlags);
// Saves an element's new state (an internal save, never forced). When another process
// saved the element since it was read, it is read again into `note`: held by another user
// then, that is reported (68868) and answered 33350, unless `whoeverHolds` (a grab takes
// it from anyone); otherwise `rewrite` puts the state on the fresh note and the save is
// tried again. A save that still fails is reported and returned with 0x8000.
KRVSTATUS SaveElementState(DBHANDLE db, CINAPNoteHandle& note, const CKRVString& userName, bool whoeverHolds,
                           const std::function<KRVSTATUS(NOTEHANDLE)>& rewrite);
// Reports one element's failure of a set at level 2 (nothing for 0 or a reported status).
void ReportElementFailure(KRVSTATUS status);
// Runs `step` for every note id of the table in table order until it answers false.
void ForEachNoteId(DHANDLE table, const std::function<bool(NOTEID)>& step);

// Opens the database's log context; a failure is reported (a box where there is a user)
// and written to the console, naming the log database and why, and returned with 0x8000.
KRVSTATUS OpenLogReported(DbConfigCache& cache, DBHANDLE db, LogDbContext& context);

// The log context of a call: the caller's, or one opened for the call (OpenLogReported) and
// closed after it.
class LogContextUse {
 public:
  KRVSTATUS Open(DbConfigCache& cache, DBHANDLE db, LogDbContext* given);
  LogDbContext& Context() { return m_given ? *m_given : m_own; }

 private:
  LogDbContext* m_given = nullptr;
  LogDbContext m_own;
};
