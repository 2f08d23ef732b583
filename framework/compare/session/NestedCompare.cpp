// Comparisons started from inside a comparison: the notes behind two payloads compared in a
// session of their own, with the outer session's merge restrictions kept.
#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/session/CompareEntryPoints.h"
#include "rivov/note.h"

#include <string>

KRVSTATUS RunNestedCompare(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t outerFlags, const char* leftCaption,
                           const char* rightCaption) {
  // A stored version the outer session may not change stays protected inside.
  const uint32_t kept = outerFlags & (SESSION_FLAG_NO_MERGE_RIGHT | SESSION_FLAG_NO_MERGE_LEFT);
  return CompareRivovInteractive(leftNote, rightNote, kept, leftCaption, rightCaption);
}

void CDIFFParentTree::NestedCaption(const CDIFFNode* pair, bool leftSide, CKRVString* caption) const {
  const CDIFFNodeData& payload = pair->Side(leftSide);
  payload.GetCaption(*caption);
  if (!payload.OpensNoteCompare()) return;
  for (const CDIFFNode* ancestor = pair->GetParentPair(); ancestor; ancestor = ancestor->GetParentPair()) {
    CKRVString prefix;
    ancestor->Side(leftSide).GetCaption(prefix);
    std::string joined = std::string(prefix.GetText()) + "\\" + caption->GetText();
    caption->SetCString(joined.c_str());
  }
}

KRVSTATUS CDIFFParentTree::OpenNotePairCompare(CDIFFNode* leftPair, CDIFFNodeData* left, CDIFFNode* rightPair,
                                               CDIFFNodeData* right) {
  if (!left->GetDbHandle() || !right->GetDbHandle()) {
    // Payloads without a database open no note: their details, both staying their pairs'.
    ShowPayloadDetails(this, *left, *right);
    return 0;
  }
  NOTEHANDLE leftNote = NULLHANDLE, rightNote = NULLHANDLE;
  if (const KRVSTATUS status = NoteOpenById(left->GetDbHandle(), left->GetNoteId(), 0, &leftNote)) return status;
  if (const KRVSTATUS status = NoteOpenById(right->GetDbHandle(), right->GetNoteId(), 0, &rightNote)) {
    NoteClose(leftNote);
    return status;
  }
  CKRVString leftCaption, rightCaption;
  NestedCaption(leftPair, true, &leftCaption);
  NestedCaption(rightPair, false, &rightCaption);
  GetCompareOptions().Save();
  RunNestedCompare(leftNote, rightNote, m_sessionFlags, leftCaption.GetText(), rightCaption.GetText());
  NoteClose(rightNote);
  return NoteClose(leftNote);
}
