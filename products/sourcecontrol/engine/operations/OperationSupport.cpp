#include "engine/operations/OperationSupport.h"

#include <cstdarg>

#include "core/hostui/NoteErrorReports.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "rivov/rivov.h"

HUIVALUE AskQuestion(uint16_t kind, uint32_t style, KRVSTATUS id, ...) {
  char text[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, text, sizeof text, arguments);
  va_end(arguments);
  return SendHostUI(kind, reinterpret_cast<HUIVALUE>(text), style);
}

bool IsToAllAnswer(HUIVALUE answer) { return answer == HUI_RESULT_YES_TO_ALL || answer == HUI_RESULT_NO_TO_ALL; }
bool IsYesAnswer(HUIVALUE answer) { return answer == HUI_RESULT_YES || answer == HUI_RESULT_YES_TO_ALL; }

KRVSTATUS RefuseUnauthorized() {
  ReportMessage(HUI_LEVEL_ERROR, MSG_NOLVA_NOT_AUTHORIZED);
  return MSG_NOLVA_NOT_AUTHORIZED | STATUS_REPORTED_BIT;
}

KRVSTATUS SaveReported(NOTEHANDLE note, uint16_t updateFlags) {
  const KRVSTATUS status = NoteSave(note, updateFlags);
  if (status == NOERROR) return NOERROR;
  ReportNoteUpdateError(status, note);
  return status | STATUS_REPORTED_BIT;
}

void ReportElementFailure(KRVSTATUS status) {
  if (status != NOERROR) ReportStatus(HUI_LEVEL_WARNING, status);
}

void ForEachNoteId(DHANDLE table, const std::function<bool(NOTEID)>& step) {
  NOTEID id = 0;
  for (int first = 1; IdTableScan(table, first, &id); first = 0)
    if (!step(id)) return;
}

KRVSTATUS LogContextUse::Open(DbConfigCache& cache, DBHANDLE db, LogDbContext* given) {
  m_given = given;
  return given ? NOERROR : cache.OpenLog(db, m_own);
}
