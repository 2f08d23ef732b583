// What the report and the progress window name a note by.
#include "core/messages/MessageText.h"
#include "design/notes/DocumentWindowTitle.h"
#include "design/notesets/DIEntry.h"
#include "design/notesets/NoteSet.h"
#include "records/QuesselMessageIds.h"
#include "report/LinkReportWriter.h"

CKRVString NoteDisplayTitle(NoteCheckContext& context) {
  CKRVString title;
  if (!context.noteId || !context.database || !context.designRivov) return title;
  if (!context.note && context.OpenNote() != 0) return title;
  if (context.noteClass == NOTE_CLASS_DOCUMENT) {
    CKRVString window;
    GetDocumentWindowTitle(context.database, *context.designRivov, context.note, context.noteId, &window);
    FormatMessageString(MSG_QUESSEL_DOCUMENT_TITLE, &title, window.GetText());
    return title;
  }
  if (const CKRVNoteSetNode* node = context.designRivov->FindById(context.noteId))
    if (node->entry && !node->entry->Names.empty()) title = node->entry->Names.front();
  return title;
}
