/*
 * Saves an analysis document's note and, when that fails, reports the error and marks the returned
 * status as reported.
 */
#include "items/DocumentSave.h"

#include "core/hostui/NoteErrorReports.h"
#include "core/messages/MessageText.h"
#include "rivov/note.h"

KRVSTATUS SaveAnalysisDocument(NOTEHANDLE note, uint16_t updateFlags) {
  const KRVSTATUS status = NoteSave(note, updateFlags);
  if (status == 0) return 0;
  ReportNoteUpdateError(status, note);
  return status | STATUS_REPORTED_BIT;
}
