// What the report and the progress window name a note by.
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageText.h"
#include "design/notes/DocumentWindowTitle.h"
#include "design/notesets/DIEntry.h"
#include "design/notesets/NoteSet.h"
#include "records/QuesselMessageIds.h"
#include "report/LinkReportWriter.h"
#include "rivov/note.h"

CKRVString NoteDisplayTitle(const NoteCheckContext& context) {
  CKRVString title;
  if (!context.noteId || !context.database || !context.designRivov) return title;
  // The context's open note, or one opened for the title alone: the context stays as it is.
  CINAPNoteHandle opened;
  NOTEHANDLE note = context.note;
  uint16_t noteClass = context.noteClass;
  if (!note) {
    if (NoteOpenById(context.database, context.noteId, 0, &opened.handle) != 0) return title;
    opened.owns = true;
    note = opened.handle;
    NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  }
  if (noteClass == NOTE_CLASS_DOCUMENT) {
    CKRVString window;
    GetDocumentWindowTitle(context.database, *context.designRivov, note, context.noteId, &window);
    FormatMessageString(MSG_QUESSEL_DOCUMENT_TITLE, &title, window.GetText());
    return title;
  }
  if (const CKRVNoteSetNode* node = context.designRivov->FindById(context.noteId))
    if (node->entry && !node->entry->Names.empty()) title = node->entry->Names.front();
  return title;
}
