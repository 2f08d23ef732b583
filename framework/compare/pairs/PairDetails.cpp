// What opening a pair shows: the previews of its two design elements, a nested comparison
// of the notes behind it, or the two sides' property lines side by side.
#include <memory>

#include "compare/dialogs/DIFFNTextDialog.h"
#include "compare/maindialog/DIFFNPreviewDialog.h"
#include "render/editors/Editor.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/session/CompareEntryPoints.h"
#include "rivov/note.h"

// Decides what opening a pair shows. OpenDetails asks for a preview first, then for a note
// comparison, and falls back to ShowPayloadDetails; one side answering yes is enough for the pair.
// Each path holds what it borrowed (property lines, editors or note handles) until the dialog or
// nested comparison has returned, and gives it back afterwards.
void ShowPayloadDetails(CDIFFParentTree* session, CDIFFNodeData& left, CDIFFNodeData& right) {
  std::vector<const char*> leftLines, rightLines;
  left.GetPropertyLines(leftLines);
  right.GetPropertyLines(rightLines);
  CKRVString leftCaption, rightCaption;
  left.GetCaption(leftCaption);
  right.GetCaption(rightCaption);
  CDIFFNTextDialog dialog(leftLines.data(), static_cast<int32_t>(leftLines.size()), rightLines.data(),
                          static_cast<int32_t>(rightLines.size()), leftCaption, rightCaption,
                          session->m_leftCaption, session->m_rightCaption);
  dialog.DoModal();
  // The dialog was given pointers into both line vectors, so the lines go back to their payloads
  // only after DoModal has returned.
  left.ReleasePropertyLines(leftLines);
  right.ReleasePropertyLines(rightLines);
}

namespace {

// The two sides drawn by their editors; a side whose editor cannot be loaded stays empty.
void ShowPreviews(CDIFFParentTree* session, CDIFFNodeData& left, CDIFFNodeData& right) {
  // Declared before the dialog, which receives plain pointers: the editors are destroyed after it.
  // The memory DC is needed for loading alone and is gone before the dialog opens.
  std::unique_ptr<CKRVEditor> editors[2];
  {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    CDIFFNodeData* sides[2] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
      CKRVEditor* editor = nullptr;
      if (sides[side]->LoadDesignElement(&memory, &editor) == 0) editors[side].reset(editor);
    }
  }
  CDIFFNPreviewDialog dialog(editors[0].get(), editors[1].get(), session->m_leftCaption, session->m_rightCaption);
  dialog.DoModal();
}

}  // namespace

void CDIFFNode::OpenDetails(CDIFFParentTree* session) {
  if (m_left->HasPreview() || m_right->HasPreview())
    ShowPreviews(session, *m_left, *m_right);
  else if (m_left->OpensNoteCompare() || m_right->OpensNoteCompare())
    OpenNoteCompare(session);
  else
    ShowPayloadDetails(session, *m_left, *m_right);
}

void CDIFFNode::OpenNoteCompare(CDIFFParentTree* session) {
  CKRVString captions[2];
  NOTEHANDLE notes[2] = {NULLHANDLE, NULLHANDLE};
  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const CDIFFNodeData& payload = Side(left);
    // A skipped side keeps its null handle and empty caption.
    if (!payload.OpensNoteCompare()) continue;
    if (NoteOpenById(payload.GetDbHandle(), payload.GetNoteId(), 0, &notes[side]) != NOERROR) {
      // When the right note cannot be opened, the left one may be open from the first pass and has
      // to be closed here.
      if (notes[0]) NoteClose(notes[0]);
      return;
    }
    session->NestedCaption(this, left, &captions[side]);
  }
  GetCompareOptions().Save();
  RunNestedCompare(notes[0], notes[1], session->m_sessionFlags, captions[0].GetText(), captions[1].GetText());
  for (NOTEHANDLE note : notes)
    if (note) NoteClose(note);
}
