// The root's path, and the analysis of the source database into its document.
#include "model/QORDDatabase.h"

#include <cstring>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"
#include "database/DatabaseDocument.h"
#include "rivov/note.h"

// The root has no parent to ask, so its path is its own title, or empty when the node itself is
// left out.
KRVSTATUS CQORDDatabase::GetPath(CKRVString* out, bool includeSelf) const {
  *out = includeSelf ? m_dbTitle : CKRVString("");
  return 0;
}

// Fills a new or reopened analysis document from the source database. The node takes over the ids
// only after the save succeeds.
KRVSTATUS CQORDDatabase::Analyze(DBHANDLE sourceDb) {
  const DBHANDLE analysisDb = GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = GetNoteId() ? NoteOpenById(analysisDb, GetNoteId(), 0, &note) : NoteCreate(analysisDb, &note);
  if (status) {
    ReportNoteOpenError(status, analysisDb);
    return status | STATUS_REPORTED_BIT;
  }
  {
    // The inner block ends the writer's life before the note it works on is saved and closed.
    CDatabaseDocument document(note, sourceDb);
    document.WriteIdentity(this);
    // Before the long lists: the view index reads the header fields from the summary,
    // which ends at 64 KB.
    WriteHeaderFields(note, false);
    document.WriteIconItems();
    document.WriteOptions();
    document.WriteTimesAndSpace();
    document.WriteContents();
    document.WriteDesignLists(GetContext()->GetDesignSearch());
  }
  if ((status = NoteSave(note, UPDATE_NAME_KEY_WARNING)) != NOERROR) {
    // The report takes the note handle, so it has to come before the close.
    ReportNoteUpdateError(status, note);
    NoteClose(note);
    return status | STATUS_REPORTED_BIT;
  }
  NOTEID id = 0;
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_ID, &id);
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  NoteClose(note);
  SetNoteId(id);
  UNID unid{};
  static_assert(sizeof unid <= sizeof oid);
  // The originator id begins with the universal id, so copying its leading bytes is enough; the
  // assertion keeps the copy inside the source.
  std::memcpy(&unid, &oid, sizeof unid);
  CKRVString unidText;
  FormatUnid(unidText, unid);
  SetDocUnid(unidText);
  return 0;
}
