// Following design references inside a note set: every entry a selected entry refers to
// is selected in turn, until a pass selects nothing more.
#include "core/design/DesignElementKind.h"
#include "core/hostui/Reporting.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/notes/DesignNote.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"

namespace {

// The display text of an external reference is cut to this many bytes.
constexpr size_t kReferenceTextBytes = 541;

void LogExternalReference(DesignReference* reference, NOTEHANDLE note) {
  CKRVString text, title;
  FormatDesignReference(reference, &text);
  GetDesignElementTitle(note, &title);
  ReportMessage(HUI_LEVEL_INFO, MSG_EXTERNAL_DEPENDENCY, CKRVString(text, kReferenceTextBytes).GetText(),
                title.GetText());
}

}  // namespace

void CKRVNoteSet::CollectNoteReferences(NOTEHANDLE note, DesignReferenceList* list) const {
  std::unique_ptr<CKRVDesignNote> designNote;
  KRVSTATUS status = CreateDesignNote(note, &designNote);
  if (status == 0 && designNote)
    status = designNote->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, m_database, list);
  if (status) ReportStatus(HUI_LEVEL_ERROR, status);
}

// One selected entry's references: the entries they name here are selected, references
// to other databases logged. True when an entry was found.
bool CKRVNoteSet::SelectReferencesOf(CKRVNoteSetNode& node) {
  CKRVEntryNote note(m_database, node.entry.get());
  if (note.GetStatus()) {
    ReportStatus(HUI_LEVEL_ERROR, note.GetStatus());
    return false;
  }
  DesignReferenceList references;
  CollectNoteReferences(note.GetNote(), &references);
  bool found = false;
  for (size_t i = 0; i < references.GetCount(); ++i) {
    // A copy: formatting may note the context server on the reference.
    DesignReference reference = references.GetReference(i);
    bool isInto = false;
    IsReferenceToDatabase(reference, NULLHANDLE, &isInto);
    if (!isInto) {
      LogExternalReference(&reference, note.GetNote());
      continue;
    }
    CKRVNoteSetNode* referenced = nullptr;
    if (FindEntry(reference, &referenced) == 0) {
      referenced->entry->SelectionBits |= DIENTRY_SELECTED;
      found = true;
    }
  }
  return found;
}

KRVSTATUS CKRVNoteSet::SelectReferencedEntries() {
  for (CKRVNoteSetNode& node : m_entries) node.entry->SelectionBits &= ~DIENTRY_VISITED;
  for (bool found = true; found;) {
    found = false;
    for (CKRVNoteSetNode& node : m_entries) {
      CKRVDIEntry& entry = *node.entry;
      if ((entry.SelectionBits & (DIENTRY_SELECTED | DIENTRY_VISITED)) != DIENTRY_SELECTED) continue;
      entry.SelectionBits |= DIENTRY_VISITED;
      if (SelectReferencesOf(node)) found = true;
    }
  }
  return 0;
}
