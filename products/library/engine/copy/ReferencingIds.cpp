// Which elements of a database refer to one of its elements: every other element's design
// references, looked up in the collection.
#include "design/notes/DesignNote.h"
#include "design/references/DesignReference.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/history/HolbHistory.h"

namespace {

// The first reference that leads to `element` settles the answer, so an element that names it
// several times still counts once.
bool RefersTo(const CKRVNoteSet& collection, const DesignReferenceList& references, const CKRVNoteSetNode& element) {
  for (size_t index = 0; index < references.GetCount(); ++index) {
    CKRVNoteSetNode* found = nullptr;
    // A reference that cannot be looked up is passed over. The match is by node address, so
    // `element` has to be a node of this same collection; a copy with equal contents would not
    // match.
    if (collection.FindEntry(references.GetReference(index), &found) == NOERROR && found == &element) return true;
  }
  return false;
}

}  // namespace

// Ids are appended to whatever `ids` already holds, and an early return leaves those found so far
// in it.
KRVSTATUS CHOLBDatabase::CollectReferencingIds(const CKRVNoteSetNode& element, std::vector<NOTEID>* ids) {
  KRVSTATUS status = NOERROR;
  CKRVNoteSet* collection = GetCollection(&status);
  if (!collection) return status;
  for (CKRVNoteSetNode& node : collection->GetEntries()) {
    if (&node == &element || (node.entry->SelectionBits & HOLB_ENTRY_DELETED)) continue;
    CKRVEntryNote note(m_database.handle, node.entry.get());
    if ((status = note.GetStatus())) return status;
    std::unique_ptr<CKRVDesignNote> design;
    DesignReferenceList references;
    // An element whose design cannot be built or read is left out without ending the walk.
    if (CreateDesignNote(note.GetNote(), &design) != NOERROR || !design ||
        design->CollectReferences(COLLECT_REFERENCES_MODE, nullptr, m_database.handle, &references) != NOERROR)
      continue;
    if (RefersTo(*collection, references, element)) ids->push_back(node.entry->NoteId);
  }
  return NOERROR;
}
