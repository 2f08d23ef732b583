// Following design references transitively over the run's note set.
#include "deps/DesignDependencies.h"

#include <memory>
#include <set>

#include "core/design/DesignElementKind.h"
#include "core/hostui/Reporting.h"
#include "design/notes/DesignNote.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "model/AnalysisRunContext.h"

namespace {

// A reference's display text is cut to this many bytes.
constexpr size_t kReferenceTextBytes = 542;

// The references of one open note; false (reported) when they cannot be had.
bool CollectNoteReferences(NOTEHANDLE note, DBHANDLE database, DesignReferenceList* references) {
  std::unique_ptr<CKRVDesignNote> designNote;
  KRVSTATUS status = CreateDesignNote(note, &designNote);
  // A zero status without a design note skips collecting and still returns true, so the caller
  // goes on with an empty list, as for a note that refers to nothing.
  if (status == 0 && designNote)
    status = designNote->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, database, references);
  if (status) ReportStatus(HUI_LEVEL_ERROR, status);
  return status == 0;
}

// Walks the references breadth-first. m_work is the queue and is never shortened, and m_listed
// holds every id ever queued, which is what ends the walk when elements refer to each other in a
// circle.
class DependencyWalk {
 public:
  DependencyWalk(CKRVNoteSet& noteSet, uint16_t options, std::vector<CKRVString>* out)
      : m_noteSet(noteSet), m_options(options), m_out(out) {}

  void Run(NOTEID noteId) {
    // The start note is queued without writing to m_out. A later reference back to it finds its id
    // already listed, so it gets no text.
    Enqueue(noteId);
    // Visit can append to m_work through Follow and Enqueue, so the loop uses an index and rereads
    // the size; iterators would not survive a reallocation. If A refers to B and C, and B to C and
    // A, m_work becomes A, B, C and the output is B, C.
    for (size_t i = 0; i < m_work.size(); ++i) Visit(m_work[i]);
  }

 private:
  bool Enqueue(NOTEID noteId) {
    if (!m_listed.insert(noteId).second) return false;
    m_work.push_back(noteId);
    return true;
  }

  void Visit(NOTEID noteId) {
    CKRVNoteSetNode* node = m_noteSet.FindById(noteId);
    // An id that the set does not hold ends its branch without a message.
    if (!node) return;
    CKRVEntryNote note(m_noteSet.GetDatabase(), node->entry.get());
    // A note that cannot be opened stops only its own branch. Its text is already in the output,
    // because Follow adds it before the note is visited.
    if (note.GetStatus()) {
      ReportStatus(HUI_LEVEL_ERROR, note.GetStatus());
      return;
    }
    DesignReferenceList references;
    if (!CollectNoteReferences(note.GetNote(), m_noteSet.GetDatabase(), &references)) return;
    CKRVString title;
    GetDesignElementTitle(note.GetNote(), &title);
    for (size_t i = 0; i < references.GetCount(); ++i) Follow(references.GetReference(i), title);
  }

  void Follow(DesignReference reference, const CKRVString& title) {
    CKRVString text;
    FormatDesignReference(&reference, &text);
    text = CKRVString(text, kReferenceTextBytes);
    bool isInto = false;
    // isInto starts false, so a reference counts as external unless the call says otherwise.
    IsReferenceToDatabase(reference, m_noteSet.GetDatabase(), &isInto);
    if (!isInto) {
      ReportMessage(HUI_LEVEL_INFO, MSG_EXTERNAL_DEPENDENCY, text.GetText(), title.GetText());
      return;
    }
    CKRVNoteSetNode* referenced = nullptr;
    if (m_noteSet.FindEntry(reference, &referenced) == 0) {
      // Duplicates are judged by note id, not by text: when two references lead to the same note,
      // the text of the one met first is kept.
      if (Enqueue(referenced->entry->NoteId)) m_out->push_back(text);
    } else if (m_options & QORD_OPTION_FULL_ANALYSIS) {
      ReportMessage(HUI_LEVEL_WARNING, MSG_DEPENDENCY_NOT_FOUND, title.GetText(), text.GetText());
    }
  }

  CKRVNoteSet& m_noteSet;
  uint16_t m_options;
  std::vector<CKRVString>* m_out;
  std::vector<NOTEID> m_work;  // in order of discovery
  std::set<NOTEID> m_listed;
};

}  // namespace

KRVSTATUS CollectDesignDependencies(CKRVNoteSet& noteSet, NOTEID noteId, uint16_t options,
                                    std::vector<CKRVString>* out) {
  DependencyWalk(noteSet, options, out).Run(noteId);
  return 0;
}
