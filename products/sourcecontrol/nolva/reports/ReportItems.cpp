/*
 * Turns a status into display text and saves report documents, passing a failed save on in a form
 * callers can tell from an unreported one.
 */
#include "nolva/reports/ReportItems.h"

#include "core/hostui/NoteErrorReports.h"
#include "core/messages/MessageText.h"
#include "rivov/rivov.h"

namespace {
constexpr size_t STATUS_TEXT_BYTES = 256;
}

CKRVString StatusText(KRVSTATUS status) {
  char text[STATUS_TEXT_BYTES] = {};
  // The reported bit is no part of the message number.
  LoadMessageText(status & ~STATUS_REPORTED_BIT, text, sizeof text);
  return CKRVString(text);
}

KRVSTATUS SaveReportDocument(NOTEHANDLE note, uint16_t flags) {
  const KRVSTATUS status = NoteSave(note, flags);
  if (status == NOERROR) return NOERROR;
  ReportNoteUpdateError(status, note);
  return status | STATUS_REPORTED_BIT;
}
