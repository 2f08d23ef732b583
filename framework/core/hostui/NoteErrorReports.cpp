// Note error lines: status text, note title and database path, "<Unavailable>" standing in
// for a path that cannot be found.
#include "core/hostui/NoteErrorReports.h"

#include "core/databases/DbDisplayPath.h"
#include "core/design/DesignElementKind.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

CKRVString StatusText(KRVSTATUS status) {
  CKRVString text;
  LoadMessageString(status, &text);
  return text;
}

CKRVString DisplayPathOf(DBHANDLE db) {
  CKRVString path;
  // A null handle is caught before any path lookup. The caller always gets a string object to
  // print, so a missing database does not stop the report.
  if (db == NULLHANDLE || GetDbDisplayPath(db, 0, &path) != NOERROR) LoadMessageString(MSG_UNAVAILABLE, &path);
  return path;
}

// A failed header read becomes NULLHANDLE, which DisplayPathOf turns into the placeholder text.
DBHANDLE DatabaseOf(NOTEHANDLE note) {
  DBHANDLE db = NULLHANDLE;
  return NoteHeaderGet(note, NOTE_FIELD_DB, &db) == NOERROR ? db : NULLHANDLE;
}

// `message` selects the sentence and `status` the error described in it. The arguments go in the
// order status text, title, path, which the message's placeholders have to match.
HUIVALUE ReportAboutNote(KRVSTATUS message, KRVSTATUS status, NOTEHANDLE note) {
  if (status & STATUS_REPORTED_BIT) return 0;
  CKRVString title;
  GetDesignElementTitle(note, &title);
  // The temporary strings live until the end of this full expression, so the pointers from GetText
  // stay valid throughout the call.
  return ReportMessage(HUI_LEVEL_ERROR, message, StatusText(status).GetText(), title.GetText(),
                       DisplayPathOf(DatabaseOf(note)).GetText());
}

}  // namespace

HUIVALUE ReportNoteOpenError(KRVSTATUS status, DBHANDLE db) {
  if (status & STATUS_REPORTED_BIT) return 0;
  return ReportMessage(HUI_LEVEL_ERROR, MSG_NOTE_OPEN_ERROR, StatusText(status).GetText(), DisplayPathOf(db).GetText());
}

HUIVALUE ReportNoteUpdateError(KRVSTATUS status, NOTEHANDLE note) {
  return ReportAboutNote(MSG_NOTE_UPDATE_ERROR, status, note);
}

HUIVALUE ReportNoteError(KRVSTATUS status, NOTEHANDLE note) { return ReportAboutNote(MSG_NOTE_ERROR, status, note); }

HUIVALUE ReportViewError(KRVSTATUS status, DBHANDLE db, const char* viewTitle) {
  // Tested first, so a status already reported costs no text or path lookup.
  if (status & STATUS_REPORTED_BIT) return 0;
  return ReportMessage(HUI_LEVEL_ERROR, MSG_VIEW_ERROR, StatusText(status).GetText(), viewTitle,
                       DisplayPathOf(db).GetText());
}
