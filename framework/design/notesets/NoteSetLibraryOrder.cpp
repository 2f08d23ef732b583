// Script libraries in the order of their use: every library is read again from its note
// and placed at the front of the set, each after the libraries it uses, and the shared
// actions after the libraries. A library whose note cannot be read is dropped.
#include <algorithm>
#include <iterator>

#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "rivov/idtable.h"
#include "rivov/note.h"

// Where re-read libraries go: the first one at the very front (Front then stands on it),
// every later one just before Anchor. Anchor starts on the first node and, when that node
// is removed, moves on to the node that followed it. Each note is visited once, so a
// library that uses itself, directly or through others, ends the recursion.
struct CKRVNoteSet::LibraryOrder {
  NodeAt front;
  NodeAt anchor;
  CINAPTableHandle visited;
};

KRVSTATUS CKRVNoteSet::OrderScriptLibs() {
  LibraryOrder order{m_entries.begin(), m_entries.begin(), {}};
  if (KRVSTATUS status = IdTableCreate(4, &order.visited.handle)) return status;
  order.visited.owns = true;
  for (NodeAt at = m_entries.begin(); at != m_entries.end();) {
    if (at->entry->Kind != DESIGN_KIND_SCRIPT_LIBRARY) {
      ++at;
      continue;
    }
    // The visit's outcome does not matter: the library was placed anew, or is dropped.
    VisitEntryOnce(*at->entry, &order);
    const NodeAt next = std::next(at);
    if (order.front == at) order.front = next;
    if (order.anchor == at) order.anchor = next;
    m_entries.erase(at);
    at = next;
  }
  auto isLibrary = [](const CKRVNoteSetNode& node) { return node.entry->Kind == DESIGN_KIND_SCRIPT_LIBRARY; };
  const NodeAt sharedActions = std::find_if(m_entries.begin(), m_entries.end(), [](const CKRVNoteSetNode& node) {
    return node.entry->Kind == DESIGN_KIND_SHARED_ACTIONS;
  });
  if (sharedActions != m_entries.end())
    m_entries.splice(std::find_if_not(m_entries.begin(), m_entries.end(), isLibrary), m_entries, sharedActions);
  return 0;
}

KRVSTATUS CKRVNoteSet::VisitEntryOnce(const CKRVDIEntry& entry, LibraryOrder* order) {
  if (IdTableContains(order->visited.handle, entry.NoteId)) return 0;
  if (KRVSTATUS status = IdTableInsert(order->visited.handle, entry.NoteId, nullptr)) return status;
  CINAPNoteHandle note;
  if (KRVSTATUS status = NoteOpenById(m_database, entry.NoteId, 0, &note.handle)) return status;
  note.owns = true;
  DesignReferenceList references;
  CollectNoteReferences(note.handle, &references);
  for (size_t i = 0; i < references.GetCount(); ++i) {
    CKRVNoteSetNode* used = nullptr;
    // Only libraries are placed: any other entry a library names stays where it is.
    if (FindEntry(references.GetReference(i), &used) == 0 && used->entry->Kind == DESIGN_KIND_SCRIPT_LIBRARY)
      VisitEntryOnce(*used->entry, order);
  }
  auto reread = std::make_unique<CKRVDIEntry>();
  reread->LoadFromNote(note.handle);
  if (order->front == order->anchor) {
    m_entries.push_front(CKRVNoteSetNode{std::move(reread)});
    order->front = m_entries.begin();
  } else {
    m_entries.insert(order->anchor, CKRVNoteSetNode{std::move(reread)});
  }
  return 0;
}
