// What opening a pair shows: a nested comparison of the notes behind it, or the two sides'
// property lines side by side.
#include "compare/dialogs/DIFFNTextDialog.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/session/CompareEntryPoints.h"
#include "rivov/note.h"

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
  left.ReleasePropertyLines(leftLines);
  right.ReleasePropertyLines(rightLines);
}

void CDIFFNode::OpenDetails(CDIFFParentTree* session) {
  if (m_left->OpensNoteCompare() || m_right->OpensNoteCompare())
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
    if (!payload.OpensNoteCompare()) continue;
    if (NoteOpenById(payload.GetDbHandle(), payload.GetNoteId(), 0, &notes[side]) != NOERROR) {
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
